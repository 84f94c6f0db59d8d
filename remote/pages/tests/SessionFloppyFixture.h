#pragma once
// Sessions on the floppy end to end: sessions saved by a second user interface on the core
// (or on a core that ran before), the root's floppy size from its settings, and the session
// library's FLOPPY menu driven from the test peer: the questions answered, the notices
// followed, and the disks changed as a user changes them (the folder of A: is the disk in
// the drive: its Back.arx moved away is a disk taken out, a copy put back a disk put in).
#include "DRAV/System/DRAVExports.h"
#include "platform/enums/Errval.h"
#include "platform/os/DriveFacts.h"
#include "platform/os/Files.h"
#include "platform/os/FloppyFormat.h"
#include "platform/os/Settings.h"
#include "remote/pages/tests/AutomationTabCoreFixture.h"
#include "uisupport/cDRAVuserInterface.h"

#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <regex>

// A user interface that sends the session commands a remote would and waits for their
// completion (notification 30); with killOnProgress its process dies at the first progress
// of a floppy job, as a host killed mid-write.
class cSessionCommander final : public cDRAVuserInterface {
 public:
  explicit cSessionCommander(iDRAVcommandInterface* core, bool killOnProgress = false)
      : cDRAVuserInterface(core), mKillOnProgress(killOnProgress) {}
  ~cSessionCommander() override { DisconnectFromCommandProcessor(); }
  ERRVAL Stdout(const char*) override { return 0; }
  int LocalPrintf(const char*, ...) override { return 0; }

  // Connects, creates a session, saves it into each slot named (the name given per slot)
  // and exits it.
  ERRVAL SaveSessions(const std::vector<std::tuple<u32, u32, const char*>>& slots) {
    if (Startup() != 0 || !ConnectToCommandProcessor()) return ERRVAL_UNDEFINED;
    ERRVAL result = mRun([&] { return CreateSession(); });
    for (const auto& [bank, session, name] : slots) {
      if (result == 0) result = mRun([&] { return SaveSession(bank, session, name, "Floppy test"); });
    }
    if (result == 0) result = mRun([&] { return ExitSession(); });
    return result;
  }
  void SignalAutomationComplete(u32 result) override {
    std::lock_guard<std::mutex> guard(mLock);
    mResult = result;
    mCompleted = true;
    mDone.notify_all();
  }
  void SignalAutomationFloppyProgress(u32, bool) override {
    if (mKillOnProgress) std::raise(SIGKILL);
  }
  // The end of a format this user interface asked for.
  void SignalFloppyFormat(u32 result, bool own) override {
    if (!own || result == ERRVAL_FLOPPY_FORMATTING) return;
    std::lock_guard<std::mutex> guard(mLock);
    mFormatted = true;
    mDone.notify_all();
  }
  bool WaitFormatEnd() {
    std::unique_lock<std::mutex> guard(mLock);
    return mDone.wait_for(guard, std::chrono::seconds(20), [&] { return mFormatted; });
  }

 private:
  // A state-changing command: its queueing result, else the result of its work.
  ERRVAL mRun(const std::function<ERRVAL()>& command) {
    {
      std::lock_guard<std::mutex> guard(mLock);
      mCompleted = false;
    }
    const ERRVAL queued = command();
    if (queued != 0) return queued;
    std::unique_lock<std::mutex> guard(mLock);
    if (!mDone.wait_for(guard, std::chrono::seconds(20), [&] { return mCompleted; })) return ERRVAL_TIMED_OUT;
    return static_cast<ERRVAL>(mResult);
  }

  const bool mKillOnProgress;
  std::mutex mLock;
  std::condition_variable mDone;
  bool mCompleted = false;
  bool mFormatted = false;
  u32 mResult = 0;
};

// A core that ran on the root before the program under test: started, the sessions saved
// into the slots named, shut down, its ring log closed for the programs that follow.
inline void SaveSessionsOnAnEarlierCore(cDRAV* core, const std::vector<std::tuple<u32, u32, const char*>>& slots) {
  ASSERT_EQ(0, core->Startup());
  ASSERT_EQ(0, core->RestorePowerupState());
  {
    cSessionCommander commander(core);
    ASSERT_EQ(0, commander.SaveSessions(slots));
  }
  core->DeleteDRAV();
  CloseCorvathErrorLog();
}

