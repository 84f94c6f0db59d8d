#pragma once
// Reads the ring log's text oldest first, for copying it elsewhere (the boot console's
// copy to a floppy).
#include "foundation/CorvathLog.h"

#include <string>

// The text of the ring log at path (a Windows path, normally LOG_FILE_PATH): from the
// write position to the ring's end, then from the ring's start up to the write
// position, every zero byte skipped. False with nothing in *text when the file cannot be
// opened or its header is not one the writer would trust.
bool ReadRingLogOldestFirst(const char* path, std::string* text);
