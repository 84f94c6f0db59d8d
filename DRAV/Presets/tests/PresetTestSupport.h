/*
 * Provides a test fixture that starts a cPresetLibrary on a temporary root and pairs it with an
 * owner double. The double records what the library asks of it. Byte builders write program files,
 * and a guard caps the size of files the process may write. Start links the owner to the new
 * library before Startup, so the owner's SaveSystemConfig writes back through that same library.
 * Tests set the double's public fields first to choose what its checks and conversions return,
 * then read its counters, notes and job records.
 */
#pragma once
// A started preset library on a fresh root, with a recording owner and helpers that make
// program and bank files the way other systems or older releases left them.
#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Presets/PresetFiles.h"
#include "DRAV/Presets/cPresetLibrary.h"
#include "DRAV/Presets/iPresetLibraryOwner.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/tests/TempRoot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <vector>

// The owner that the library calls back into. Calls with no result are noted as strings such as
// "check 3 7" or "bank 2 automation", under one mutex, so tests can compare them with Calls(). The
// public fields are the results the tests choose and the counters they read.
class cPresetOwnerDouble : public iPresetLibraryOwner {
 public:
  void SignalAllLeds(u8 state) override { leds.push_back(state); }
  void SetBootPartition(char drive) override { bootPartition = drive; }
  // Counts only the calls that mark the session dirty; calls that clear it leave the count
  // unchanged.
  void SetCurrentSessionDirty(bool dirty) override { dirtyCount += dirty ? 1 : 0; }
  u32 GetAlgorithmFamily(u32 id) override {
    auto found = families.find(id);
    // Ids that were not put in families get 0xFFFFFFFF.
    return found == families.end() ? 0xFFFFFFFF : found->second;
  }
  // Copies the object behind the old preamble unchanged and notes the versions it saw.
  ERRVAL ConvertProgramObject(cCorvathFileStruct* source, cCorvathFileStruct* destination) override {
    // The versions are noted before convertResult is checked, so a test that forces a failure
    // still sees which versions were passed in.
    seenFileVersion = source->GetFileVersion();
    seenFamilyVersion = source->GetFamilyVersion();
    if (convertResult != 0) return convertResult;
    // Copies whatever lies after the source's current position. With nothing left, it returns 0
    // without writing to the destination.
    std::vector<u8> rest(source->GetSize() - source->GetPosition());
    if (!rest.empty() && source->Read(rest.data(), static_cast<u32>(rest.size())) != 0)
      return ERRVAL_IMAGE_READ_SHORT;
    return rest.empty() ? 0 : destination->Write(rest.data(), static_cast<u32>(rest.size()));
  }
  ERRVAL CheckProgramReference(u32 bank, u32 program) override {
    Note("check " + std::to_string(bank) + " " + std::to_string(program));
    return reference;
  }
  ERRVAL CheckBankReference(u32 bank) override {
    Note("bank check " + std::to_string(bank));
    return reference;
  }
  ERRVAL RewriteProgramReferences(u32 bank, u32 program, u32 unit, u32 partition) override {
    Note("rewrite " + std::to_string(bank) + " " + std::to_string(program) + " " +
         std::to_string(unit) + " " + std::to_string(partition));
    return 0;
  }
  // With correctCards false, the state is left untouched and false is returned. With it true,
  // ioUnitCount becomes 2 and true is returned, which is how a test makes the library rewrite the
  // config.
  bool CheckStoredCards(SYSTEM_STATE* state) override {
    if (!correctCards) return false;
    state->ioUnitCount = 2;
    return true;
  }
  void DefaultSystemState(SYSTEM_STATE* state) override {
    SetSystemStateDefaults(state);
    ++defaults;
  }
  // The core's writer: the library's write.
  ERRVAL SaveSystemConfig(const SYSTEM_STATE* state) override {
    ++saves;
    // Requires the library field to be set; the fixture's Start does this before Startup.
    return library->WriteSystemConfig(state);
  }
  // A notice for a job a client asked for names the client's tag.
  void SendFloppyNotice(DATABASE_RESPONSE_TYPE type, u32 value, u32 requester) override {
    Note("notice " + std::to_string(type) + " " + std::to_string(value) +
         (requester != 0 ? " for " + std::to_string(requester) : ""));
  }
  // The job records the library writes, by requester: the newest of each.
  void RecordFloppyJob(const FLOPPY_JOB_RECORD& job) override {
    std::lock_guard<std::mutex> lock(mutex);
    // A later record from the same owner replaces the earlier one.
    jobs[job.owner] = job;
  }
  FLOPPY_JOB_RECORD Job(u32 owner) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = jobs.find(owner);
    // An owner with no record yields a value-initialised record.
    return found == jobs.end() ? FLOPPY_JOB_RECORD{} : found->second;
  }
  void SendBankChange(u32 bank, bool automation) override {
    Note("bank " + std::to_string(bank) + (automation ? " automation" : ""));
  }

  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
  }
  void ClearCalls() {
    std::lock_guard<std::mutex> lock(mutex);
    calls.clear();
  }

  std::vector<u8> leds;
  char bootPartition = 0;
  int dirtyCount = 0;
  int defaults = 0;
  int saves = 0;
  cPresetLibrary* library = nullptr;  // set by the fixture
  std::map<u32, u32> families;
  ERRVAL convertResult = 0;
  u32 seenFileVersion = 0;
  u32 seenFamilyVersion = 0;
  ERRVAL reference = 0;
  bool correctCards = false;

 private:
  void Note(const std::string& call) {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(call);
  }
  std::mutex mutex;
  std::vector<std::string> calls;
  std::map<u32, FLOPPY_JOB_RECORD> jobs;
};

