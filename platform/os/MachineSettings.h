#pragma once
// The machine's settings: the values under the system's key of Settings.ini (the registry
// key HKLM "Software\Tervoxa\Orvex"), each defined here once with its name, its default and
// its limits. Every program, the control core and the tests name them from here.
#include "platform/os/Types.h"

#include <string>

inline constexpr const char* ORVEX_SETTINGS_KEY = "HKLM\\Software\\Tervoxa\\Orvex";

// A text value and what a program takes, or writes, when it is missing ("": nothing).
struct ORVEX_TEXT_SETTING {
  const char* name;
  const char* byDefault;
};

// A number value, what a program takes when it is missing, and the numbers it may hold.
struct ORVEX_NUMBER_SETTING {
  const char* name;
  u32 byDefault;
  u32 lowest;
  u32 highest;
};

// The data drive; the host writes it on a new root. At most ORVEX_DRIVE_TEXT_MAX characters.
inline constexpr ORVEX_TEXT_SETTING SETTING_WRITEABLE_DRIVE{"WRITEABLE_DRIVE", "F:"};
inline constexpr size_t ORVEX_DRIVE_TEXT_MAX = 15;
// How many simulated DSP cards a program's card library fits; the host and the viewer
// write it on a new root, the host's --cards overrides it.
inline constexpr ORVEX_NUMBER_SETTING SETTING_SIMULATED_CARDS{"SimulatedCards", 3, 0, 3};
// The ports of MIDI input device 0 and output device 1 (platform/midi/MidiPortAddress.h),
// and the maker's one-byte MIDI identifier (MIDI's non-commercial one); the host writes them.
inline constexpr ORVEX_TEXT_SETTING SETTING_MIDI_IN{"MidiIn", "alsa:#0"};
inline constexpr ORVEX_TEXT_SETTING SETTING_MIDI_OUT{"MidiOut", "alsa:#1"};
inline constexpr ORVEX_NUMBER_SETTING SETTING_MIDI_MANUFACTURER_ID{"MidiManufacturerId", 0x7D, 1, 0x7F};
// The serial devices of COM1 and COM2; without one a program makes a pseudo-terminal.
inline constexpr ORVEX_TEXT_SETTING SETTING_COM_PORTS[2] = {{"COM1", ""}, {"COM2", ""}};
// The outside ZModem sender the boot console runs as txzm.exe.
inline constexpr ORVEX_TEXT_SETTING SETTING_ZMODEM_SENDER{"ZModemSender", "/usr/bin/sz"};
// A folder that receives every Z80 image the core generates; none by default.
inline constexpr ORVEX_TEXT_SETTING SETTING_Z80_IMAGE_DUMP_FOLDER{"Z80ImageDumpFolder", ""};

// The diagnostics console's defaults, which it writes when they are missing. Its numbers are
// read as the signed value of their first byte; the ports are COM1 or COM2.
inline constexpr ORVEX_TEXT_SETTING SETTING_HELP_FILE_PATH{"HelpFilePath", "%SystemDrive%\\Orvex\\Diags"};
inline constexpr ORVEX_TEXT_SETTING SETTING_LOG_FILE{"LogFile", "log.txt"};
inline constexpr u32 ORVEX_ANY_NUMBER = 0xFFFFFFFF;
inline constexpr ORVEX_NUMBER_SETTING SETTING_SHOW_KEY_DATA{"ShowKeyData", 0, 0, ORVEX_ANY_NUMBER};
inline constexpr ORVEX_NUMBER_SETTING SETTING_TERMINAL_ENABLE{"TerminalEnable", 0, 0, ORVEX_ANY_NUMBER};
inline constexpr ORVEX_NUMBER_SETTING SETTING_TERMINAL_PORT{"TerminalPort", 2, 1, 2};
inline constexpr ORVEX_NUMBER_SETTING SETTING_PELLORAN_ENABLE{"PelloranEnable", 1, 0, ORVEX_ANY_NUMBER};
inline constexpr ORVEX_NUMBER_SETTING SETTING_PELLORAN_PORT{"PelloranPort", 1, 1, 2};
inline constexpr ORVEX_NUMBER_SETTING SETTING_BOARD_REV{"BoardRev", 1, 0, ORVEX_ANY_NUMBER};
inline constexpr ORVEX_NUMBER_SETTING SETTING_HALT_SCRIPT{"HaltScript", 0, 0, ORVEX_ANY_NUMBER};

// Writes the setting's default under the machine's key when the value is missing; true when
// the value is there afterwards (platform/os/Settings.h).
bool OsWriteSettingDefault(const ORVEX_TEXT_SETTING& setting);
bool OsWriteSettingDefault(const ORVEX_NUMBER_SETTING& setting);

// The one rule for a number with limits: missing (or a line that cannot be read, which is
// reported as such) takes the default; there but outside the limits, or written as a text,
// is told with its limits (OsReportSettingNotUnderstood) and takes the default.
u32 OsReadNumberSetting(const ORVEX_NUMBER_SETTING& setting);

// SimulatedCards: 3 when missing. False when it is there but not a number from 0 to 3 (a
// text, a line that cannot be read, a larger number), with *problem "SimulatedCards in
// FILE must be a number from 0 to 3": the program says so and ends (1) before it locks or
// writes anything, whichever program it is.
bool OsReadSimulatedCards(u32* cards, std::string* problem);

// WRITEABLE_DRIVE, its first ORVEX_DRIVE_TEXT_MAX characters; false when it is missing. A
// value that names no drive ("F:", "F:\Data", "%SystemDrive%"), or a longer one, is told.
bool OsReadWriteableDrive(std::string* drive);
