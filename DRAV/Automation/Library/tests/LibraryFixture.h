/*
 * Gives each test a fresh temporary root (the TempRoot member) and opens the error log; on
 * teardown it sets drive F's capacity back to 0, which the tests use to lift a limit, and closes
 * the log. Every host-path helper builds on Host(): the library sits under F/Orvex/DriveD/Auto,
 * each bank in Session_N.bnk, each session in a three-digit .sess folder, and register banks under
 * Temp. SessionPath names the same session folder in the library's own backslash form under
 * kLibrary. The builders make a sample configuration, a raw Config.arx image and repeatable byte
 * patterns for comparing restored files.
 */
#pragma once
// A fresh platform root with the log open, host-path helpers for the automation library's
// folders, and builders of the files a session holds.
#include "DRAV/Automation/Library/SessionConfig.h"
#include "DRAV/Presets/PresetFiles.h"
#include "foundation/CorvathLog.h"
#include "platform/os/tests/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class LibraryFixture : public testing::Test {
 protected:
  // The library folder as the library names it; LibraryHost is the same folder on the host, with
  // the drive letter turned into a folder.
  static constexpr const char* kLibrary = "F:\\Orvex\\DriveD\\Auto";

  void SetUp() override { InitCorvathErrorLog(); }
  void TearDown() override {
    OsSetMediaCapacity('F', 0);
    CloseCorvathErrorLog();
  }

  // Joins with "/", so Host("C/Corvath.log") is the log file under this test's root.
  std::string Host(const std::string& relative) const { return mRoot.Path() + "/" + relative; }
  std::string LibraryHost() const { return Host("F/Orvex/DriveD/Auto"); }
  // For bank 7 this gives ".../Auto/Temp/007.bnk".
  std::string RegisterBankHost(u32 bank) const {
    char name[16];
    std::snprintf(name, sizeof name, "/Temp/%03u.bnk", bank);
    return LibraryHost() + name;
  }
  // The bank number is written unpadded, so bank 3 is ".../Auto/Session_3.bnk", unlike the
  // zero-padded session folders.
  std::string BankHost(u32 bank) const {
    return LibraryHost() + "/Session_" + std::to_string(bank) + ".bnk";
  }
  // For bank 3 and session 9 this gives ".../Auto/Session_3.bnk/009.sess".
  std::string SessionHost(u32 bank, u32 session) const {
    char name[16];
    std::snprintf(name, sizeof name, "/%03u.sess", session);
    return BankHost(bank) + name;
  }
  // For bank 0 and session 1 this gives "F:\Orvex\DriveD\Auto\Session_0.bnk\001.sess", the form
  // passed to platform calls such as OsSetFileReadOnly.
  std::string SessionPath(u32 bank, u32 session) const {
    char name[64];
    std::snprintf(name, sizeof name, "\\Session_%u.bnk\\%03u.sess", bank, session);
    return std::string(kLibrary) + name;
  }

  static void WriteBytes(const std::string& path, const std::vector<u8>& bytes) {
    TempRoot::WriteBytes(path, bytes);
  }
  static std::vector<u8> ReadBytes(const std::string& path) { return TempRoot::ReadBytes(path); }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
  // Lists one level only, folders included; the names are sorted so comparisons with expected
  // vectors don't depend on the order of directory iteration.
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Reads C/Corvath.log under the root and skips zero bytes, so find() works on the text that
  // remains.
  std::string ReadLog() const {
    std::string text;
    for (u8 byte : ReadBytes(Host("C/Corvath.log")))
      if (byte != 0) text.push_back(static_cast<char>(byte));
    return text;
  }

  // A loadable configuration at normal speed: groups 0, 3 and 8, named.
  static SESSION_CONFIG SampleConfig(const char* name = "Mix 12", const char* notes = "Reel two") {
    SESSION_CONFIG config;
    InitSessionConfig(&config);
    SetFixedText(config.summary.name, sizeof config.summary.name, name);
    SetFixedText(config.summary.notes, sizeof config.summary.notes, notes);
    config.wordclockSource = WORD_CLOCK_EXTERNAL;
    const u32 groups[] = {0, 3, 8};
    for (u32 unit = 0; unit < AUTOMATION_UNITS; ++unit) {
      config.groups[unit] = groups[unit];
      config.partitionCounts[unit] = 4;
      SESSION_UNIT_RECORD& record = config.units[unit];
      for (u32 i = 0; i < UNIT_CHANNEL_COUNT; ++i) {
        record.inputs.channel[i] = (i + unit) % 8;
        record.outputs.cardPosition[i] = unit;
      }
      for (u32 p = 0; p < UNIT_RECORD_PARTITIONS; ++p) {
        record.partitions[p].globalMix = static_cast<u8>(10 * unit + p);
        record.partitions[p].globalIO = 1;
        for (u32 g = 0; g < UNIT_RECORD_GLOBALS; ++g)
          record.partitions[p].globals[g] = static_cast<u16>(1000 * unit + 100 * p + g);
      }
    }
    return config;
  }
  // "Config.arx" as a release with this magic and version writes it, cut to size bytes.
  static std::vector<u8> ConfigFile(const SESSION_CONFIG& config, u32 magic = SESSION_CONFIG_MAGIC,
                                    u32 version = SESSION_CONFIG_VERSION, size_t size = 2044) {
    std::vector<u8> bytes(sizeof(CONFIG_ARCHIVE_HEADER) + sizeof config);
    const CONFIG_ARCHIVE_HEADER header{magic, version};
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, &config, sizeof config);
    bytes.resize(size);
    return bytes;
  }
  // Byte i is seed + 7i + i/251, modulo 256: for seed 9, byte 0 is 9, byte 1 is 16 and byte 251 is
  // 231. The i/251 term shifts the sequence every 251 bytes, so it doesn't repeat every 256 bytes.
  static std::vector<u8> Pattern(size_t size, u8 seed) {
    std::vector<u8> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<u8>(seed + i * 7 + i / 251);
    return bytes;
  }

  // Each test's files live under this root, so every test starts from an empty drive.
  TempRoot mRoot;
};
