// The Registers page's FLOPPY menu on a started core when the disk is not there, is taken out
// midway or another disk goes in midway: each job is told with its error on the remote and
// loses nothing, neither in the local floppy banks nor on a disk. The drive's folder is the
// disk in A: (moved away: taken out; another folder in its place: another disk). "Midway"
// is a bank's progress notice: the floppy thread sends it before it touches the bank, and a
// user interface of the test's own moves the disk while the thread waits in that notice.
#include "remote/pages/tests/RegisterModeCoreFixture.h"

#include "DRAV/Presets/PresetFiles.h"
#include "remote/ui/FloppyAnswers.h"

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace {

using FOLDER_FILES = std::map<std::string, std::string>;

// Every file of a folder with its bytes (none for a missing folder). Compared whole with
// EXPECT_TRUE: a difference is told by the check's message, not by every byte.
FOLDER_FILES FilesOf(const std::string& folder) {
  FOLDER_FILES files;
  if (!std::filesystem::is_directory(folder)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

std::string Numbered(const char* format, u32 bank) {
  char name[16];
  std::snprintf(name, sizeof name, format, bank);
  return name;
}

// A user interface beside the remote: it writes the floppy banks to the disk for the test
// and, at a bank's progress notice of any floppy job, acts on the drive once.
class cFloppyHand final : public cDRAVuserInterface {
 public:
  explicit cFloppyHand(iDRAVcommandInterface* core) : cDRAVuserInterface(core) {}
  ~cFloppyHand() override { DisconnectFromCommandProcessor(); }
  ERRVAL Stdout(const char*) override { return 0; }
  int LocalPrintf(const char*, ...) override { return 0; }

  void AtBank(u32 bank, std::function<void()> act) {
    std::lock_guard<std::mutex> guard(mLock);
    mBank = bank;
    mAct = std::move(act);
    mActed = false;
  }
  bool Acted() {
    std::lock_guard<std::mutex> guard(mLock);
    return mActed;
  }
  void SignalFloppyBankProgress(u32 bank, bool) override {
    std::function<void()> act;
    {
      std::lock_guard<std::mutex> guard(mLock);
      if (bank != mBank || !mAct) return;
      act.swap(mAct);
    }
    act();
    std::lock_guard<std::mutex> guard(mLock);
    mActed = true;
  }
  // The floppy banks written to the disk by this user interface: the flush's result.
  ERRVAL Flush() {
    {
      std::lock_guard<std::mutex> guard(mLock);
      mFlushed = false;
    }
    const ERRVAL queued = FlushFloppy();
    if (queued != 0) return queued;
    std::unique_lock<std::mutex> guard(mLock);
    if (!mChanged.wait_for(guard, std::chrono::seconds(20), [&] { return mFlushed; })) return ERRVAL_TIMED_OUT;
    return mFlushResult;
  }
  void SignalFloppyFlush(u32 result, bool own) override {
    if (!own || result == ERRVAL_FLOPPY_SENDING) return;
    std::lock_guard<std::mutex> guard(mLock);
    mFlushResult = static_cast<ERRVAL>(result);
    mFlushed = true;
    mChanged.notify_all();
  }

 private:
  std::mutex mLock;
  std::condition_variable mChanged;
  u32 mBank = FLOPPY_BANKS;
  std::function<void()> mAct;
  bool mActed = false;
  bool mFlushed = false;
  ERRVAL mFlushResult = 0;
};

class RegisterFloppyCoreTest : public RegisterModeCoreTest {
 protected:
  static constexpr u8 kLoadItem = 1;
  static constexpr u8 kStoreItem = 2;
  static constexpr u8 kFormatItem = 3;
  static constexpr const char* kLastItem = "4 - Clear Floppy Banks";

  void TearDown() override {
    hand.reset();
    RegisterModeCoreTest::TearDown();
  }

  std::string Drive() const { return mRoot + "/A"; }
  std::string LocalBank(u32 bank) const {
    return mRoot + "/F/Orvex/DriveD/UserPresets/" + Numbered("X%03u.bnk", bank);
  }
  static std::string DiskBank(const std::string& drive, u32 bank) { return drive + "/" + Numbered("%03u.bnk", bank); }
  std::vector<FOLDER_FILES> LocalBanks() const {
    std::vector<FOLDER_FILES> banks;
    for (u32 bank = 0; bank < FLOPPY_BANKS; ++bank) banks.push_back(FilesOf(LocalBank(bank)));
    return banks;
  }
  std::vector<FOLDER_FILES> DiskBanks(const std::string& drive) const {
    std::vector<FOLDER_FILES> banks;
    for (u32 bank = 0; bank < FLOPPY_BANKS; ++bank) banks.push_back(FilesOf(DiskBank(drive, bank)));
    return banks;
  }
  // Every file of a disk, by its path on the disk.
  static FOLDER_FILES WholeDisk(const std::string& drive) {
    FOLDER_FILES files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(drive)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files[std::filesystem::relative(entry.path(), drive).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }

  // Each of the ten floppy banks holds a program of the machine under a name of its own
  // (prefix and bank) in slot (bank mod 10) and the bank's name, stored by the core.
  void FillFloppyBanks(const std::string& prefix) {
    for (u32 bank = 0; bank < FLOPPY_BANKS; ++bank) {
      const u32 number = FIRST_FLOPPY_BANK + bank;
      const std::string name = prefix + " " + std::to_string(bank);
      ASSERT_EQ(0, ui->SaveProgram(0, 0, number, bank % PROGRAMS_PER_BANK, name.c_str(), "", REGISTER_USER, true))
          << ReadLog();
      ASSERT_EQ(0, ui->NameBank(number, name.c_str(), REGISTER_USER)) << ReadLog();
    }
  }
  // The machine runs with a register, the remote shows Register mode; a disk in A: holds the
  // ten floppy banks "Disk N", written by the core, and the local floppy banks then hold the
  // user's own "Mine N".
  void StartWithDiskAndOwnBanks() {
    ASSERT_TRUE(std::filesystem::create_directories(Drive()));
    ASSERT_NO_FATAL_FAILURE(StartWithRegister());
    hand = std::make_unique<cFloppyHand>(mDrav);
    ASSERT_EQ(0, hand->Startup());
    ASSERT_TRUE(hand->ConnectToCommandProcessor());
    ASSERT_NO_FATAL_FAILURE(FillFloppyBanks("Disk"));
    ASSERT_EQ(0, hand->Flush()) << ReadLog();
    ASSERT_NO_FATAL_FAILURE(FillFloppyBanks("Mine"));
    ASSERT_TRUE(Settles([] { return true; }));
  }

  // A FLOPPY item answered YES; the box it ends with, once the remote shows one of the
  // answers given (its text, "" when none came).
  std::string RunFloppyItem(u8 item, const std::vector<const FLOPPY_ANSWER*>& ends) {
    const std::string question = item == kLoadItem    ? "WARNING: Operation Will Overwrite Floppy Register Banks!\nWould you like to continue?"
                                 : item == kStoreItem ? "WARNING: Operation Will Overwrite all Data on Floppy!\nWould you like to continue?"
                                                      : "WARNING: Operation Will Erase all Data on Floppy!\nWould you like to continue?";
    if (!Choose(kFloppyColumn, kLastItem, item, question)) return "";
    if (!Press(KEY_SOFT_FIRST + kYesColumn)) return "";
    std::string shown;
    Eventually([&] {
      for (const FLOPPY_ANSWER* end : ends) {
        if (Shown(OBJECT_MESSAGE_BOX) && BoxText() == end->box) shown = end->box;
      }
      return !shown.empty();
    });
    return shown;
  }
  // OK on the box that ends a floppy job.
  bool Dismiss() {
    return Press(KEY_SOFT_FIRST + kYesColumn) && Settles([&] { return !Shown(OBJECT_MESSAGE_BOX); });
  }

  static const FLOPPY_ANSWER* Answer(ASYNC_MSG_TYPE signal, ERRVAL result) {
    const FLOPPY_ANSWER* answer = FindFloppyAnswer(signal, result);
    EXPECT_NE(answer, nullptr);
    return answer;
  }

  std::unique_ptr<cFloppyHand> hand;
};

// The ways a disk leaves the drive midway: taken out, or taken out and another disk put in
// (one whose banks are all named "Other").
struct DISK_SWAP {
  const char* how;
  bool another;
};
constexpr DISK_SWAP kSwaps[] = {{"taken out", false}, {"another disk put in", true}};

// A load whose disk goes midway ends "ERROR: Loading Floppy!": the banks before it hold the
// disk's banks, the bank under way and every later one what the user had, byte for byte;
// the disk (or the other one) is as it was. With the disk back, the load completes.
TEST_F(RegisterFloppyCoreTest, ALoadWhoseDiskTakenOutMidLoadEndsWithItsErrorAndKeepsTheBanksNotLoaded) {
  ASSERT_NO_FATAL_FAILURE(StartWithDiskAndOwnBanks());
  const std::vector<FOLDER_FILES> disk = DiskBanks(Drive());
  const std::vector<FOLDER_FILES> own = LocalBanks();
  ASSERT_TRUE(disk[0] != own[0]);
  const FLOPPY_ANSWER* failed = Answer(ASYNC_FLOPPY_LOAD, ERRVAL_FLOPPY_LOAD);
  const FLOPPY_ANSWER* complete = Answer(ASYNC_FLOPPY_LOAD, ERRVAL_OK);
  constexpr u32 kMidway = 3;
  const std::string away = mRoot + "/disk-out";
  const std::string other = mRoot + "/other-disk";
  for (const DISK_SWAP& swap : kSwaps) {
    SCOPED_TRACE(swap.how);
    ASSERT_TRUE(std::filesystem::create_directories(other));
    for (u32 bank = 0; bank < FLOPPY_BANKS; ++bank) {
      ASSERT_TRUE(std::filesystem::create_directories(DiskBank(other, bank)));
      std::filesystem::copy_file(DiskBank(Drive(), bank) + "/Bank.inf", DiskBank(other, bank) + "/Bank.inf");
    }
    const FOLDER_FILES otherDisk = WholeDisk(other);
    hand->AtBank(kMidway, [&] {
      std::filesystem::rename(Drive(), away);
      if (swap.another) std::filesystem::rename(other, Drive());
    });
    ASSERT_EQ(failed->box, RunFloppyItem(kLoadItem, {failed, complete})) << ReadLog();
    EXPECT_TRUE(hand->Acted());
    EXPECT_EQ(failed->status, Status());
    const std::vector<FOLDER_FILES> local = LocalBanks();
    for (u32 bank = 0; bank < FLOPPY_BANKS; ++bank) {
      SCOPED_TRACE(bank);
      EXPECT_TRUE(local[bank] == (bank < kMidway ? disk[bank] : own[bank])) << (bank < kMidway ? "loaded" : "kept");
    }
    // What the lists show of the banks: the names the core gives them.
    for (u32 bank = 0; bank < FLOPPY_BANKS; ++bank) {
      BankDataStructure data{};
      ASSERT_EQ(0, ui->GetBankData(FIRST_FLOPPY_BANK + bank, &data, PARTITION_TYPE_EIGHT_CHANNEL, REGISTER_USER));
      EXPECT_EQ(std::string(data.name), (bank < kMidway ? "Disk " : "Mine ") + std::to_string(bank));
    }
    EXPECT_TRUE(disk == DiskBanks(away)) << "the disk taken out is as it was";
    if (swap.another) {
      EXPECT_TRUE(otherDisk == WholeDisk(Drive())) << "the other disk is as it was";
      std::filesystem::rename(Drive(), other);
    }
    ASSERT_TRUE(Dismiss());

    // The disk back in: the whole load, and the user's banks again for the next way.
    std::filesystem::rename(away, Drive());
    ASSERT_EQ(complete->box, RunFloppyItem(kLoadItem, {failed, complete})) << ReadLog();
    EXPECT_TRUE(disk == LocalBanks());
    ASSERT_TRUE(Dismiss());
    std::filesystem::remove_all(other);
    ASSERT_NO_FATAL_FAILURE(FillFloppyBanks("Mine"));
    ASSERT_TRUE(own == LocalBanks());
  }
  ExpectCleanEnd();
}

// A store whose disk goes midway ends "ERROR: Writing Floppy!": another disk put in keeps
// every file, and the local floppy banks are as they were.
TEST_F(RegisterFloppyCoreTest, AStoreWhoseDiskIsTakenOutOrChangedMidwayTouchesNoOtherDisk) {
  ASSERT_NO_FATAL_FAILURE(StartWithDiskAndOwnBanks());
  const std::vector<FOLDER_FILES> own = LocalBanks();
  const FLOPPY_ANSWER* failed = Answer(ASYNC_FLOPPY_FLUSH, ERRVAL_FLOPPY_FLUSH);
  const FLOPPY_ANSWER* complete = Answer(ASYNC_FLOPPY_FLUSH, ERRVAL_OK);
  const std::string away = mRoot + "/disk-out";
  const std::string other = mRoot + "/other-disk";
  for (const DISK_SWAP& swap : kSwaps) {
    SCOPED_TRACE(swap.how);
    std::filesystem::copy(Drive(), other, std::filesystem::copy_options::recursive);
    const FOLDER_FILES otherDisk = WholeDisk(other);
    hand->AtBank(3, [&] {
      std::filesystem::rename(Drive(), away);
      if (swap.another) std::filesystem::rename(other, Drive());
    });
    ASSERT_EQ(failed->box, RunFloppyItem(kStoreItem, {failed, complete})) << ReadLog();
    EXPECT_TRUE(hand->Acted());
    EXPECT_TRUE(own == LocalBanks());
    if (swap.another) {
      EXPECT_TRUE(otherDisk == WholeDisk(Drive())) << "the other disk is as it was";
      std::filesystem::rename(Drive(), other);
    }
    EXPECT_FALSE(std::filesystem::exists(Drive())) << "nothing made a disk";
    ASSERT_TRUE(Dismiss());
    std::filesystem::rename(away, Drive());
    std::filesystem::remove_all(other);
  }
  ExpectCleanEnd();
}

// With no disk in A: a format is "No Floppy in Drive!", a store "Writing Floppy!" and a load
// "Loading Floppy!"; none of them makes a disk (the drive's folder) and the local floppy
// banks stay as they were. A disk put in is then formatted.
TEST_F(RegisterFloppyCoreTest, AFormatWithNoDiskIsNoFloppyInDriveAndNoJobMakesADisk) {
  ASSERT_NO_FATAL_FAILURE(StartWithRegister());
  ASSERT_NO_FATAL_FAILURE(FillFloppyBanks("Mine"));
  ASSERT_TRUE(Settles([] { return true; }));
  ASSERT_FALSE(std::filesystem::exists(Drive()));
  const std::vector<FOLDER_FILES> own = LocalBanks();
  const struct {
    u8 item;
    const FLOPPY_ANSWER* failed;
    const FLOPPY_ANSWER* complete;
  } jobs[] = {
      {kFormatItem, Answer(ASYNC_FLOPPY_FORMAT, ERRVAL_NO_FLOPPY), Answer(ASYNC_FLOPPY_FORMAT, ERRVAL_OK)},
      {kStoreItem, Answer(ASYNC_FLOPPY_FLUSH, ERRVAL_FLOPPY_FLUSH), Answer(ASYNC_FLOPPY_FLUSH, ERRVAL_OK)},
      {kLoadItem, Answer(ASYNC_FLOPPY_LOAD, ERRVAL_FLOPPY_LOAD), Answer(ASYNC_FLOPPY_LOAD, ERRVAL_OK)},
  };
  for (const auto& job : jobs) {
    SCOPED_TRACE(job.failed->box);
    ASSERT_EQ(job.failed->box, RunFloppyItem(job.item, {job.failed, job.complete})) << ReadLog();
    EXPECT_EQ(job.failed->status, Status());
    EXPECT_FALSE(std::filesystem::exists(Drive())) << "no job makes a disk";
    EXPECT_TRUE(own == LocalBanks());
    ASSERT_TRUE(Dismiss());
  }
  ASSERT_TRUE(std::filesystem::create_directories(Drive() + "/000.bnk"));
  ASSERT_EQ(jobs[0].complete->box, RunFloppyItem(kFormatItem, {jobs[0].failed, jobs[0].complete})) << ReadLog();
  EXPECT_TRUE(std::filesystem::is_empty(Drive()));
  ASSERT_TRUE(Dismiss());
  ExpectCleanEnd();
}

}  // namespace
