// The start-up test of one session slot, and clearing it.
#include "DRAV/Automation/Library/cSession.h"
#include "DRAV/Automation/Library/tests/LibraryFixture.h"
#include "DRAV/Unit/PartitionGroups.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"

#include <cerrno>
#include <functional>

namespace {

// Each test starts with a session slot whose folder exists on the host side. Init is given the
// platform path of that folder, F:\S\000.sess, while the tests read and write the same files
// through Host paths.
class SessionTest : public LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    std::filesystem::create_directories(Host("F/S/000.sess"));
    mSession.Init("F:\\S\\000.sess");
  }
  // Gives the host path of a file inside the slot.
  std::string File(const char* name) const { return Host(std::string("F/S/000.sess/") + name); }
  // A saved session: its archives and two machine files.
  void WriteSession(const std::vector<u8>& config) {
    // These four files list in the same order as kSaved, which the comparisons against Names
    // depend on.
    WriteBytes(File("Config.arx"), config);
    WriteBytes(File("Registers.arx"), Pattern(8, 1));
    WriteBytes(File("Prog_00_00.mvx"), Pattern(64, 2));
    WriteBytes(File("Prog_00_01.mvx"), Pattern(64, 3));
  }

  cSession mSession;
};

// The names of an intact saved slot, in the order Names reports them.
const std::vector<std::string> kSaved = {"Config.arx", "Prog_00_00.mvx", "Prog_00_01.mvx", "Registers.arx"};
// What a slot holds once it has been invalidated or cleared: only the marker file.
const std::vector<std::string> kMarkerOnly = {"InvalidSession.txt"};

TEST_F(SessionTest, TheStartupTestJudgesEverySlot) {
  struct Case {
    const char* what;
    std::function<void()> make;
    ERRVAL result;
    bool valid;
    bool loadable;
    std::vector<std::string> files;
    const char* logged;
    // The files of a damaged session kept aside in their own folder (none: nothing kept).
    std::vector<std::string> kept = {};
  };
  // Variants of one good config. Double speed with group 12, and PARTITION_GROUP_NONE, are
  // refused. Group 30 passes the test but leaves the slot unloadable. Double speed with all three
  // groups at 67 passes.
  const SESSION_CONFIG good = SampleConfig();
  SESSION_CONFIG doubleTwelve = good;
  doubleTwelve.doubleSpeed = 1;
  doubleTwelve.groups[0] = 12;
  SESSION_CONFIG noGroup = good;
  noGroup.groups[2] = PARTITION_GROUP_NONE;
  SESSION_CONFIG unknownGroup = good;
  unknownGroup.groups[1] = 30;
  SESSION_CONFIG doubleKnown = good;
  doubleKnown.doubleSpeed = 1;
  doubleKnown.groups[0] = doubleKnown.groups[1] = doubleKnown.groups[2] = 67;
  std::vector<std::string> savedWithMarker = kSaved;
  // Inserted at index 1, the marker sits between Config.arx and the machine files, as in sorted
  // order.
  savedWithMarker.insert(savedWithMarker.begin() + 1, "InvalidSession.txt");
  const Case cases[] = {
      {"saved", [&] { WriteSession(ConfigFile(good)); }, 0, true, true, kSaved, nullptr},
      {"double speed", [&] { WriteSession(ConfigFile(doubleKnown)); }, 0, true, true,
       kSaved, nullptr},
      {"marker beside intact files",
       [&] {
         // An intact session beside the marker still tests 0, but the slot is invalid and
         // unloadable and nothing is moved.
         WriteSession(ConfigFile(good));
         WriteBytes(File("InvalidSession.txt"), {});
       },
       0, false, false, savedWithMarker, nullptr},
      {"version 5", [&] { WriteSession(ConfigFile(good, SESSION_CONFIG_MAGIC, 5)); },
       ERRVAL_FILE_TRUNCATED, false, false, kMarkerOnly, "Session version or magic value incorrect", kSaved},
      {"magic", [&] { WriteSession(ConfigFile(good, 0x12345678)); },
       ERRVAL_FILE_TRUNCATED, false, false, kMarkerOnly, "Session version or magic value incorrect", kSaved},
      {"double speed with group 12", [&] { WriteSession(ConfigFile(doubleTwelve)); },
       ERRVAL_FILE_TRUNCATED, false, false, kMarkerOnly, "Invalid partition group in file", kSaved},
      {"group -1", [&] { WriteSession(ConfigFile(noGroup)); }, ERRVAL_FILE_TRUNCATED,
       false, false, kMarkerOnly, "Invalid partition group in file", kSaved},
      {"unknown group", [&] { WriteSession(ConfigFile(unknownGroup)); }, 0, true, false,
       kSaved, nullptr},
      {"short Config.arx",
       [&] { WriteSession(ConfigFile(good, SESSION_CONFIG_MAGIC, 6, 1000)); },
       ERRVAL_FILE_SHORT, false, false, kMarkerOnly, "TestSession(reading session cfg)", kSaved},
      {"no Config.arx",
       [&] {
         WriteSession(ConfigFile(good));
         // Without Config.arx the slot is still judged damaged, and only the three remaining files
         // are kept aside.
         std::filesystem::remove(File("Config.arx"));
       },
       ERRVAL_FILE_OPEN, false, false, kMarkerOnly, "TestSession forced invalidation",
       {"Prog_00_00.mvx", "Prog_00_01.mvx", "Registers.arx"}},
      {"empty folder", [] {}, ERRVAL_FILE_OPEN, false, false, kMarkerOnly, nullptr},
  };
  // Only the slot folder is reset between cases, so damaged folders from earlier cases stay. This
  // counter numbers them: the first damaged case ("version 5") gets 000.sess.damaged, and the
  // second ("magic") gets 000.sess.damaged.2.
  u32 damaged = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Host("F/S/000.sess"));
    std::filesystem::create_directories(Host("F/S/000.sess"));
    c.make();
    EXPECT_EQ(mSession.Test(), c.result);
    EXPECT_EQ(mSession.IsValid(), c.valid);
    EXPECT_EQ(mSession.IsLoadable(), c.loadable);
    EXPECT_EQ(Names(Host("F/S/000.sess")), c.files);
    // A case with no text to look for skips the log check.
    if (c.logged != nullptr) {
      EXPECT_NE(ReadLog().find(c.logged), std::string::npos);
    }
    // A damaged session is kept whole beside the slot, each under its own name, and logged.
    if (!c.kept.empty()) {
      const std::string folder = ++damaged == 1 ? "000.sess.damaged" : "000.sess.damaged." + std::to_string(damaged);
      EXPECT_EQ(Names(Host("F/S/" + folder)), c.kept);
      EXPECT_NE(ReadLog().find("Session F:\\S\\000.sess is damaged: its files are kept in F:\\S\\" + folder),
                std::string::npos);
    }
    // F/S holds the slot plus one folder per damaged case so far. After "version 5" and "magic"
    // that is 3 entries.
    EXPECT_EQ(Names(Host("F/S")).size(), 1 + damaged) << "nothing else is kept";
    if (c.valid) {
      EXPECT_EQ(std::string(mSession.Summary().name), "Mix 12");
    }
  }
}