// A format another user interface asked for, held in the format program until the test lets
// it end: the floppy is busy with it meanwhile. It reports a formatted disk and leaves the
// disk in the drive as it was.
class cHeldFormat {
 public:
  cHeldFormat() {
    std::lock_guard<std::mutex> guard(sLock);
    sEntered = sReleased = false;
    OsSetFormatRunner(Run);
  }
  ~cHeldFormat() {
    Release();
    OsSetFormatRunner(nullptr);
  }
  bool WaitEntered() {
    std::unique_lock<std::mutex> guard(sLock);
    return sChanged.wait_for(guard, std::chrono::seconds(20), [] { return sEntered; });
  }
  void Release() {
    std::lock_guard<std::mutex> guard(sLock);
    sReleased = true;
    sChanged.notify_all();
  }

 private:
  static bool Run(const std::vector<std::string>& arguments) {
    {
      std::unique_lock<std::mutex> guard(sLock);
      sEntered = true;
      sChanged.notify_all();
      sChanged.wait(guard, [] { return sReleased; });
    }
    void* file = OsOpenFile(arguments[3], OsFileAccess::Write, OsFileShare::None, OsFileDisposition::CreateAlways);
    const std::string text = "Volume Serial Number is 0000-0001\r\n";
    const bool written = file != nullptr && OsWriteFile(file, text.data(), static_cast<u32>(text.size()), nullptr);
    if (file != nullptr) OsCloseHandle(file);
    return written;
  }
  static inline std::mutex sLock;
  static inline std::condition_variable sChanged;
  static inline bool sEntered = false;
  static inline bool sReleased = false;
};

class SessionFloppyOnCore : public AutomationTabOnCore {
 protected:
  static constexpr u8 kFloppyColumn = 1;  // the library's FLOPPY option
  static constexpr u8 kOkColumn = 3;      // OK and YES
  static constexpr u8 kCancelColumn = 4;  // CANCEL and NO
  static constexpr u16 kBoxText = 1025;
  static constexpr const char* kDiskFull =
      "Current Disk is Full. Please Insert a New Formatted Disk...\nPress OK to continue backup";
  static constexpr const char* kBackupComplete = "Session Backup Complete...\nPress OK to continue";
  static constexpr const char* kDiskCopied =
      "Current Disk has been Copied. Please Insert Next Disk in Sequence...\nPress OK to continue backup";
  static constexpr const char* kRestoreComplete = "Session Restore Complete...\nPress OK to continue";
  static constexpr const char* kRestoreAborted = "Restore Aborted...\nPress OK to continue";
  static constexpr const char* kRestoreQuestion =
      "WARNING: Restore Will Overwrite Selected Session!\nWould you like to continue?";
  static constexpr const char* kRestoreFailed =
      "ERROR: A Fatal Error Has Ocurred During Restore. Restore Aborted..\nPress OK to continue";
  static constexpr const char* kOutOfSequence =
      "Current Disk is Out of Sequence. Please Insert Next Disk in Sequence...\nPress OK to continue backup";
  static constexpr const char* kNoFloppy = "ERROR: No Floppy in Drive!\nPress OK to continue";
  static constexpr const char* kNoBackupData =
      "Disk Does Not Appear to Have Backup Data. Please Insert Next Disk in Sequence...\nPress OK to continue backup";
  static constexpr const char* kBusy = "ERROR: Floppy is Busy!\nPress OK to continue";
  static constexpr const char* kBackupInProgress = "Session Backup in Progress. Please Wait...";
  static constexpr const char* kBackupAborted = "Backup Aborted...\nPress OK to continue";
  static constexpr const char* kBackupFailed =
      "ERROR: A Fatal Error Has Ocurred During Backup. Backup Aborted..\nPress OK to continue";
  static constexpr const char* kNoRoom =
      "ERROR: Not Enough Room on Floppy for the Backup. Backup Aborted..\nPress OK to continue";
  // A disk that cannot hold Config.arx beside the archive's headers: every session this core
  // saves needs several.
  static constexpr u32 kSmallFloppy = 2048;

  void TearDown() override {
    AutomationTabOnCore::TearDown();
    OsSetMediaCapacity('A', 0);
    OsSetMediaState('A', OsMediaState::Ready);
  }

