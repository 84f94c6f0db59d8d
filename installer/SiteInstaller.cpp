#include "installer/SiteInstaller.h"

#include "foundation/CorvathLog.h"
#include "foundation/CorvathLogNotice.h"
#include "installer/SiteBatchFiles.h"
#include "installer/SiteOverlapCheck.h"
#include "installer/SiteSourceCheck.h"
#include "installer/SiteTarget.h"
#include "platform/cmdshell/CommandShell.h"
#include "platform/os/Clock.h"
#include "platform/os/DriveFacts.h"
#include "platform/os/DriveMap.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/ProgramStart.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kResultsPath = "C:\\HostUpdateLog.txt";
constexpr u32 kResultLineMax = 254;
constexpr size_t kSystemDriveMax = 8;
// The target without an argument (a development system's is the place C:\Devel.txt names).
constexpr const char* kDefaultTarget = "D:";

PROGRAM_HELP SiteSetupHelp() {
  return {"SiteSetup",
          "SiteSetup, the Orvex installer: installs a release onto the spare system drive.\n",
          "Usage: SiteSetup [--root DIR] [TARGET]\n",
          "TARGET is the drive to install onto: D: or E:, not the one the root runs\n"
          "(%SystemDrive%: SystemDrive in Settings.ini, else the partition C:\\boot.ini\n"
          "names, else D:); without it D:, on a development system (C:\\Devel.txt) the\n"
          "place that file names. The release comes from the CD-ROM folder (CdromDrive in\n"
          "Settings.ini, else G:). Exit status: 0 installed, 1 not Windows NT, 2 refused\n"
          "or failed.\n",
          RootOptionHelp() + HELP_OPTION_HELP};
}

void Print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

void PrintAndLog(const std::string& text) {
  Print(text);
  LogText("%s", text.c_str());
}

std::string Format(const char* format, const std::string& value) {
  char text[320];
  std::snprintf(text, sizeof text, format, value.c_str());
  return text;
}

