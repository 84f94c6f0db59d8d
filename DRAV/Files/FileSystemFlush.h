#pragma once
// Flushing helpers of the control core's file writers.
#include <cstdio>

// Flushes and closes a stdio stream; a null stream is ignored.
void CloseAndFlush(std::FILE* stream);

// Forces everything written on the drive named by the first character of the path onto
// the disk, so that a configuration file survives a power loss. Failures are ignored.
void FlushFileSystem(const char* path);
