// The floppy thread's jobs on the floppy banks, and the requests that queue them.
#include "DRAV/Presets/tests/PresetTestSupport.h"
#include "platform/os/FloppyFormat.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

// Shared with the format runner installed through OsSetFormatRunner; a null phrase makes
// PhraseRunner fail.
const char* gPhrase = nullptr;
// BlockingRunner waits on this, and the test releases it to let the format end.
std::shared_future<void> gFormatRelease;
// Set by the test before the format starts, so BlockingRunner can signal that the format is under
// way.
std::promise<void>* gFormatEntered = nullptr;

// The format program as the test wants it: it writes one phrase into the result file.
bool PhraseRunner(const std::vector<std::string>& arguments) {
  // Returning false stands for a format program that does not run, which
  // TheFormatReportGivesTheResult expects to end as ERRVAL_FILESYSTEM.
  if (gPhrase == nullptr) return false;
  // arguments[3] is used as the result file; the fixed first line comes before the phrase, so the
  // phrase is read from the second line.
  void* file = OsOpenFile(arguments[3], OsFileAccess::Write, OsFileShare::None,
                          OsFileDisposition::CreateAlways);
  const std::string text = std::string("Checking existing disk format.\r\n") + gPhrase + "\r\n";
  OsWriteFile(file, text.data(), static_cast<u32>(text.size()), nullptr);
  OsCloseHandle(file);
  return true;
}

// A format that runs until the test lets it end.
bool BlockingRunner(const std::vector<std::string>& arguments) {
  // Tells the test the format has begun, then blocks the floppy thread until release, holding the
  // job under way.
  gFormatEntered->set_value();
  gFormatRelease.wait();
  return PhraseRunner(arguments);
}

// Records each session step and answers what the test sets (an abort 45), after one
// progress report; a step answered 46 waits for the next disk, and so does a restore start
// answered with one of the retry answers for a retry.
class cRecordingSessionJobs final : public iFloppySessionJobs {
 public:
  // Read by the library to learn which continue, if any, the jobs are waiting for.
  FLOPPY_SESSION_WAIT Waiting() const override { return waiting.load(); }
  ERRVAL StartBackup(u32 bank, u32 session, iFloppyProgress& progress) override {
    return Step("backup " + std::to_string(bank) + " " + std::to_string(session), SESSION_BACKUP_WAITS, progress);
  }
  ERRVAL ContinueBackup(bool nextDisk, iFloppyProgress& progress) override {
    if (!nextDisk) return Step("backup abort", SESSION_WAITS_FOR_NOTHING, progress);
    return Step("backup next", SESSION_BACKUP_WAITS, progress);
  }
  ERRVAL StartRestore(u32 bank, u32 session, iFloppyProgress& progress) override {
    const ERRVAL result =
        Step("restore " + std::to_string(bank) + " " + std::to_string(session), SESSION_RESTORE_WAITS, progress);
    // A restore start answered ERRVAL_NO_FLOPPY has had its wait cleared by Step; this sets the
    // retry wait in its place.
    if (result == ERRVAL_NO_FLOPPY) waiting = SESSION_RESTORE_START_RETRY;
    return result;
  }
  ERRVAL ContinueRestore(bool nextDisk, iFloppyProgress& progress) override {
    if (!nextDisk) return Step("restore abort", SESSION_WAITS_FOR_NOTHING, progress);
    return Step("restore next", SESSION_RESTORE_WAITS, progress);
  }
  std::vector<std::string> steps;
  // Starts at ERRVAL_NEXT_FLOPPY, so a step waits for the next disk until the test sets another
  // answer, such as 0 to end the job.
  std::atomic<ERRVAL> answer{ERRVAL_NEXT_FLOPPY};

 private:
  // Each step records itself and reports progress 50 once. A step given SESSION_WAITS_FOR_NOTHING
  // is an abort: it waits for nothing and returns ERRVAL_RESTORE_ABORTED, for a backup too. Any
  // other step waits for onNextDisk only while the answer is ERRVAL_NEXT_FLOPPY; with answer 0 it
  // waits for nothing and returns 0.
  ERRVAL Step(const std::string& step, FLOPPY_SESSION_WAIT onNextDisk, iFloppyProgress& progress) {
    steps.push_back(step);
    progress.Progress(50);
    const bool abort = onNextDisk == SESSION_WAITS_FOR_NOTHING;
    waiting = !abort && answer == ERRVAL_NEXT_FLOPPY ? onNextDisk : SESSION_WAITS_FOR_NOTHING;
    return abort ? ERRVAL_RESTORE_ABORTED : answer.load();
  }
  // Atomic because the floppy thread writes it in Step while the library reads it through Waiting.
  std::atomic<FLOPPY_SESSION_WAIT> waiting{SESSION_WAITS_FOR_NOTHING};
};