struct ProgramPlan {
  u32 version = PRESET_FILE_VERSION;
  std::string name = "Hall";
  std::string comment = "Big hall";
  u32 family = 0x100;
  u32 id = 0x105;
  u32 familyVersion = 3;
  std::vector<u8> object = std::vector<u8>(40, 0xA5);
};

// Little-endian: 0x105 goes in as 05 01 00 00.
inline void PutU32(std::vector<u8>* bytes, u32 value) {
  for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<u8>(value >> (8 * i)));
}

// Text longer than the field is cut off at the field size; shorter text is padded with zero bytes.
inline void PutText(std::vector<u8>* bytes, const std::string& text, size_t field) {
  for (size_t i = 0; i < field; ++i) bytes->push_back(i < text.size() ? static_cast<u8>(text[i]) : 0);
}

// A program file as this release (version 18) or an older one (below 18) writes it.
inline std::vector<u8> ProgramFile(const ProgramPlan& plan, u32 magic = PRESET_FILE_MAGIC) {
  std::vector<u8> bytes;
  PutU32(&bytes, magic);
  PutU32(&bytes, plan.version);
  // Releases older than PRESET_FILE_VERSION have 16 zero bytes between the version and the name.
  if (plan.version < PRESET_FILE_VERSION) PutText(&bytes, "", 16);
  PutText(&bytes, plan.name, PRESET_NAME_SIZE);
  PutText(&bytes, plan.comment, PRESET_COMMENT_SIZE);
  // Versions older than FIRST_VERSION_WITH_FAMILY store 0 in place of the plan's family.
  PutU32(&bytes, plan.version < FIRST_VERSION_WITH_FAMILY ? 0 : plan.family);
  PutU32(&bytes, plan.id);
  PutU32(&bytes, plan.familyVersion);
  bytes.insert(bytes.end(), plan.object.begin(), plan.object.end());
  return bytes;
}

// Limits the size of files the process may write (writes beyond fail: a full disk).
class cFileSizeLimit {
 public:
  explicit cFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &mSaved);
    // SIGXFSZ is ignored so that a write past the limit fails with EFBIG instead of ending the
    // test process.
    mSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; the hard limit stays as saved.
    rlimit limit = mSaved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores the saved limit and the previous SIGXFSZ handler.
  ~cFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &mSaved);
    std::signal(SIGXFSZ, mSavedHandler);
  }

 private:
  rlimit mSaved{};
  void (*mSavedHandler)(int) = nullptr;
};

class PresetLibraryTest : public testing::Test {
 protected:
  void SetUp() override { InitCorvathErrorLog(); }
  void TearDown() override {
    // The library is destroyed while the error log is still open.
    mLibrary.reset();
    CloseCorvathErrorLog();
  }

  ERRVAL Start() {
    // Each call replaces any earlier library, and the owner is pointed at the new one before
    // Startup runs.
    mLibrary = std::make_unique<cPresetLibrary>();
    mOwner.library = mLibrary.get();
    return mLibrary->Startup("F:", "D:", &mOwner);
  }

  // Host paths of the drive folders.
  std::string Host(const std::string& relative) const { return mRoot.Path() + "/" + relative; }
  std::string UserPresets() const { return Host("F/Orvex/DriveD/UserPresets"); }
  std::string UserBank(u32 index) const {
    char name[16];
    // An index of 7 gives "/007.bnk"; the 16-byte buffer holds any three-digit index.
    std::snprintf(name, sizeof name, "/%03u.bnk", index);
    return UserPresets() + name;
  }
  std::string SessionBank(u32 index) const {
    char name[16];
    std::snprintf(name, sizeof name, "/%03u.bnk", index);
    return Host("F/Orvex/DriveD/Auto/Temp") + name;
  }

  static void WriteBytes(const std::string& path, const std::vector<u8>& bytes) {
    TempRoot::WriteBytes(path, bytes);
  }
  static std::vector<u8> ReadBytes(const std::string& path) { return TempRoot::ReadBytes(path); }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  // A program image as a partition hands it over: preamble room, then the object.
  std::unique_ptr<cCorvathFileStruct> Image(u8 fill, u32 objectBytes = 64) {
    auto image = std::make_unique<cCorvathFileStruct>();
    // The library lays out the preamble room first, so the object bytes written next follow it.
    mLibrary->PrepareProgramBuffer(image.get());
    std::vector<u8> object(objectBytes, fill);
    EXPECT_EQ(image->Write(object.data(), objectBytes), 0);
    return image;
  }
  ERRVAL Store(u32 bank, u32 program, const char* name, u8 fill, u32 registerType = 1,
               u8 confirmed = 0, u32 objectBytes = 64) {
    auto image = Image(fill, objectBytes);
    // Family 0x100, id 0x105 and family version 3 match ProgramPlan's defaults.
    return mLibrary->WriteProgram(bank, program, registerType, 0x100, 0x105, 3, name, "",
                                  image.get(), confirmed, 1, 2);
  }
  // The default state with the system muted, written as System.cfg.
  std::unique_ptr<SYSTEM_STATE> WriteMutedState() {
    auto state = std::make_unique<SYSTEM_STATE>();
    SetSystemStateDefaults(state.get());
    state->systemMute = 1;
    EXPECT_EQ(mLibrary->WriteSystemConfig(state.get()), 0);
    return state;
  }
  std::string ReadLog() const {
    std::string text;
    for (u8 byte : ReadBytes(Host("C/Corvath.log")))
      if (byte != 0) text.push_back(static_cast<char>(byte));
    return text;
  }

  TempRoot mRoot;
  cPresetOwnerDouble mOwner;
  std::unique_ptr<cPresetLibrary> mLibrary;
};
