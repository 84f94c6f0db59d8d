// The mainframe host program: sets up logging, starts the control core on the simulated
// DSP cards in the order the core requires, and stops it on SIGINT or SIGTERM.
#include "DRAV/System/DRAVExports.h"
#include "DRAV/interface/iDRAVcommandInterface.h"
#include "foundation/CorvathLog.h"
#include "foundation/CorvathLogNotice.h"
#include "platform/enums/Enums.h"
#include "platform/fennapi/FennAPIFactory.h"
#include "platform/fennapi/FennFirmwareFiles.h"
#include "programs/zavorirov/HostOptions.h"
#include "programs/zavorirov/HostRemotes.h"
#include "platform/midi/MidiSettings.h"
#include "platform/os/DriveMap.h"
#include "platform/os/DriveFacts.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Handles.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/ProgramStart.h"
#include "platform/os/Settings.h"
#include "platform/serial/SerialPortSettings.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <pthread.h>
#include <string>
#include <system_error>

namespace {
void PrintToConsole(char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

int PrintCardText(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vprintf(format, arguments);
  va_end(arguments);
  std::fflush(stdout);
  return length;
}

int Fail(const char* message) {
  std::fprintf(stderr, "Zavorirov: %s\n", message);
  return 1;
}

// What the host needs before it starts the core: its command line, the card count (--cards
// or the settings), the root held by it alone, the drive folders and the settings the core
// reads, written on a new root. --system-drive is answered from what the root holds (the
// settings and C:\boot.ini), before anything in it changes.
PROGRAM_NEEDS HostNeeds(HostOptions* options) {
  PROGRAM_NEEDS needs;
  needs.help = HostHelp();
  needs.options = HostCommandLineOptions();
  needs.takeValues = [options](const PROGRAM_COMMAND_LINE& line, PROGRAM_RUN* run, std::string* error) {
    if (!TakeHostOptions(line, options, error)) return false;
    run->cards = options->cardCount;
    run->cardsGiven = options->cardCountGiven;
    return true;
  };
  needs.cards = PROGRAM_CARDS::USED;
  needs.beforeChanges = [options](const PROGRAM_RUN&) -> std::optional<int> {
    if (!options->systemDrive) return std::nullopt;
    std::printf("%c\n", OsGetSystemDrive());
    // An answer that did not reach its reader (scripts/run.sh) is a failure, not an empty drive.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    const int reason = errno;
    return Fail((std::string("cannot write the system drive: ") + std::strerror(reason)).c_str());
  };
  needs.lock = true;
  needs.driveFolders = true;
  needs.defaults = {SETTING_WRITEABLE_DRIVE, SETTING_SIMULATED_CARDS, SETTING_MIDI_IN, SETTING_MIDI_OUT,
                    SETTING_MIDI_MANUFACTURER_ID};
  return needs;
}

// SIGINT and SIGTERM are taken by sigwait in the main thread; every thread started
// later inherits the blocked mask. Their default action is set again once they are
// blocked: a shell without job control starts a background job with SIGINT ignored, and
// whether a blocked signal whose action is to ignore stays pending for sigwait or is
// discarded when sent is left open by POSIX (Linux keeps it pending).
void BlockStopSignals(sigset_t* signals) {
  sigemptyset(signals);
  sigaddset(signals, SIGINT);
  sigaddset(signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, signals, nullptr);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}
}  // namespace

int main(int argc, char** argv) {
  HostOptions options;
  PROGRAM_RUN run;
  if (int status = 0; !StartProgram(argc, argv, HostNeeds(&options), &run, &status)) return status;
  if (!WriteFennDramTestProgram(std::string(1, OsGetSystemDrive()) + ":")) {
    const std::string error =
        "cannot write the card's firmware files in " + run.root + ": " + OsErrorText(OsGetLastError());
    return Fail(error.c_str());
  }

  sigset_t stopSignals;
  BlockStopSignals(&stopSignals);

  InitCorvathErrorLog();
  SetCorvathPrintf(&PrintToConsole);
  // Lines of Settings.ini that cannot be read go to the ring log too, those found before
  // it opened included.
  OsSetSettingsReporter([](const char* text) { LogText("%s", text); });
  // A machine that boots D: because C:\boot.ini named no partition says why.
  if (const std::string note = OsSystemDriveNote(); !note.empty()) LogText("%s\n", note.c_str());
  std::printf("Orvex mainframe, root %s, %u simulated DSP card(s)\n", run.root.c_str(), run.cards);
  // A log that cannot be written is said once; the host runs on without it.
  std::fputs(CorvathLogProblemNotice().c_str(), stdout);
  // A port left unmapped gets a pseudo-terminal when the remotes start.
  MapSerialPortsFromSettings(options.serial);
  MapMidiDevicesFromSettings(options.midiIn, options.midiOut);

  iDRAVcommandInterface* core = StartupDRAV(0, nullptr);
  if (core == nullptr) {
    CloseCorvathErrorLog();
    return Fail("the control core did not start (is WRITEABLE_DRIVE set in Settings.ini?)");
  }
  std::unique_ptr<cFennAPI> card = CreateFennAPI(&PrintCardText, run.cards);
  if (card->Init() != 0) {
    core->DeleteDRAV();
    CloseCorvathErrorLog();
    return Fail("the DSP-card library did not initialise");
  }
  const ERRVAL added = core->AddReverbCard(card.get());
  if (added != 0)
    std::printf("Adding the DSP cards failed: %d (%s)\n", added, FindErrvalString(added));
  const ERRVAL status = core->Startup();
  core->RestorePowerupState();
  std::printf("Runnable status: %d (%s)\n", core->GetRunnableStatus(),
              FindErrvalString(core->GetRunnableStatus()));

  // After a failed start the remotes still attach and show the start-up error until the
  // host is stopped; the host then ends with a failure status.
  int exitCode = 0;
  if (status != 0)
    exitCode = Fail("start-up failed; see the log C:\\Corvath.log in the root folder");
  StartHostRemotes(core, card.get(), status);
  std::printf(status == 0 ? "Running. Press Ctrl-C to stop.\n"
                          : "The remotes show the error. Press Ctrl-C to stop.\n");
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stopSignals, &signal);
  std::printf("Stopping on signal %d\n", signal);
  LogText("Host stopping on signal %d\n", signal);
  StopHostRemotes();
  core->DeleteDRAV();
  card->Shutdown();
  CloseCorvathErrorLog();
  return exitCode;
}