class FloppyJobTest : public PresetLibraryTest {
 protected:
  // Clears the runner and the phrase before the base teardown, so a later test sees the default
  // format and PhraseRunner fails unless a phrase is set again.
  void TearDown() override {
    OsSetFormatRunner(nullptr);
    gPhrase = nullptr;
    PresetLibraryTest::TearDown();
  }
  // Waits until the owner has heard the call (false after 20 s).
  bool Heard(const std::string& call) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
      const std::vector<std::string> calls = mOwner.Calls();
      if (std::find(calls.begin(), calls.end(), call) != calls.end()) return true;
      std::this_thread::yield();
    }
    return false;
  }
  // The calls of the session steps (notifications 11 and 20 to 22).
  std::vector<std::string> SessionCalls() {
    std::vector<std::string> session;
    for (const std::string& call : mOwner.Calls()) {
      // rfind with position 0 is a prefix test, so calls starting with "notice 2" or "bank " are
      // kept in their order.
      if (call.rfind("notice 2", 0) == 0 || call.rfind("bank ", 0) == 0) session.push_back(call);
    }
    return session;
  }
  // Waits until at least count session calls have arrived, giving false after 20 s.
  bool WaitForCalls(size_t count) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (SessionCalls().size() < count) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::yield();
    }
    return true;
  }
  size_t Count(const std::string& call) {
    const std::vector<std::string> calls = mOwner.Calls();
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
  }
  cRecordingSessionJobs mSessionJobs;

  std::string FloppyBank(u32 index) const {
    char name[16];
    // 16 characters hold "/X" plus a three-digit index and ".bnk"; index 3 gives "/X003.bnk" under
    // the user presets folder.
    std::snprintf(name, sizeof name, "/X%03u.bnk", index);
    return UserPresets() + name;
  }
  std::string DiskBank(u32 index) const {
    char name[16];
    std::snprintf(name, sizeof name, "A/%03u.bnk", index);
    return Host(name);
  }
};

TEST_F(FloppyJobTest, TheFormatReportGivesTheResult) {
  ASSERT_EQ(Start(), 0);
  OsSetFormatRunner(PhraseRunner);
  const std::pair<const char*, ERRVAL> phrases[] = {
      {"Volume Serial Number is 1234-ABCD", 0},
      {"Cannot open volume for direct access.", ERRVAL_NO_FLOPPY},
      {"This media is write protected.", ERRVAL_FLOPPY_WRITE_PROTECTED},
      {"Invalid media or Track 0 bad - disk unusable.", ERRVAL_FLOPPY_CORRUPTED},
      {"Error in IOCTL call.", ERRVAL_FLOPPY_CORRUPTED},
      {"Format terminated.", ERRVAL_FILESYSTEM},
  };
  for (const auto& [phrase, expected] : phrases) {
    SCOPED_TRACE(phrase);
    gPhrase = phrase;
    ASSERT_EQ(mLibrary->RequestFloppyFormat(), 0);
    ASSERT_TRUE(Heard("notice 16 " + std::to_string(expected)));
    // Clearing between phrases keeps a result heard earlier from satisfying the next Heard.
    mOwner.ClearCalls();
  }
  gPhrase = nullptr;
  ASSERT_EQ(mLibrary->RequestFloppyFormat(), 0);
  EXPECT_TRUE(Heard("notice 16 " + std::to_string(ERRVAL_FILESYSTEM))) << "a format that does not run";
  // Calls were cleared after each phrase, so only the last request's start notice remains, and it
  // appears once.
  EXPECT_EQ(Count("notice 16 " + std::to_string(ERRVAL_FLOPPY_FORMATTING)), 1u);
}

