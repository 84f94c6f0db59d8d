/*
 * Two mutexes keep the library lock apart from the data. Grab, TryGrab and Release touch only the
 * held flag under mLockState, and every map access takes mData, so a test holding the library lock
 * does not block reads or writes of programs. WriteProgram and ReadProgram meet through mPrograms,
 * keyed by bank and program. The temporary calls meet through mTemp, keyed by prefix, unit and
 * partition. Both reads copy the kept bytes back into the caller's image through Fill.
 */
#pragma once
// The preset library as the program layer sees it, in memory: stored programs with their
// information and family version, temporary programs by name, unit and partition, and a
// lock that a test can hold from another thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Partition/iPartitionPrograms.h"
#include "DRAV/interface/PresetRecords.h"
#include "platform/enums/Errval.h"

class cProgramStoreDouble final : public iPartitionPrograms {
 public:
  // bytes is the image exactly as written. familyVersion sits apart from info because ReadProgram
  // reports this field, so a test can change the version a read sees without touching the preset
  // information.
  struct STORED {
    PresetInfoStructure info{};
    std::vector<u8> bytes;
    u32 familyVersion = 0;
  };

  // The library lock: a held flag, so that any thread may release it.
  bool Grab() override {
    std::unique_lock lock(mLockState);
    // Waits up to 12 seconds for the flag to clear, and the predicate form rides out spurious
    // wakeups. On a timeout the answer is false and the flag stays with its holder.
    if (!mLockFree.wait_for(lock, std::chrono::milliseconds(12000), [&] { return !mHeld; }))
      return false;
    mHeld = true;
    return true;
  }
  bool TryGrab() override {
    std::lock_guard lock(mLockState);
    if (mHeld) return false;
    mHeld = true;
    return true;
  }
  void Release() override {
    {
      std::lock_guard lock(mLockState);
      mHeld = false;
    }
    // Notifying after the mutex is dropped lets woken waiters take it at once. notify_all is used
    // because any number of Grab calls may be waiting.
    mLockFree.notify_all();
  }

  bool GetPresetInfo(u32 bank, u32 program, u32, u32, PresetInfoStructure* info) override {
    std::lock_guard lock(mData);
    auto found = mPrograms.find({bank, program});
    if (found == mPrograms.end()) return false;
    *info = found->second.info;
    // An entry whose info.valid is zero still has its info copied out, but it answers false like
    // an absent one.
    return info->valid != 0;
  }
  void PrepareProgramBuffer(cCorvathFileStruct* image) override { image->Init(); }
  ERRVAL WriteProgram(u32 bank, u32 program, u32, u32 family, u32 id, u32 version,
                      const char*, const char*, cCorvathFileStruct* image, u8, u32, u32) override {
    std::lock_guard lock(mData);
    // operator[] creates the entry on the first write. A later write to the same bank and program
    // overwrites the bytes and these info fields and keeps the rest of the info.
    STORED& stored = mPrograms[{bank, program}];
    stored.info.valid = 1;
    stored.info.info.algorithmFamily = family;
    stored.info.info.algorithmId = id;
    stored.info.info.familyVersion = version;
    stored.familyVersion = version;
    stored.bytes.assign(image->GetData(), image->GetData() + image->GetSize());
    return ERRVAL_OK;
  }
  ERRVAL ReadProgram(u32 bank, u32 program, u32, cCorvathFileStruct* image, u32) override {
    std::lock_guard lock(mData);
    auto found = mPrograms.find({bank, program});
    if (found == mPrograms.end()) return ERRVAL_NOT_FOUND;
    // The file version is always STORED_FILE_VERSION, while the family version follows the entry.
    // Setting only STORED::familyVersion therefore makes a read look like an older program.
    image->SetFamilyVersion(found->second.familyVersion);
    image->SetFileVersion(STORED_FILE_VERSION);
    return Fill(found->second.bytes, image);
  }
  ERRVAL WriteTempProgram(const char* prefix, u32 unit, u32 partition,
                          cCorvathFileStruct* image) override {
    std::lock_guard lock(mData);
    ++mTempAttempts;
    // The attempt is counted before the failure check. So TempWriteAttempts minus TempWrites gives
    // the number of writes refused while failTempWrites was nonzero.
    if (failTempWrites.load() != 0) return ERRVAL_FILE_WRITE;
    mTemp[{prefix, unit, partition}].assign(image->GetData(), image->GetData() + image->GetSize());
    ++mTempWrites[prefix];
    return ERRVAL_OK;
  }
  ERRVAL ReadTempProgram(const char* prefix, u32 unit, u32 partition,
                         cCorvathFileStruct* image) override {
    std::lock_guard lock(mData);
    auto found = mTemp.find({prefix, unit, partition});
    return found == mTemp.end() ? ERRVAL_NOT_FOUND : Fill(found->second, image);
  }

  void Store(u32 bank, u32 program, const STORED& stored) {
    std::lock_guard lock(mData);
    mPrograms[{bank, program}] = stored;
  }
  STORED Stored(u32 bank, u32 program) {
    std::lock_guard lock(mData);
    // operator[] inserts an empty STORED for a missing key. After that, ReadProgram finds this
    // entry with no bytes instead of answering ERRVAL_NOT_FOUND.
    return mPrograms[{bank, program}];
  }
  u32 TempWrites(const std::string& prefix) {
    std::lock_guard lock(mData);
    // An unseen prefix answers 0 and is added to the counts.
    return mTempWrites[prefix];
  }
  u32 TempWriteAttempts() {
    std::lock_guard lock(mData);
    return mTempAttempts;
  }
  bool HasTemp(const std::string& prefix, u32 unit, u32 partition) {
    std::lock_guard lock(mData);
    return mTemp.count({prefix, unit, partition}) != 0;
  }

  std::atomic<u8> failTempWrites{0};
  // A file version whose parameter images are the 4-byte ones.
  static constexpr u32 STORED_FILE_VERSION = 20;

 private:
  static ERRVAL Fill(const std::vector<u8>& bytes, cCorvathFileStruct* image) {
    image->Init();
    ERRVAL err = image->Write(bytes.data(), static_cast<u32>(bytes.size()));
    // A failed write returns its own error and skips the rewind. Otherwise the position goes back
    // to 0 so the caller reads from the first byte.
    return err != ERRVAL_OK ? err : image->SetPosition(0);
  }

  std::mutex mLockState;
  std::condition_variable mLockFree;
  bool mHeld = false;
  std::mutex mData;
  std::map<std::pair<u32, u32>, STORED> mPrograms;
  std::map<std::tuple<std::string, u32, u32>, std::vector<u8>> mTemp;
  std::map<std::string, u32> mTempWrites;
  u32 mTempAttempts = 0;
};