// The first two characters of C:\Devel.txt, or false when it cannot be opened.
bool ReadDevelopmentPlace(std::string* place) {
  void* file = OsOpenFile("C:\\Devel.txt", OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  if (file == nullptr) return false;
  char bytes[2] = {};
  u32 got = 0;
  OsReadFile(file, bytes, sizeof bytes, &got);
  OsCloseHandle(file);
  place->assign(bytes, got);
  return true;
}

// False with the last error set when the file cannot be written whole. A link at the name
// is replaced, never written through.
bool WriteTextFile(const std::string& path, const std::string& text) {
  void* file =
      OsOpenFile(path, OsFileAccess::Write, OsFileShare::Read, OsFileDisposition::CreateAlways, OsLastLink::Replace);
  if (file == nullptr) return false;
  u32 done = 0;
  const bool written = OsWriteFile(file, text.data(), static_cast<u32>(text.size()), &done) && done == text.size();
  const u32 error = written ? 0 : OsGetLastError();
  OsCloseHandle(file);
  if (!written) OsSetLastError(error);
  return written;
}

// "TEXT PATH: REASON" with the last error, as the installer's own messages carry it.
std::string WithReason(const std::string& text, const std::string& path) {
  return text + " " + path + ": " + OsErrorText(OsGetLastError()) + "\n";
}

// A message of the shell as one line: its line breaks become blanks, the last one goes.
std::string OneLine(const std::string& message) {
  std::string line;
  for (const char c : message) {
    if (c == '\n') line += ' ';
    else if (c != '\r') line += c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Writes batch file n and runs it with its output into the results file. What went wrong,
// as one line, when the file cannot be written, when it did not run (the results file or
// the batch file cannot be opened) or when a copy in it failed (the batch then ended
// there); empty otherwise. The batch files' other failures are not judged: their text
// lands in the results.
std::string RunBatchFile(u32 number, const INSTALL_PLACES& places) {
  const std::string path = SiteBatchFilePath(number);
  if (!WriteTextFile(path, SiteBatchFileText(number, places))) return WithReason("Can't write", path);
  const std::string command = path + (number == 1 ? " > " : " >> ") + kResultsPath;
  std::string lastError;
  const SHELL_OUTPUT output{[](const std::string& text) { Print(text); },
                            [&lastError](const std::string& text) {
                              lastError = text;
                              std::fputs(text.c_str(), stderr);
                              std::fflush(stderr);
                            }};
  const SHELL_STATUS status = RunShellCommand(command, output);
  if (status == SHELL_STATUS::NOT_RUN) return path + " did not run: " + OneLine(lastError) + "\n";
  if (status == SHELL_STATUS::COPY_FAILED) return path + " ended at a copy that failed: " + OneLine(lastError) + "\n";
  return "";
}

// Copies the results file into the ring log, line by line (at most 254 characters a
// piece, as read), then deletes it.
void LogResults() {
  // The copies' output of a whole install: a few lines for each file copied.
  constexpr u32 kResultsSizeLimit = 16 * 1024 * 1024;
  std::string text;
  if (!OsReadWholeFile(kResultsPath, kResultsSizeLimit, &text)) {
    LogText("Can't find the temporary logfile\n");
    return;
  }

  LogText("\n<<<< File Transfer Results >>>>\n");
  std::string piece;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // read as text
    piece += text[i];
    if (text[i] == '\n' || piece.size() == kResultLineMax) {
      LogText("%s", piece.c_str());
      piece.clear();
    }
  }
  if (!piece.empty()) LogText("%s", piece.c_str());
  LogText("\n<<<< End Of Results >>>>\n");
  OsDeleteFile(kResultsPath);
}

// What stands in the install's way, a line each, none when nothing does: a folder it removes
// that is, holds or lies inside what it copies from or the running system, and what the
// batch files take that is not there, whole and readable, with all the new system needs to
// start (SiteBatchSources). A source inside one already found wanting is not told again.
// It only reads: the installer asks it before anything changes.
std::vector<std::string> InstallProblems(const INSTALL_PLACES& places) {
  std::vector<std::string> problems = SiteOverlapProblems(places);
  std::vector<std::string> wanting;
  for (const SITE_SOURCE& source : SiteBatchSources(places)) {
    bool inside = false;
    for (const std::string& outer : wanting) inside = inside || source.path.rfind(outer + "\\", 0) == 0;
    const std::string problem = inside ? "" : SiteSourceProblem(source);
    if (problem.empty()) continue;
    problems.push_back(problem);
    wanting.push_back(source.path);
  }
  return problems;
}

void LogSitePlaces(const INSTALL_PLACES& places) {
  LogText("Site setup. Source '%c:\\', Target '%c:\\', System on '%c:'\n", places.source, places.target, places.system);
  if (places.development) LogText("This is a development system!\n");
}

// Empty when C:\boot.ini is a file that holds the release's boot configuration (a copy can
// end well and still miss it: into a folder of that name); otherwise what it is.
std::string BootConfigurationProblem(const INSTALL_PLACES& places) {
  constexpr u32 kBootIniSizeLimit = 64 * 1024;  // a boot configuration is a few lines
  std::string installed, release;
  if (!OsReadWholeFile(SITE_BOOT_INI, kBootIniSizeLimit, &installed)) return WithReason("Can't read", SITE_BOOT_INI);
  if (!OsReadWholeFile(SiteReleaseBootIni(places), kBootIniSizeLimit, &release)) {
    return WithReason("Can't read", SiteReleaseBootIni(places));
  }
  if (installed == release) return "";
  return std::string(SITE_BOOT_INI) + " does not hold " + SiteReleaseBootIni(places) + "\n";
}

enum class INSTALL_RESULT : u32 {
  FAILED,     // the new system is not whole or not the one booted
  COMPLETED,  // the new system is in place and C:\boot.ini starts it
  WARNED,     // completed, but a later step (the clean-up, the listing) failed
};

// The installation proper, once nothing stands in its way (InstallProblems, asked before
// anything changed). It fails when a batch file failed or C:\boot.ini is not the release's
// after the third (no later one runs). Once the third has put the new system in place and C:\boot.ini
// starts it, a later step that fails is a warning on a completed install: the machine boots
// the new system whatever the clean-up did.
INSTALL_RESULT Install(const INSTALL_PLACES& places) {
  LogSitePlaces(places);
  // The running system's user data that is not there (none yet, or erased) is said and
  // carried as none: the new system starts with the empty folders the batch file makes.
  for (const SITE_SOURCE& source : SiteBatchSources(places)) {
    if (SiteUserDataMissing(source)) PrintAndLog("No " + source.path + ": no user data to carry over from it.\n");
  }

  constexpr u32 kBootingBatchFile = 3;  // installs the system and points C:\boot.ini at it
  INSTALL_RESULT result = INSTALL_RESULT::COMPLETED;
  bool completed = false;
  const char* steps[] = {"Saving User Presets and Sessions...\n", "Installing application...\n", "Installing O/S...\n",
                         "Cleaning up...\n", nullptr};
  for (u32 number = 1; number <= SITE_BATCH_FILE_COUNT; ++number) {
    if (number == 1 && places.development) {
      Print("Not mucking with user presets\n");
      continue;
    }
    if (steps[number - 1] != nullptr) Print(steps[number - 1]);
    std::string failure = RunBatchFile(number, places);
    if (failure.empty() && number == kBootingBatchFile && !places.development) failure = BootConfigurationProblem(places);
    if (failure.empty()) {
      completed = completed || number == kBootingBatchFile;
    } else if (completed) {
      PrintAndLog("Warning: " + failure);
      result = INSTALL_RESULT::WARNED;
    } else {
      PrintAndLog(failure);
      result = INSTALL_RESULT::FAILED;
      break;
    }
  }
  if (result != INSTALL_RESULT::FAILED) Print("Syncing system...\n");

  OsFlushFolder(std::string(1, places.target) + ":");
  OsFlushFolder("F:");
  OsFlushFolder("C:");
  LogResults();
  return result;
}

// What the installer decides before anything changes: the platform, the development
// system's place, the target and whether the release and the places let it install, from
// the applied settings, C:\Devel.txt and the disc; it writes nothing.
struct SITE_START {
  std::string systemDrive;  // "%SystemDrive%" expanded, empty when it cannot be
  bool windowsNT = true;
  std::string developmentPlace;
  bool given = false;       // the target was on the command line
  std::string requested;    // the target asked for
  INSTALL_PLACES places{};  // target 0: refused
  std::vector<std::string> inTheWay;  // what stands in the install's way (InstallProblems)
};

SITE_START DecideSiteStart(const PROGRAM_COMMAND_LINE& line) {
  SITE_START start;
  if (!OsExpandSystemDrive("%SystemDrive%", &start.systemDrive)) start.systemDrive.clear();
  start.systemDrive = start.systemDrive.substr(0, kSystemDriveMax);
  start.windowsNT = OsIsWindowsNT();
  start.places.development = ReadDevelopmentPlace(&start.developmentPlace);
  start.given = !line.plain.empty();
  start.requested = start.given ? line.plain[0] : start.places.development ? start.developmentPlace : kDefaultTarget;
  start.places.target = ChooseInstallTarget(start.requested, start.systemDrive);
  if (!start.windowsNT || start.places.target == 0) return start;
  start.places.system = start.systemDrive[0];
  start.places.source = FindInstallSource();
  start.inTheWay = InstallProblems(start.places);
  return start;
}

bool SiteStartRefused(const SITE_START& start) {
  return !start.windowsNT || start.places.target == 0 || !start.inTheWay.empty();
}

// Opens the ring log for this run and says what was decided, on the console and in the log:
// the status the installer ends with when it refuses, nothing when it installs.
std::optional<int> TellSiteStart(const SITE_START& start) {
  if (OpenLogFile()) {
    OsUtcTime now;
    OsGetUtcTime(&now);
    LogText("\n****SITE_SETUP::%02d:%02d:%02d %02d/%02d/%04d****\n", now.hour, now.minute, now.second, now.month,
            now.day, now.year);
    // The install's target follows the system drive: a fallback to D: is said why.
    if (const std::string note = OsSystemDriveNote(); !note.empty()) LogText("%s\n", note.c_str());
  }
  // A log that cannot be written is said once, as the host says it, when the install goes on
  // without it. A refusal is told alone: it needs no log (on a root that is not there, none
  // could be), and the notice would come before the reason the user must read.
  if (!SiteStartRefused(start)) Print(CorvathLogProblemNotice());
  if (!start.windowsNT) {
    PrintAndLog("System is not running Windows NT.  Cannot install.\n");
    CloseLogFile();
    return SITE_EXIT_NOT_WINDOWS_NT;
  }
  if (start.places.development) {
    PrintAndLog(Format("Development system detected. Installing on %s\n", start.developmentPlace));
  }
  if (start.places.target == 0) {
    PrintAndLog(Format("Install target '%s' refused.\n", start.requested));
    if (!start.given) {
      PrintAndLog(start.places.development ? "No target was given: C:\\Devel.txt names it.\n"
                                           : Format("No target was given: %s is the default.\n", kDefaultTarget));
    }
    PrintAndLog(InstallTargetRefusal(start.systemDrive));
    CloseLogFile();
    return SITE_EXIT_FAILED;
  }
  if (!start.inTheWay.empty()) {
    LogSitePlaces(start.places);
    for (const std::string& problem : start.inTheWay) PrintAndLog(problem + "\n");
    PrintAndLog("Nothing was changed.\n");
    PrintAndLog("Installation failed.\n");
    CloseLogFile();
    return SITE_EXIT_FAILED;
  }
  return std::nullopt;
}

// What the installer needs before it runs: its command line, a platform it installs on and
// a target it takes, decided before anything changes, and then the drive folders: run by
// hand on a fresh root, the install still has its target drive to fill.
PROGRAM_NEEDS SiteSetupNeeds(SITE_START* start) {
  PROGRAM_NEEDS needs;
  needs.help = SiteSetupHelp();
  needs.options = {ROOT_OPTION};
  needs.plainMax = 1;
  needs.beforeChanges = [start](const PROGRAM_RUN& run) -> std::optional<int> {
    *start = DecideSiteStart(run.line);
    if (SiteStartRefused(*start)) return TellSiteStart(*start);
    return std::nullopt;
  };
  needs.driveFolders = true;
  needs.failureStatus = SITE_EXIT_FAILED;
  return needs;
}

}  // namespace

int RunSiteSetup(int argc, char** argv) {
  SITE_START start;
  PROGRAM_RUN run;
  if (int status = 0; !StartProgram(argc, argv, SiteSetupNeeds(&start), &run, &status)) return status;
  if (const std::optional<int> status = TellSiteStart(start)) return *status;
  const INSTALL_RESULT result = Install(start.places);
  if (result == INSTALL_RESULT::COMPLETED) LogText("Installation is completed.\n");
  // After a warning the user is told that the install stands all the same.
  if (result == INSTALL_RESULT::WARNED) PrintAndLog("Installation is completed.\n");
  if (result == INSTALL_RESULT::FAILED) PrintAndLog("Installation failed.\n");
  CloseLogFile();
  return result == INSTALL_RESULT::FAILED ? SITE_EXIT_FAILED : SITE_EXIT_INSTALLED;
}
