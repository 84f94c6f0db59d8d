#pragma once
// The settings file that stands in for the registry: <root>/Settings.ini maps a key path
// (e.g. "HKLM\Software\Tervoxa\Orvex") and a value name (e.g. "WRITEABLE_DRIVE") to a
// string or a number. Key paths and value names are case-insensitive. Thread-safe. A change
// rewrites only the line of its value; comments and lines that cannot be read stay; damaged
// lines (control bytes) are skipped, and left out of the file written after a copy of it as
// it was is kept (Settings.ini.damaged, .damaged.2, ...).
#include "platform/os/Types.h"

#include <functional>
#include <string>
#include <vector>

// True when the settings can be read: the file is there and readable, or not there at all
// (no settings yet). False when it is there but cannot be read (a folder, no permission, no
// regular file such as a FIFO or a link to a device, longer than 1 MiB),
// with *error "cannot read the settings file PATH: " and the system's text, and the last
// error set. Every program asks this first and stops on false: the values then read as
// missing and every store refuses, so nothing replaces the file.
bool OsSettingsReadable(std::string* error);

// The settings file of the platform root: <root>/Settings.ini.
std::string OsSettingsFile();

// "cannot write the settings file PATH: " and the system's text of the last error: what a
// program says when a store it needs (its defaults on a new root) was refused.
std::string OsSettingsWriteProblem();

// True when the key is there (a key opens), whatever values it holds.
bool OsSettingsKeyExists(const std::string& keyPath);

// False when the key or value is missing or has the other kind (the last error is then 0),
// or when the file cannot be read (the last error is the system's: EACCES, EISDIR, ...).
// A value of the other kind ("n:" asked, "s:" found, or the reverse) is told once a run as
// a value not understood that is taken as not set, e.g. "[KEY PATH] NAME=s:1 is a text, not
// a number (a number is written NAME=n:NUMBER): it is taken as not set"; unless the reader
// gives heldText (heldNumber), which is then set to true, so that it tells the value itself
// with its own limits and what it uses instead (OsReportSettingNotUnderstood).
bool OsSettingsGetString(const std::string& keyPath, const std::string& valueName, std::string* value,
                         bool* heldNumber = nullptr);
bool OsSettingsGetNumber(const std::string& keyPath, const std::string& valueName, u32* value,
                         bool* heldText = nullptr);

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

// True when a line of the key names the value, whether it holds a readable value or not (a
// value that is there but cannot be used is not a missing one).
bool OsSettingsHasValue(const std::string& keyPath, const std::string& valueName);

// The names of the readable values of the key, as the file spells them, in file order.
std::vector<std::string> OsSettingsValueNames(const std::string& keyPath);

// A value that is there but that the program cannot use as written: told once a run, as a
// line that cannot be read is (the terminal and the reporter, below), in one line
// "FILE: [KEY PATH] LINE PROBLEM: INSTEAD", LINE being the value's line as written, e.g.
// "/root/Settings.ini: [Platform] MediaA=s:WriteProtect is not Ready, Absent, Empty or
// WriteProtected: the drive is taken as Ready". Nothing is said when the value is missing.
void OsReportSettingNotUnderstood(const std::string& keyPath, const std::string& valueName,
                                  const std::string& problem, const std::string& instead);

// The problem told of a number written as a text ("NAME=s:1"), with the numbers it may hold
// ("a number from 1 to 127", "0 or 1"): "is a text, not LIMITS (a number is written
// NAME=n:NUMBER)".
std::string OsSettingTextNotNumber(const std::string& valueName, const std::string& limits);
// The same of a text written as a number ("NAME=n:1"), with what the text may be ("Ready,
// Absent, Empty or WriteProtected"): "is a number, not WANTED (a text is written NAME=s:TEXT)".
std::string OsSettingNumberNotText(const std::string& valueName, const std::string& wanted);

// Lines of the file that cannot be read, values that cannot be used (above) and a damaged
// file put aside are reported once each in a run, however often the file is read: on the
// terminal when found (unless told there before in this start, below), and to the reporter
// (the host's ring log), which also receives those found before it was set. The reporter
// takes the first 256 of a run and then one line that says the others went to standard
// error only. Each text ends with a line feed.
// All of this is of the settings file of the platform root: a new root starts the reports
// and their counts anew.
using OsSettingsReporter = void (*)(const char* text);
void OsSetSettingsReporter(OsSettingsReporter reporter);

// Each problem is told on the terminal once a start, however many programs of the start
// read it. A program that starts another in its place (the boot console) or as its child
// (the installer) hands on what the terminal was told: the "ORVEX_SETTINGS_TOLD=..." setting
// for the started program's environment (one id a problem, at most the first
// OS_SETTINGS_TOLD_HANDED_OVER; "" when none was told). The started program tells those in
// its ring log (the reporter), and on its screen when it draws one (below), whose drawing
// covers the lines the terminal was told; not on standard error. Others it tells as ever.
constexpr const char* ORVEX_SETTINGS_TOLD_VARIABLE = "ORVEX_SETTINGS_TOLD";
constexpr size_t OS_SETTINGS_TOLD_HANDED_OVER = 1024;
std::string OsSettingsToldHandOver();

// Where the terminal is told: standard error, unless a program that draws the whole terminal
// (TestBench's screen) shows the problems itself. It holds them from its start, before it
// reads any setting (OsHoldSettingsTelling), and then gives the teller that shows them on
// its screen (OsSetSettingsTeller), which receives the problems held first, each text ending
// with a line feed, those handed over as told included. A teller of nullptr tells on
// standard error again, the problems held included but for those handed over (a program that
// found no screen after all); a program that ends while it holds them tells them so as it
// ends. The teller is called with the settings' lock held: it hands the text on and reads no
// setting.
using OsSettingsTeller = std::function<void(const std::string& text)>;
void OsHoldSettingsTelling();
void OsSetSettingsTeller(OsSettingsTeller teller);