// A Config.arx held open elsewhere fails the test with ERRVAL_FILE_OPEN. Unlike a missing
// Config.arx, this writes no marker and moves nothing, so the slot recovers once the handle is
// closed.
TEST_F(SessionTest, AConfigThePlatformRefusesToOpenKeepsTheSessionOnDisk) {
  WriteSession(ConfigFile(SampleConfig()));
  // Share mode None keeps the session from opening the file while this handle lives.
  void* held = OsOpenFile("F:\\S\\000.sess\\Config.arx", OsFileAccess::Read, OsFileShare::None,
                          OsFileDisposition::OpenExisting);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(mSession.Test(), ERRVAL_FILE_OPEN);
  OsCloseHandle(held);
  EXPECT_FALSE(mSession.IsValid());
  EXPECT_EQ(Names(Host("F/S/000.sess")), kSaved);
  // The next start finds it whole.
  EXPECT_EQ(mSession.Test(), 0);
  EXPECT_TRUE(mSession.IsValid());
}

// Clear removes a read-only file, but a file held open with read sharing only makes it stop with
// the EBUSY error.
TEST_F(SessionTest, ClearingRemovesReadOnlyFilesAndStopsAtOneThatStays) {
  WriteSession(ConfigFile(SampleConfig()));
  ASSERT_EQ(mSession.Test(), 0);
  OsSetFileReadOnly("F:\\S\\000.sess\\Config.arx", true);
  void* busy = OsOpenFile("F:\\S\\000.sess\\Prog_00_01.mvx", OsFileAccess::Read, OsFileShare::Read,
                          OsFileDisposition::OpenExisting);
  ASSERT_NE(busy, nullptr);
  EXPECT_EQ(mSession.Clear(), ErrvalOfSystemError(EBUSY));
  EXPECT_FALSE(mSession.IsValid());
  // The marker is written before the removals, so a clear cut short leaves the slot marked empty.
  EXPECT_TRUE(Exists(File("InvalidSession.txt"))) << "a clear cut short still lists the slot empty";
  OsCloseHandle(busy);
  EXPECT_EQ(mSession.Clear(), 0);
  EXPECT_EQ(Names(Host("F/S/000.sess")), kMarkerOnly);
  // A cleared slot tests 0 yet stays invalid.
  EXPECT_EQ(mSession.Test(), 0);
  EXPECT_FALSE(mSession.IsValid());
}

TEST_F(SessionTest, TemporariesOfACutShortWriteAreNoSessionFiles) {
  WriteSession(ConfigFile(SampleConfig()));
  // Left-over .new files must not count as session files, nor block the test.
  WriteBytes(File("Config.arx.new"), Pattern(100, 4));
  WriteBytes(File("Prog_00_02.mvx.new"), Pattern(10, 5));
  ASSERT_EQ(mSession.Test(), 0);
  EXPECT_TRUE(mSession.IsValid());
  // A backup takes the session's own files only.
  EXPECT_EQ(mSession.Files(), kSaved);
  // 8, 64 and 64 are the Pattern sizes WriteSession gives Registers.arx and the two machine files.
  // The 110 bytes of the .new files are not counted.
  u32 bytes = 0;
  ASSERT_EQ(mSession.FilesSize(&bytes), 0);
  EXPECT_EQ(bytes, 2044u + 8u + 64u + 64u);
  // A clear removes them with the rest.
  ASSERT_EQ(mSession.Clear(), 0);
  EXPECT_EQ(Names(Host("F/S/000.sess")), kMarkerOnly);
}

}  // namespace