TEST_F(FloppyJobTest, TheDefaultFormatEmptiesTheDiskUnlessItIsWriteProtected) {
  ASSERT_EQ(Start(), 0);
  WriteBytes(DiskBank(3) + "/Bank.inf", {1});
  // No runner is set, so the default format runs; it must refuse a write-protected disk and leave
  // its files.
  OsSetMediaState('A', OsMediaState::WriteProtected);
  ASSERT_EQ(mLibrary->RequestFloppyFormat(), 0);
  ASSERT_TRUE(Heard("notice 16 " + std::to_string(ERRVAL_FLOPPY_WRITE_PROTECTED)));
  EXPECT_TRUE(Exists(DiskBank(3) + "/Bank.inf"));
  OsSetMediaState('A', OsMediaState::Ready);
  ASSERT_EQ(mLibrary->RequestFloppyFormat(), 0);
  ASSERT_TRUE(Heard("notice 16 0"));
  EXPECT_FALSE(Exists(DiskBank(3)));
}

TEST_F(FloppyJobTest, FloppyBanksGoToTheDiskAndComeBackPastStrayFiles) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(Store(8192, 0, "Hall", 1), 0);
  ASSERT_EQ(Store(8195, 9, "Plate", 2), 0);
  ASSERT_EQ(mLibrary->NameBank(8195, "Live room", 0), 0);
  WriteBytes(FloppyBank(1) + "/Doomed.pre", {9});
  WriteBytes(DiskBank(3) + "/Doomed.pre", {9});
  // A slot the flush has no program for; the flush must remove it from the disk.
  WriteBytes(DiskBank(3) + "/004.pre", {9});  // an old program the flush replaces
  ASSERT_EQ(mLibrary->RequestFloppyFlush(), 0);
  ASSERT_TRUE(Heard("notice 17 0"));
  EXPECT_EQ(Count("notice 17 " + std::to_string(ERRVAL_FLOPPY_SENDING)), 1u);
  for (u32 bank = 0; bank < 10; ++bank) EXPECT_EQ(Count("notice 19 " + std::to_string(bank)), 1u);
  EXPECT_EQ(ReadBytes(DiskBank(0) + "/000.pre"), ReadBytes(FloppyBank(0) + "/000.pre"));
  EXPECT_EQ(ReadBytes(DiskBank(3) + "/009.pre"), ReadBytes(FloppyBank(3) + "/009.pre"));
  EXPECT_FALSE(Exists(DiskBank(3) + "/004.pre"));
  // The stray local file in X001 is not carried to the disk.
  EXPECT_FALSE(Exists(DiskBank(1) + "/Doomed.pre"));

  const std::vector<u8> hall = ReadBytes(FloppyBank(0) + "/000.pre");
  // After the flush, the local floppy banks are changed so that the load must restore them from
  // the disk.
  ASSERT_EQ(mLibrary->ClearBank(8192, 0), 0);
  ASSERT_EQ(Store(8193, 2, "Gone", 3), 0);
  WriteBytes(FloppyBank(1) + "/Doomed.pre", {9});
  mOwner.ClearCalls();
  ASSERT_EQ(mLibrary->RequestFloppyLoad(), 0);
  ASSERT_TRUE(Heard("notice 18 0"));
  for (u32 bank = 8192; bank < 8202; ++bank) EXPECT_EQ(Count("bank " + std::to_string(bank)), 1u);
  EXPECT_EQ(ReadBytes(FloppyBank(0) + "/000.pre"), hall);
  // The program stored after the flush is gone, because the disk's bank 1 has no program 2.
  EXPECT_FALSE(Exists(FloppyBank(1) + "/002.pre"));
  EXPECT_TRUE(Exists(FloppyBank(1) + "/Doomed.pre")) << "files the banks do not own stay";
  PresetInfoStructure info;
  // Program 9 and the name of bank 8195 come back from the disk, through the program file and
  // Bank.inf.
  ASSERT_TRUE(mLibrary->GetPresetInfo(8195, 9, 0, 0, &info));
  EXPECT_EQ(std::string(info.info.name), "Plate");
  BankDataStructure data;
  ASSERT_EQ(mLibrary->GetBankData(8195, &data, 0, 0), 0);
  EXPECT_EQ(std::string(data.name), "Live room");
}

