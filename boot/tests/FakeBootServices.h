/*
 * Stands in for iBootServices through public fields. Tests set the answers (paths, files present,
 * image header, disc, install and update results) before the code under test runs. Afterwards they
 * read what that code did from the log, the shown text, the sent and update ids and the counters.
 * No link or disk is touched.
 */
#pragma once
// A recording double of a session's services: texts shown, messages sent, log lines, and
// answers the test sets (files present, image header, disc, install and update results).
#include "boot/cBootServices.h"
#include "boot/iBootServices.h"

#include <map>
#include <string>
#include <vector>

class FakeBootServices : public boot::iBootServices {
public:
  u32 LinkNumber() const override { return 0; }
  u32 Decision() const override { return decision; }
  void SetDecision(u32 value) override { decision = value; }
  // Each line ends with "|", so two lines read "a|b|".
  void LogLine(const std::string& line) override { log += line + "|"; }
  void Display(const std::string& text) override { shown += text; }
  // Only the id is kept; length and data are ignored and the send always reports success.
  int SendSystemMessage(u16 id, u32, const void*) override {
    sent.push_back(id);
    return 0;
  }
  const std::string& Path(u32 index) const override { return paths[index]; }
  bool FileExists(const std::string& path, bool report) override {
    // Only the key's presence counts; the stored bool is never read.
    const bool present = files.count(path) != 0;
    // Same "Error : path : File not found" text the real services display for a missing image.
    if (!present && report) shown += "Error : " + path + " : File not found\n";
    return present;
  }
  int ReadImageHeader(boot::REMOTE_IMAGE_HEADER* header) override {
    if (!imageReadable) return -1;
    *header = image;
    return 0;
  }
  int UpdateRemote(u16 messageId, u32) override {
    updates.push_back(messageId);
    return updateResult;
  }
  // Returns 2 with a disc present, 0 without.
  int FindInstallDisc() override { return disc ? 2 : 0; }
  std::string DiscLabel() override { return "ORVEX DISC"; }
  bool CheckInstallDisc() override { return disc; }
  int InstallFromDisc() override {
    ++installs;
    return installResult;
  }
  void RestoreFactoryDefaults() override { ++resets; }
  void EraseUserItems() override { ++erases; }
  int CopyLogToFloppy() override {
    ++logCopies;
    return 0;
  }

  u32 decision = 0;
  std::string log, shown;
  std::vector<u16> sent, updates;
  std::string paths[boot::BOOT_PATH_COUNT] = {"D:", "D:\\Orvex", "D:\\Orvex\\Vexil2", "F:\\StartDesk.log",
                                              "D:\\Orvex\\App\\Zavorirov.exe", "D:\\Orvex\\App\\TestBench.exe",
                                              "D:\\Orvex\\StartDesk\\txzm.exe", "D:\\Orvex\\Vexil2\\boot.rom",
                                              "D:\\Orvex\\Vexil2\\Vexil2.rom"};
  // By default only the application path, paths[4], is present.
  std::map<std::string, bool> files{{"D:\\Orvex\\App\\Zavorirov.exe", true}};
  bool imageReadable = true;
  // The last three values are major, minor and letter, read back as 2, 5 and 'B'.
  boot::REMOTE_IMAGE_HEADER image{0, 0, 2, 5, 'B'};
  bool disc = false;
  int installResult = 0, updateResult = 0;
  u32 installs = 0, resets = 0, erases = 0, logCopies = 0;
};
