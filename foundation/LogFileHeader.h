#pragma once
// The stored header of the ring log: encoding, and the one check by which both the writer
// and the reader trust an existing file.
#include "foundation/CorvathLog.h"

void EncodeLogFileHeader(const LOG_FILE_HEADER& header, u8* bytes);

// Reads the first 144 bytes of an open log file into *header when they are whole and
// consistent with the file: right magic and version, 0 < ring size <= file size - 144
// and position <= ring size. False (header untouched) otherwise.
bool ReadTrustedLogFileHeader(void* file, LOG_FILE_HEADER* header);