TEST_F(FloppyJobTest, AnEmptyDiskLoadsNothingAndGivesTheFloppyBack) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(Store(8192, 0, "Hall", 1), 0);
  const std::vector<u8> hall = ReadBytes(FloppyBank(0) + "/000.pre");
  // No flush ran in this test, so the disk holds no banks; the load fails and must leave the local
  // program as it was.
  ASSERT_EQ(mLibrary->RequestFloppyLoad(), 0);
  ASSERT_TRUE(Heard("notice 18 " + std::to_string(ERRVAL_FLOPPY_LOAD)));
  EXPECT_EQ(Count("bank 8192"), 0u);
  EXPECT_EQ(ReadBytes(FloppyBank(0) + "/000.pre"), hall);
  mOwner.ClearCalls();
  OsSetMediaState('A', OsMediaState::Empty);
  // Accepted only if the failed load gave the floppy back; an empty drive then fails the same way.
  ASSERT_EQ(mLibrary->RequestFloppyLoad(), 0) << "the floppy lock came back";
  EXPECT_TRUE(Heard("notice 18 " + std::to_string(ERRVAL_FLOPPY_LOAD)));
  OsSetMediaState('A', OsMediaState::Ready);
}

// Every request waits for the floppy, the continues too: none is queued behind a job under
// way, whose end would then give the floppy back while the next job runs.
TEST_F(FloppyJobTest, AJobUnderWayRefusesEveryOtherRequest) {
  ASSERT_EQ(Start(), 0);
  std::promise<void> entered, release;
  gFormatEntered = &entered;
  gFormatRelease = release.get_future().share();
  gPhrase = "Volume Serial Number is 0000-0001";
  OsSetFormatRunner(BlockingRunner);
  ASSERT_EQ(mLibrary->RequestFloppyFormat(), 0);
  entered.get_future().wait();
  // The format still holds the floppy, so even the continues time out instead of queueing behind
  // it.
  EXPECT_EQ(mLibrary->RequestFloppyFlush(), ERRVAL_TIMED_OUT);
  EXPECT_EQ(mLibrary->RequestBackupContinue(true), ERRVAL_TIMED_OUT);
  EXPECT_EQ(mLibrary->RequestRestoreContinue(true), ERRVAL_TIMED_OUT);
  release.set_value();
  ASSERT_TRUE(Heard("notice 16 0"));
  // Bank 10 of a backup and session 10 of a restore are refused as not found once the floppy is
  // free again.
  EXPECT_EQ(mLibrary->RequestSessionBackup(10, 0), ERRVAL_NOT_FOUND);
  EXPECT_EQ(mLibrary->RequestSessionRestore(0, 10), ERRVAL_NOT_FOUND);
}

TEST_F(FloppyJobTest, SessionStepsRunOnTheFloppyThreadAndReportTheirResults) {
  mLibrary = std::make_unique<cPresetLibrary>();
  // The jobs must be set before Startup, so the floppy thread runs the recording jobs.
  mLibrary->SetSessionJobs(&mSessionJobs);
  ASSERT_EQ(mLibrary->Startup("F:", "D:", &mOwner), 0);
  ASSERT_EQ(mLibrary->RequestSessionBackup(3, 4), 0);
  // Start notice, progress, then notice 20 with 46: the backup waits for the next disk.
  ASSERT_TRUE(WaitForCalls(3));
  ASSERT_EQ(mLibrary->RequestBackupContinue(false), 0);
  ASSERT_TRUE(WaitForCalls(5));
  ASSERT_EQ(mLibrary->RequestSessionRestore(6, 7), 0);
  ASSERT_TRUE(WaitForCalls(9));
  // Answer 0 makes the next step end the job instead of waiting again.
  mSessionJobs.answer = 0;
  ASSERT_EQ(mLibrary->RequestRestoreContinue(true), 0);
  ASSERT_TRUE(WaitForCalls(12));
  // Each restore step reports progress and then bank 6 with automation before its result.
  const std::vector<std::string> expected = {
      "notice 20 " + std::to_string(ERRVAL_BACKUP_STARTED), "notice 22 50", "notice 20 46",
      "notice 22 50", "notice 20 45",
      "notice 21 " + std::to_string(ERRVAL_RESTORE_STARTED), "notice 22 50", "bank 6 automation", "notice 21 46",
      "notice 22 50", "bank 6 automation", "notice 21 0"};
  EXPECT_EQ(SessionCalls(), expected);
  EXPECT_EQ(mSessionJobs.steps,
            (std::vector<std::string>{"backup 3 4", "backup abort", "restore 6 7", "restore next"}));
}

