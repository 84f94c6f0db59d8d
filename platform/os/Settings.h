#pragma once
// The settings file that stands in for the registry: <root>/Settings.ini maps a key path
// (e.g. "HKLM\Software\Tervoxa\Orvex") and a value name (e.g. "WRITEABLE_DRIVE") to a
// string or a number. Key paths and value names are case-insensitive. Thread-safe. A change
// rewrites only the line of its value; comments and lines that cannot be read stay.
#include "platform/os/Types.h"

#include <string>

// True when the key is there (a key opens), whatever values it holds.
bool OsSettingsKeyExists(const std::string& keyPath);

// False when the key or value is missing or has the other kind.
bool OsSettingsGetString(const std::string& keyPath, const std::string& valueName, std::string* value);
bool OsSettingsGetNumber(const std::string& keyPath, const std::string& valueName, u32* value);

// Store a value (creating key and file as needed); false when the file cannot be written.
bool OsSettingsSetString(const std::string& keyPath, const std::string& valueName, const std::string& value);
bool OsSettingsSetNumber(const std::string& keyPath, const std::string& valueName, u32 value);

// Write the default only when the value is missing; true when the value exists afterwards.
bool OsSettingsDefaultString(const std::string& keyPath, const std::string& valueName, const std::string& value);
bool OsSettingsDefaultNumber(const std::string& keyPath, const std::string& valueName, u32 value);

// Remove a value; true when it existed and was removed.
bool OsSettingsDelete(const std::string& keyPath, const std::string& valueName);

// Lines of the file that cannot be read, and a damaged file put aside, are reported once
// each: on standard error when found, and to the reporter (the host's ring log), which
// also receives those found before it was set. Each text ends with a line feed.
using OsSettingsReporter = void (*)(const char* text);
void OsSetSettingsReporter(OsSettingsReporter reporter);
