/*
 * Builds the texts of the installer's five batch files and the list of what they copy from.
 * SiteBatchFileText picks a builder by number, and each builder appends CR LF lines through Line,
 * with drive letters from INSTALL_PLACES: s the running system, t the target, k the source disc.
 * SiteBatchSources names each copy's source, the check it must pass and the folder it fills.
 * SiteBatchTargets is derived from that list, so the sources must follow the paths the batch texts
 * use.
 */
#include "installer/SiteBatchFiles.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Appends one formatted line and its CR LF.
void Line(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(std::string* text, const char* format, ...) {
  char line[256];
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf stops at 255 characters plus the terminator, so a longer line is cut without notice.
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  *text += line;
  *text += "\r\n";
}

// Saves the user presets and automation data of the running system for the new one.
std::string SaveUserData(char s, char t) {
  std::string text;
  Line(&text, "mkdir F:\\Orvex");
  Line(&text, "mkdir F:\\Orvex\\Drive%c", t);
  // Each target folder is removed and made again empty before xcopy fills it. For example, with s
  // 'C' and t 'D', F:\Orvex\DriveC\UserPresets is copied into F:\Orvex\DriveD\UserPresets.
  Line(&text, "rmdir /S /Q F:\\Orvex\\Drive%c\\UserPresets", t);
  Line(&text, "mkdir F:\\Orvex\\Drive%c\\UserPresets", t);
  Line(&text, "rmdir /S /Q F:\\Orvex\\Drive%c\\Auto", t);
  Line(&text, "mkdir F:\\Orvex\\Drive%c\\Auto", t);
  Line(&text, "xcopy /E/Q F:\\Orvex\\Drive%c\\UserPresets\\*.*  F:\\Orvex\\Drive%c\\UserPresets", s, t);
  Line(&text, "xcopy /E/Q F:\\Orvex\\Drive%c\\Auto\\*.*  F:\\Orvex\\Drive%c\\Auto", s, t);
  // Auto\Temp is emptied after the copy, so no temporary contents carry over.
  Line(&text, "rmdir /S /Q F:\\Orvex\\Drive%c\\Auto\\Temp", t);
  Line(&text, "mkdir F:\\Orvex\\Drive%c\\Auto\\Temp", t);
  return text;
}

std::string InstallApplication(char k, char t) {
  std::string text;
  Line(&text, "attrib -r %c:\\Orvex\\*.* /S", t);
  Line(&text, "rmdir /S /Q %c:\\Orvex", t);
  // The /I switch makes xcopy treat the destination as a folder, so k 'G' and t 'D' copy G:\Orvex
  // into a new D:\Orvex.
  Line(&text, "xcopy /E/Q/I %c:\\Orvex\\*.* %c:\\Orvex", k, t);
  // The copied factory presets have their read-only attribute cleared.
  Line(&text, "attrib -r %c:\\Orvex\\FactoryPresets\\*.* /S", t);
  return text;
}

std::string InstallSystem(char k, char t, bool development) {
  std::string text;
  Line(&text, "attrib -r %c:\\WinNT\\*.* /S", t);
  Line(&text, "rmdir /S /Q %c:\\WinNT", t);
  // The system copy comes from the disc's folder for this target: G:\DriveD\WinNT goes to D:\WinNT
  // when k is 'G' and t is 'D'.
  Line(&text, "xcopy /E/Q/I %c:\\Drive%c\\WinNT\\*.* %c:\\WinNT", k, t, t);
  Line(&text, "attrib -r %c:\\WinNT\\*.*", t);
  // On a development system C:\boot.ini is left alone. Otherwise it is made writable, replaced,
  // and made read-only again.
  if (!development) {
    Line(&text, "attrib -r C:\\boot.ini");
    Line(&text, "copy %c:\\Drive%c\\boot.ini C:\\boot.ini", k, t);
    Line(&text, "attrib +r C:\\boot.ini");
  }
  return text;
}

std::string CleanUp() {
  std::string text;
  Line(&text, "del /F/Q %s\\*.ini", SITE_CLEANED_FOLDER);
  return text;
}

std::string ListResults(char t) {
  std::string text;
  Line(&text, "dir  %c: /S", t);
  Line(&text, "dir F:\\Orvex\\Drive%c /S", t);
  return text;
}

}  // namespace