  // The root's floppy holds bytes (the setting a user writes), applied as the programs apply
  // the root's platform settings; an empty disk is in the drive.
  void UseFloppyOf(u32 bytes) {
    ASSERT_TRUE(OsSettingsSetNumber(PLATFORM_SETTINGS_KEY, "CapacityA", bytes));
    OsApplyPlatformSettings();
    std::filesystem::create_directories(Drive());
  }

  // Every notification the bridge was given has been handled, and no box takes the keys.
  // The core tells the remote before any user interface attached after it, so once the
  // second user interface has heard the end of its commands, the bridge holds every
  // notice they caused: a busy notice still queued would come back and take the next key.
  bool Settled() const { return remote.bridge->QueuedNotifications() == 0 && !Shown(OBJECT_MESSAGE_BOX); }

  // Sessions saved on the started core by a second user interface while the remote shows
  // the library; the remote has handled every notice they caused when this returns.
  void SaveSessions(const std::vector<std::tuple<u32, u32, const char*>>& slots) {
    cSessionCommander commander(mCore);
    ASSERT_EQ(0, commander.SaveSessions(slots)) << ReadLog();
    // The session's exit takes the transport row away: the screen options come back.
    ASSERT_TRUE(Eventually([&] {
      return Settled() && !mCore->IsAutomationActive() && OptionsLabel().find("OPTIONS") != std::string::npos;
    })) << OptionsLabel() << " / " << remote.bridge->QueuedNotifications() << " queued";
  }

  std::string Drive() const { return mRoot + "/A"; }
  std::string Archive() const { return Drive() + "/Back.arx"; }
  // The disk in the drive taken out and kept under its number; an empty disk goes in.
  void TakeDiskOut() {
    const std::string kept = mRoot + "/disks/" + std::to_string(mDisks++);
    std::filesystem::create_directories(mRoot + "/disks");
    std::filesystem::rename(Archive(), kept);
  }
  // Disk n of the kept ones put into the drive.
  void InsertDisk(u32 n) {
    std::filesystem::remove(Archive());
    std::filesystem::copy_file(mRoot + "/disks/" + std::to_string(n), Archive());
  }
  u32 DiskCount() const { return mDisks; }

