#pragma once
// "Config.arx": {magic 0xFC1954FC, version 6}, then the session's configuration.
#include "DRAV/Automation/Library/SessionConfig.h"
#include "platform/os/Types.h"

#include <string>

// Writes the archive anew (made writable first, read-only after a whole write).
ERRVAL WriteConfigArchive(const std::string& path, const SESSION_CONFIG& config);
// Reads the archive into *config. The open's, the reads' ERRVALs (56 a short file), or 4
// for a wrong magic or version. Read failures are logged with "<context>(reading session
// hdr)" and "<context>(reading session cfg)".
ERRVAL ReadConfigArchive(const std::string& path, const char* context, SESSION_CONFIG* config);