// For example, number 3 gives C:\Temp3.bat.
std::string SiteBatchFilePath(u32 number) { return "C:\\Temp" + std::to_string(number) + ".bat"; }

std::string SiteBatchFileText(u32 number, const INSTALL_PLACES& places) {
  switch (number) {
    case 1: return SaveUserData(places.system, places.target);
    case 2: return InstallApplication(places.source, places.target);
    case 3: return InstallSystem(places.source, places.target, places.development);
    case 4: return CleanUp();
    case 5: return ListResults(places.target);
    // A number outside 1 to 5 gives an empty text.
    default: return "";
  }
}

std::vector<SITE_SOURCE> SiteBatchSources(const INSTALL_PLACES& places) {
  const std::string source(1, places.source), target(1, places.target), system(1, places.system);
  std::vector<SITE_SOURCE> sources;
  // The user data is carried over only when not developing, matching the first batch file, which
  // the installer skips on a development system.
  if (!places.development) {
    sources.push_back({"F:\\Orvex\\Drive" + system + "\\UserPresets", SITE_SOURCE_NEED::USER_DATA,
                       "F:\\Orvex\\Drive" + target + "\\UserPresets"});
    sources.push_back(
        {"F:\\Orvex\\Drive" + system + "\\Auto", SITE_SOURCE_NEED::USER_DATA, "F:\\Orvex\\Drive" + target + "\\Auto"});
  }
  sources.push_back({source + ":\\Orvex", SITE_SOURCE_NEED::FOLDER_WITH_FILES, target + ":\\Orvex"});
  // What the new system cannot start without: the program the boot console starts, the
  // diagnostics its menu starts, the remote's firmware image that both the boot console
  // (before it starts the program) and the host (before a remote links up) compare with the
  // remote's version, and the algorithm modules without which no program can be loaded.
  const std::string release = source + ":\\Orvex\\";
  // An empty target marks a source that is only checked and never a copy's destination, so
  // SiteBatchTargets leaves it out.
  sources.push_back({release + "App\\Zavorirov.exe", SITE_SOURCE_NEED::PROGRAM, ""});
  sources.push_back({release + "App\\TestBench.exe", SITE_SOURCE_NEED::PROGRAM, ""});
  sources.push_back({release + "App\\Algorithms", SITE_SOURCE_NEED::MODULE_FOLDER, ""});
  sources.push_back({release + "Vexil2\\Vexil2.rom", SITE_SOURCE_NEED::FIRMWARE_IMAGE, ""});
  // This source and target match the xcopy line in InstallSystem.
  sources.push_back({source + ":\\Drive" + target + "\\WinNT", SITE_SOURCE_NEED::FOLDER_WITH_FILES, target + ":\\WinNT"});
  // The release's boot.ini is checked only where InstallSystem copies it.
  if (!places.development) sources.push_back({SiteReleaseBootIni(places), SITE_SOURCE_NEED::FILE, ""});
  return sources;
}

std::vector<std::string> SiteBatchTargets(const INSTALL_PLACES& places) {
  std::vector<std::string> targets;
  for (const SITE_SOURCE& source : SiteBatchSources(places)) {
    // Only the folders that a batch file removes and fills are kept.
    if (!source.target.empty()) targets.push_back(source.target);
  }
  return targets;
}

std::string SiteReleaseBootIni(const INSTALL_PLACES& places) {
  return std::string(1, places.source) + ":\\Drive" + std::string(1, places.target) + "\\boot.ini";
}