  // The folder of a session slot, and its files with their bytes.
  std::string SlotFolder(u32 bank, u32 session) const {
    return std::filesystem::path(ConfigArchive(bank, session)).parent_path().string();
  }
  std::map<std::string, std::string> SlotFiles(u32 bank, u32 session) const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(SlotFolder(bank, session))) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }

  // The bytes of a slot's files, and of every file on the disk in the drive.
  size_t SlotBytes(u32 bank, u32 session) const {
    size_t bytes = 0;
    for (const auto& [name, content] : SlotFiles(bank, session)) bytes += content.size();
    return bytes;
  }
  u64 DriveBytes() const {
    u64 bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Drive()))
      bytes += entry.is_regular_file() ? entry.file_size() : 0;
    return bytes;
  }

  std::string BoxText() const { return AsText(Last(OBJECT_MESSAGE_BOX, kBoxText)); }
  // How often the message box has been given this text.
  u32 BoxTextCount(const std::string& text) const {
    u32 count = 0;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const auto box = screen.Object(OBJECT_MESSAGE_BOX);
      if (!box) return;
      for (const PEER_OBJECT_COMMAND& command : box->commands)
        if (command.command == kBoxText && AsText(command.part2) == text) ++count;
    });
    return count;
  }
  // Waits for the message box to be given one of the texts once more than counted before;
  // the text given ("" when none came).
  std::string NextBox(const std::vector<std::string>& texts, const std::vector<u32>& before) {
    std::string shown;
    Eventually([&] {
      for (size_t i = 0; i < texts.size(); ++i) {
        if (BoxTextCount(texts[i]) > before[i]) shown = texts[i];
      }
      return !shown.empty();
    });
    return shown;
  }
  std::vector<u32> Counts(const std::vector<std::string>& texts) const {
    std::vector<u32> counts;
    for (const std::string& text : texts) counts.push_back(BoxTextCount(text));
    return counts;
  }
  // A message box's soft key (the box takes it).
  bool BoxKey(u8 column) { return Press(static_cast<u8>(KEY_SOFT_FIRST + column)); }

  // The session list's marker on the session's row (row (s + 9) mod 10) of the bank shown.
  void MarkSession(u32 session) {
    const u8 row = static_cast<u8>((session + 9) % 10);
    for (u32 step = 0; step < 10 && Last(OBJECT_SESSION_LIST, kListMarker) != std::vector<u8>{row}; ++step) {
      const auto marker = Last(OBJECT_SESSION_LIST, kListMarker);
      const bool down = !marker || marker->empty() || (*marker)[0] == 255 || (*marker)[0] < row;
      const std::vector<u8> before = marker.value_or(std::vector<u8>{});
      ASSERT_TRUE(Press(down ? KEY_DOWN : KEY_UP));
      ASSERT_TRUE(Eventually([&] { return Last(OBJECT_SESSION_LIST, kListMarker).value_or(std::vector<u8>{}) != before; }))
          << Status() << " / ready " << remote.bridge->IsPanelReady() << " / box " << Shown(OBJECT_MESSAGE_BOX) << " "
          << BoxText() << "\n" << ReadLog();
    }
    ASSERT_EQ(Last(OBJECT_SESSION_LIST, kListMarker), std::vector<u8>{row});
  }
  // The library's FLOPPY menu, its item chosen by digit once the menu is filled; the box
  // then asks the item's question, which is returned.
  std::string FloppyItem(u8 item) { return OptionMenuItem(kFloppyColumn, 3, item); }
  // An item of a menu of the screen options (a menu of so many items).
  std::string OptionMenuItem(u8 column, u32 items, u8 item) {
    const u32 asked = BoxTextCountAny();
    // The options key switches the screen options on (label "<<OPTIONS") and off (">>").
    if (OptionsLabel() != "<<OPTIONS" &&
        (!SoftKey(kOptionsColumn) || !Eventually([&] { return OptionsLabel() == "<<OPTIONS"; }))) {
      ADD_FAILURE() << "options: " << Status() << " / " << OptionsLabel();
      return "";
    }
    if (!SoftKey(column) || !Eventually([&] { return Shown(OBJECT_POPUP_LIST) && MenuCount() == items; })) {
      ADD_FAILURE() << "menu: " << Status() << " / " << MenuCount();
      return "";
    }
    if (!Digit(item) || !Eventually([&] { return Shown(OBJECT_MESSAGE_BOX) && BoxTextCountAny() > asked; })) {
      ADD_FAILURE() << "item: " << Status() << " / " << BoxText();
      return "";
    }
    return BoxText();
  }
  u32 BoxTextCountAny() const {
    u32 count = 0;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const auto box = screen.Object(OBJECT_MESSAGE_BOX);
      if (!box) return;
      for (const PEER_OBJECT_COMMAND& command : box->commands) count += command.command == kBoxText ? 1 : 0;
    });
    return count;
  }

  // A key of the box (YES, OK or CANCEL), then the next of the texts the box is given ("" when
  // none came).
  std::string PressFor(u8 column, const std::vector<std::string>& texts) {
    const std::vector<u32> before = Counts(texts);
    if (!BoxKey(column)) return "";
    return NextBox(texts, before);
  }
  // OK on a box that ends a floppy job: the box goes and nothing more is queued.
  bool Dismiss() { return BoxKey(kOkColumn) && Eventually([&] { return Settled(); }); }

  // The restore into the marked session asked for from the FLOPPY menu with disk first in
  // the drive; the box its first disk ends with.
  std::string StartRestore(u32 first) {
    if (FloppyItem(3) != kRestoreQuestion) return "";
    InsertDisk(first);
    return PressFor(kOkColumn, {kDiskCopied, kRestoreComplete, kRestoreFailed, kOutOfSequence, kNoBackupData});
  }
  // Disks from next on go in, each with OK at the box, while the restore asks for the next
  // one; the box that ended the asking.
  std::string InsertDisksFrom(u32 next) {
    std::string shown = kDiskCopied;
    for (u32 disk = next; shown == kDiskCopied && disk < DiskCount(); ++disk) {
      InsertDisk(disk);
      shown = PressFor(kOkColumn, {kDiskCopied, kRestoreComplete, kRestoreFailed, kOutOfSequence});
    }
    return shown;
  }

  // The set, first disk to last, restored into a session of bank 0 (the library shows it):
  // the session comes back whole, the source's files listed under its name; the end's box
  // is dismissed.
  void RestoreWhole(u32 source, u32 target, const char* name) {
    ASSERT_NO_FATAL_FAILURE(MarkSession(target));
    ASSERT_EQ(kDiskCopied, StartRestore(0)) << BoxText() << "\n" << ReadLog();
    ASSERT_EQ(kRestoreComplete, InsertDisksFrom(1)) << BoxText() << "\n" << ReadLog();
    EXPECT_EQ(SlotFiles(0, source), SlotFiles(0, target));
    EXPECT_EQ(name, ListRow(OBJECT_SESSION_LIST, static_cast<u8>((target + 9) % 10)));
    EXPECT_TRUE(Dismiss());
  }

  // The Registers page's "Store to Floppy" (FLOPPY item 2), answered YES: the local floppy
  // banks go to the disk in the drive; the end's box is dismissed. Register mode is entered
  // from the session library, and the library shows again at the end.
  void StoreBanksToFloppy() {
    constexpr u8 kRegisterFloppyItems = 4;
    const std::string complete = "Floppy Write Complete.\nPress OK to continue";
    // What another user interface changed before is shown first, so no notice of it
    // overwrites the mode's status.
    ASSERT_TRUE(Eventually([&] { return Settled(); }));
    ASSERT_NO_FATAL_FAILURE(ModeKey(KEY_REGISTER));
    ASSERT_TRUE(Eventually([&] { return Status() == "Register Mode"; })) << Status();
    ASSERT_EQ("WARNING: Operation Will Overwrite all Data on Floppy!\nWould you like to continue?",
              OptionMenuItem(kFloppyColumn, kRegisterFloppyItems, 2));
    ASSERT_EQ(complete, PressFor(kOkColumn, {complete, "ERROR: Writing Floppy!\nPress OK to continue"})) << ReadLog();
    ASSERT_TRUE(Dismiss());
    // The screen options off again, and Control mode back on the AUTO tab it kept, the
    // library showing.
    ASSERT_TRUE(SoftKey(kOptionsColumn));
    ASSERT_TRUE(Eventually([&] { return OptionsLabel() != "<<OPTIONS"; })) << OptionsLabel();
    ASSERT_NO_FATAL_FAILURE(ModeKey(KEY_CONTROL));
    ASSERT_TRUE(Eventually([&] { return ShownAndIdle(OBJECT_SESSION_LIST) && Header().find(kLibraryHeader) == 0; }))
        << Status() << " / " << Header();
  }

  // OK at each box that asks for a new disk, the full disk taken out first, until the backup
  // ends; the box that ended it (a complete backup's last disk is taken out too).
  std::string OkUntilBackupEnds(const std::vector<std::string>& told) {
    std::string shown = PressFor(kOkColumn, told);
    for (u32 disk = 0; shown == kDiskFull && disk < 50; ++disk) {
      TakeDiskOut();
      shown = PressFor(kOkColumn, told);
    }
    if (shown == kBackupComplete) TakeDiskOut();
    return shown;
  }

  // Backs the marked session up from the FLOPPY menu, taking each full disk out (an empty one
  // goes in) and pressing OK, until the backup is complete; returns the disks the question
  // counted.
  u32 BackUpAcrossDisks() {
    const std::string question = FloppyItem(2);
    std::smatch found;
    const std::regex counted("^Backup will require (\\d+) formatted flopp(y|ies)\\.\\.\\.\n"
                             "Would you like to continue with backup\\?$");
    EXPECT_TRUE(std::regex_match(question, found, counted)) << question;
    if (found.empty()) return 0;
    const std::vector<std::string> ends = {kDiskFull, kBackupComplete};
    std::vector<u32> before = Counts(ends);
    EXPECT_TRUE(BoxKey(kOkColumn));  // YES
    for (u32 disk = 0; disk < 50; ++disk) {
      const std::string shown = NextBox(ends, before);
      EXPECT_NE("", shown) << BoxText() << "\n" << ReadLog();
      if (shown != kDiskFull) break;
      TakeDiskOut();
      before = Counts(ends);
      EXPECT_TRUE(BoxKey(kOkColumn));
    }
    TakeDiskOut();
    EXPECT_TRUE(Dismiss());  // the complete notice's OK
    return static_cast<u32>(std::stoul(found[1].str()));
  }

  u32 mDisks = 0;
};