// A backup that waits for its requester's answer keeps the floppy: every other start is
// refused as busy, a continue of anyone else (or of the other kind) is refused as not
// waited for and queues nothing; its requester's continue goes on. A restore start that
// may be tried again holds nothing: another's start ends it, and its requester's record
// with it. The system database holds each requester's last notice with the job's state.
TEST_F(FloppyJobTest, AWaitingSessionJobHoldsTheFloppyForItsRequesterOnly) {
  constexpr u32 kOwner = 7, kOther = 8;
  mLibrary = std::make_unique<cPresetLibrary>();
  mLibrary->SetSessionJobs(&mSessionJobs);
  ASSERT_EQ(mLibrary->Startup("F:", "D:", &mOwner), 0);
  ASSERT_EQ(mLibrary->RequestSessionBackup(0, 1, kOwner), 0);
  // With the default answer, the backup start waits for the next disk, and the owner hears it for
  // requester 7.
  ASSERT_TRUE(Heard("notice 20 46 for 7"));
  FLOPPY_JOB_RECORD job = mOwner.Job(kOwner);
  EXPECT_EQ(job.notice, RESPONSE_BACKUP_STATE);
  EXPECT_EQ(job.value, static_cast<u32>(ERRVAL_NEXT_FLOPPY));
  EXPECT_EQ(job.state, FLOPPY_JOB_WAITING);

  const struct {
    const char* request;
    std::function<ERRVAL()> send;
    ERRVAL told;
  } refused[] = {
      {"another's backup", [&] { return mLibrary->RequestSessionBackup(0, 2, kOther); }, ERRVAL_TIMED_OUT},
      {"another's restore", [&] { return mLibrary->RequestSessionRestore(0, 2, kOther); }, ERRVAL_TIMED_OUT},
      {"its own new backup", [&] { return mLibrary->RequestSessionBackup(0, 2, kOwner); }, ERRVAL_TIMED_OUT},
      {"another's next disk", [&] { return mLibrary->RequestBackupContinue(true, kOther); }, ERRVAL_NOT_FOUND},
      {"another's abort", [&] { return mLibrary->RequestBackupContinue(false, kOther); }, ERRVAL_NOT_FOUND},
      {"a restore's next disk", [&] { return mLibrary->RequestRestoreContinue(true, kOwner); }, ERRVAL_NOT_FOUND},
  };
  for (const auto& request : refused) {
    SCOPED_TRACE(request.request);
    EXPECT_EQ(request.send(), request.told);
  }
  // Each refusal gave the floppy back.
  mSessionJobs.answer = 0;
  // The owner's own continue still runs; answer 0 ends the backup.
  ASSERT_EQ(mLibrary->RequestBackupContinue(true, kOwner), 0);
  ASSERT_TRUE(Heard("notice 20 0 for 7"));
  EXPECT_EQ(mSessionJobs.steps, (std::vector<std::string>{"backup 0 1", "backup next"}));
  EXPECT_EQ(mOwner.Job(kOwner).state, FLOPPY_JOB_ENDED);

  // The restore start now answers no floppy, and the jobs leave a retry wait.
  mSessionJobs.answer = ERRVAL_NO_FLOPPY;
  ASSERT_EQ(mLibrary->RequestSessionRestore(0, 3, kOwner), 0);
  ASSERT_TRUE(Heard("notice 21 26 for 7"));
  EXPECT_EQ(mOwner.Job(kOwner).state, FLOPPY_JOB_WAITING);
  mSessionJobs.answer = 0;
  // Another requester's start is accepted, because a retry wait holds no floppy.
  ASSERT_EQ(mLibrary->RequestSessionBackup(0, 4, kOther), 0);
  ASSERT_TRUE(Heard("notice 20 0 for 8"));
  EXPECT_EQ(mOwner.Job(kOwner).state, FLOPPY_JOB_NONE) << "the retry was ended by another's start";
  // The owner's record was cleared, so there is nothing left for its continue.
  EXPECT_EQ(mLibrary->RequestRestoreContinue(true, kOwner), ERRVAL_NOT_FOUND);
}

}  // namespace
