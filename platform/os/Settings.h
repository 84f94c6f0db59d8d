#pragma once
// The settings file that stands in for the registry: <root>/Settings.ini maps a key path
// (e.g. "HKLM\Software\Tervoxa\Orvex") and a value name (e.g. "WRITEABLE_DRIVE") to a
// string or a number. Key paths and value names are case-insensitive. Thread-safe. A change
// rewrites only the line of its value; comments and lines that cannot be read stay; damaged
// lines (control bytes) are skipped, and left out of the file written after a copy of it as
// it was is kept (Settings.ini.damaged, .damaged.2, ...).
#include "platform/os/Types.h"

#include <string>

// True when the settings can be read: the file is there and readable, or not there at all
// (no settings yet). False when it is there but cannot be read (a folder, no permission, no
// regular file such as a FIFO or a link to a device, longer than 1 MiB),
// with *error "cannot read the settings file PATH: " and the system's text, and the last
// error set. Every program asks this first and stops on false: the values then read as
// missing and every store refuses, so nothing replaces the file.
bool OsSettingsReadable(std::string* error);

// "cannot write the settings file PATH: " and the system's text of the last error: what a
// program says when a store it needs (its defaults on a new root) was refused.
std::string OsSettingsWriteProblem();

// True when the key is there (a key opens), whatever values it holds.
bool OsSettingsKeyExists(const std::string& keyPath);

// False when the key or value is missing or has the other kind (the last error is then 0),
// or when the file cannot be read (the last error is the system's: EACCES, EISDIR, ...).
// A value of the other kind ("n:" asked, "s:" found) is reported as a line that cannot be
// read is, once a run.
bool OsSettingsGetString(const std::string& keyPath, const std::string& valueName, std::string* value);
bool OsSettingsGetNumber(const std::string& keyPath, const std::string& valueName, u32* value);

// Store a value (creating key and file as needed); false with the last error set when the
// file cannot be read or written, or EFBIG (reported once a run) when the file would grow
// past the 1 MiB that the programs read: the file is then left as it was.
bool OsSettingsSetString(const std::string& keyPath, const std::string& valueName, const std::string& value);
bool OsSettingsSetNumber(const std::string& keyPath, const std::string& valueName, u32 value);

// Write the default only when the value is missing; true when the value exists afterwards.
bool OsSettingsDefaultString(const std::string& keyPath, const std::string& valueName, const std::string& value);
bool OsSettingsDefaultNumber(const std::string& keyPath, const std::string& valueName, u32 value);

// Remove a value; true when it existed and was removed.
bool OsSettingsDelete(const std::string& keyPath, const std::string& valueName);

// Lines of the file that cannot be read, and a damaged file put aside, are reported once
// each in a run, however often the file is read: on standard error when found, and to the
// reporter (the host's ring log), which also receives those found before it was set. The
// reporter takes the first 256 of a run and then one line that says the others went to
// standard error only. Each text ends with a line feed. All of this is of the settings file
// of the platform root: a new root starts the reports and their counts anew.
using OsSettingsReporter = void (*)(const char* text);
void OsSetSettingsReporter(OsSettingsReporter reporter);
