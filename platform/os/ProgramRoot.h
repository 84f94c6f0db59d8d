#pragma once
// The root folder (drive folders and Settings.ini) of the host and of every stand-alone
// program: --root DIR on the command line, else the environment variable ORVEX_ROOT,
// else the user's data folder. The boot console sets ORVEX_ROOT for the programs it
// starts, so they run on its root while their argument vectors stay as designed.
#include "platform/os/ProgramOptions.h"

#include <string>

constexpr const char* ORVEX_ROOT_VARIABLE = "ORVEX_ROOT";

// ORVEX_ROOT when set and not empty; else $XDG_DATA_HOME/orvex, else
// $HOME/.local/share/orvex, else ./orvex-root.
std::string DefaultHostRoot();

// The --root option as every program of a root takes it, and its entry in their help:
// the rule above and the root it gives now.
inline constexpr PROGRAM_OPTION ROOT_OPTION{"--root", true};
std::string RootOptionHelp();

// DIR of the last "--root DIR" on the command line, else DefaultHostRoot().
std::string RootFromCommandLine(const PROGRAM_COMMAND_LINE& line);

// Creates the root folder and those above it as needed; a relative root is taken from the
// working folder. False with "cannot create the root folder ROOT: " and the system's reason
// in *error.
bool CreateRootFolder(const std::string& root, std::string* error);

// Creates the folders of the mainframe's fixed drives under the platform root, as a fresh
// root lacks them: the disk's partitions C (the boot drive: ring log, boot.ini), D and E (the
// two system partitions: the one running and the one an install fills), the system drive
// (where the settings pin another) and F (the data drive: boot log, presets, sessions).
// False with a message in *error when one cannot be made.
bool CreateFixedDriveFolders(std::string* error);
