#include "platform/os/ProgramStart.h"

#include "platform/os/DriveFacts.h"
#include "platform/os/DriveMap.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/RootLock.h"
#include "platform/os/Settings.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

// Nothing a program of the root writes may be changed by another login, whatever umask the
// login started it under: group and others lose their write permission on every file and
// folder the process (and each program it starts) makes from here on.
void KeepWritesFromOthers() { umask(umask(0) | S_IWGRP | S_IWOTH); }

bool WriteDefault(const PROGRAM_SETTING_DEFAULT& setting) {
  return setting.text != nullptr ? OsWriteSettingDefault(*setting.text) : OsWriteSettingDefault(*setting.number);
}

}  // namespace

bool StartProgram(int argc, const char* const* argv, const PROGRAM_NEEDS& needs, PROGRAM_RUN* run, int* exitStatus) {
  KeepWritesFromOthers();
  std::string error;
  PROGRAM_LINE answer = ReadCommandLine(argc, argv, needs.options, needs.plainMax, &run->line, &error);
  if (answer == PROGRAM_LINE::RUN && needs.takeValues && !needs.takeValues(run->line, run, &error)) {
    answer = PROGRAM_LINE::REFUSED;
  }
  if (answer != PROGRAM_LINE::RUN) {
    *exitStatus = AnswerCommandLine(answer, needs.help, error);
    return false;
  }
  if (needs.settingsOnScreen && !run->line.Has(HEADLESS_OPTION.name)) OsHoldSettingsTelling();
  const auto refuse = [&](const std::string& reason) {
    OsSetSettingsTeller(nullptr);  // what was held for a screen that never came
    std::fprintf(stderr, "%s: %s\n", needs.help.name.c_str(), reason.c_str());
    *exitStatus = needs.failureStatus;
    return false;
  };

  run->root = RootFromCommandLine(run->line);
  OsSetPlatformRoot(run->root);
  if (!OsSettingsReadable(&error)) return refuse(error);
  OsApplyPlatformSettings();
  if (needs.cards != PROGRAM_CARDS::NONE && !run->cardsGiven && !OsReadSimulatedCards(&run->cards, &error)) {
    return refuse(error);
  }
  if (needs.terminalAvailable != nullptr && !run->line.Has(HEADLESS_OPTION.name) && !needs.terminalAvailable()) {
    return refuse(NO_TERMINAL_REFUSAL);
  }
  if (needs.beforeChanges) {
    if (const std::optional<int> status = needs.beforeChanges(*run)) {
      *exitStatus = *status;
      return false;
    }
  }

  if (!CreateRootFolder(run->root, &error)) return refuse(error);
  if (needs.lock && !ProgramRootLock().Take(run->root, needs.help.name, &error)) return refuse(error);
  if (needs.driveFolders && !CreateFixedDriveFolders(&error)) return refuse(error);
  for (const PROGRAM_SETTING_DEFAULT& setting : needs.defaults) {
    if (!WriteDefault(setting)) return refuse(OsSettingsWriteProblem());
  }
  return true;
}
