/*
 * Tests the file-open and read/write wrappers on a platform root where drive F is a folder. It
 * covers each open variant against missing, existing and read-only files, FIFOs and device links,
 * short reads, absent handles, and writes through a read-only handle. The LogCapture fixture
 * collects logged text, so checks look only at what was logged after a mark taken before each
 * call.
 */
#include "foundation/CorvathFile.h"

#include "foundation/tests/LogCapture.h"
#include "platform/os/Files.h"

#include "platform/enums/Errval.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using OpenFunction = ERRVAL (*)(const char*, void**, bool);

class FileWrapperTest : public ::testing::Test {
 protected:
  // Creates the file afresh and writes the text into it, then marks it read-only when asked; each
  // case later clears the attribute so the file can be deleted.
  void Make(const char* path, const std::string& text, bool readOnly) {
    void* file = OsOpenFile(path, OsFileAccess::Write, OsFileShare::None, OsFileDisposition::CreateAlways);
    ASSERT_NE(file, nullptr);
    OsWriteFile(file, text.data(), static_cast<u32>(text.size()), nullptr);
    OsCloseHandle(file);
    if (readOnly) OsSetFileReadOnly(path, true);
  }
  LogCapture log;
};

TEST_F(FileWrapperTest, SixOpenVariantsAgainstMissingExistingAndReadOnlyFiles) {
  enum Start { Missing, Existing, ReadOnly };
  struct Case {
    const char* name;
    OpenFunction open;
    ERRVAL result[3];   // for a missing, an existing and a read-only file
    u32 sizeAfter[3];   // the file's size after the open (existing files hold 5 bytes)
  } cases[] = {
      {"OpenExistingCorvathFileRead", OpenExistingCorvathFileRead, {57, 0, 0}, {0, 5, 5}},
      {"OpenExistingCorvathFileReadShared", OpenExistingCorvathFileReadShared, {57, 0, 0}, {0, 5, 5}},
      {"OpenExistingCorvathFileReadWrite", OpenExistingCorvathFileReadWrite, {0, 0, 57}, {0, 5, 5}},
      {"OpenNewCorvathFileWrite", OpenNewCorvathFileWrite, {0, 0, 57}, {0, 0, 5}},
      {"OpenNewCorvathFileReadWrite", OpenNewCorvathFileReadWrite, {0, 0, 0}, {0, 0, 0}},
      {"OpenCorvathFileReadWrite", OpenCorvathFileReadWrite, {0, 0, 0}, {0, 5, 5}},
  };
  const char* path = "F:\\Data.bin";
  for (const Case& c : cases) {
    for (int start : {Missing, Existing, ReadOnly}) {
      SCOPED_TRACE(std::string(c.name) + " start " + std::to_string(start));
      if (start != Missing) Make(path, "hello", start == ReadOnly);
      // A non-null sentinel shows whether a failed open really stores null into the handle.
      void* handle = reinterpret_cast<void*>(1);
      // Only text logged after this mark is checked, since earlier cases also log.
      const size_t mark = log.Logged().size();
      EXPECT_EQ(c.open(path, &handle, true), c.result[start]);
      EXPECT_EQ(handle == nullptr, c.result[start] != 0);
      if (c.result[start] != 0) {
        // rfind at position 0 checks that the new log text begins with the function name and the
        // path.
        EXPECT_EQ(log.Logged().substr(mark).rfind(std::string(c.name) + ": Opening F:\\Data.bin.  Error ", 0), 0u);
      }
      OsCloseHandle(handle);
      u32 size = 0;
      // The file exists afterwards when the open succeeded or the file was there before. For
      // example, OpenNewCorvathFileWrite on a read-only file fails with 57, yet the file stays and
      // keeps its 5 bytes.
      EXPECT_EQ(OsGetFileSizeByPath(path, &size), c.result[start] == 0 || start != Missing);
      EXPECT_EQ(size, c.sizeAfter[start]);
      // Clearing read-only first lets the delete succeed, so every case starts without the file.
      OsSetFileAttributesNormal(path);
      OsDeleteFile(path);
    }
  }
}

TEST_F(FileWrapperTest, FailedOpenLogsOnlyWhenAsked) {
  void* handle = nullptr;
  // With the last argument false, a failed open writes nothing to the log.
  EXPECT_EQ(OpenExistingCorvathFileRead("F:\\none", &handle, false), ERRVAL_FILE_OPEN);
  EXPECT_EQ(log.Logged(), "");
  EXPECT_EQ(OpenExistingCorvathFileRead("F:\\Orvex\\..\\none", &handle, true), ERRVAL_FILE_OPEN);  // leaves nothing
  EXPECT_NE(log.Logged().find("ERRVAL_FILE_OPEN"), std::string::npos);
}

// A FIFO or a link to a device fails every open variant at once with 57 (never waiting for
// a writer that does not come) and stays what it was.
TEST_F(FileWrapperTest, NotAFileFailsEveryOpenAtOnce) {
  // Drive F is this folder under the capture's platform root, so POSIX calls make the FIFO and the
  // link that the wrappers then reach by Windows path.
  const std::string folder = log.Root().Path() + "/F";
  ASSERT_EQ(mkfifo((folder + "/fifo.bin").c_str(), 0666), 0);
  std::filesystem::create_symlink("/dev/zero", folder + "/zero.bin");
  const OpenFunction opens[] = {OpenExistingCorvathFileRead, OpenExistingCorvathFileReadShared,
                                OpenExistingCorvathFileReadWrite, OpenNewCorvathFileWrite,
                                OpenNewCorvathFileReadWrite, OpenCorvathFileReadWrite};
  for (const char* path : {"F:\\fifo.bin", "F:\\zero.bin"}) {
    for (const OpenFunction open : opens) {
      void* handle = reinterpret_cast<void*>(1);
      EXPECT_EQ(open(path, &handle, true), ERRVAL_FILE_OPEN) << path;
      EXPECT_EQ(handle, nullptr);
    }
  }
  EXPECT_TRUE(std::filesystem::is_fifo(folder + "/fifo.bin"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder + "/zero.bin"));
}

TEST_F(FileWrapperTest, ShortReadGives56WithTheCountDone) {
  void* handle = nullptr;
  ASSERT_EQ(OpenNewCorvathFileReadWrite("F:\\r.bin", &handle, true), 0);
  char data[50] = {};
  u32 done = 0;
  ASSERT_EQ(SetPointerAndWriteCorvathFile(handle, 0, data, 50, &done), 0);
  EXPECT_EQ(done, 50u);
  char buffer[100];
  // Reading 100 bytes at offset 40 of the 50-byte file transfers only 10.
  EXPECT_EQ(SetPointerAndReadCorvathFile(handle, 40, buffer, 100, &done), ERRVAL_FILE_SHORT);
  EXPECT_EQ(done, 10u);
  EXPECT_NE(log.Logged().find("SetPointerAndReadCorvathFile->ReadCorvathFile. Xfer 10 of 100\n"), std::string::npos);
  u32 position = 99;
  EXPECT_EQ(GetCorvathFilePointer(handle, &position), 0);
  // After the short read the pointer sits at the file's end, 50.
  EXPECT_EQ(position, 50u);
  const size_t mark = log.Logged().size();
  EXPECT_EQ(ReadCorvathFile(handle, buffer, 10, nullptr, &done), ERRVAL_FILE_SHORT);  // no caller: not logged
  EXPECT_EQ(log.Logged().size(), mark);
  OsCloseHandle(handle);
}

TEST_F(FileWrapperTest, NoFileGivesNoFileForEveryOperation) {
  char buffer[4];
  // Both outputs start at 7 to show that the wrappers reset them to 0 even without a file.
  u32 done = 7, position = 7;
  for (void* none : {static_cast<void*>(nullptr), OS_INVALID_HANDLE}) {
    EXPECT_EQ(SetCorvathFilePointer(none, 0), ERRVAL_NO_FILE);
    EXPECT_EQ(GetCorvathFilePointer(none, &position), ERRVAL_NO_FILE);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(ReadCorvathFile(none, buffer, 4, "Caller", &done), ERRVAL_NO_FILE);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(WriteCorvathFile(none, buffer, 4, &done), ERRVAL_NO_FILE);
    EXPECT_EQ(SetPointerAndReadCorvathFile(none, 0, buffer, 4, &done), ERRVAL_NO_FILE);
    EXPECT_EQ(SetPointerAndWriteCorvathFile(none, 0, buffer, 4, &done), ERRVAL_NO_FILE);
  }
  // The read's log names its caller before the function; the write's log uses fixed text.
  EXPECT_NE(log.Logged().find("Caller->ReadCorvathFile.\n: ERRVAL_NO_FILE"), std::string::npos);
  EXPECT_NE(log.Logged().find("Writing file.\n: ERRVAL_NO_FILE"), std::string::npos);
}

TEST_F(FileWrapperTest, AReadOnlyHandleCannotBeWritten) {
  void* handle = nullptr;
  // Going by the table above, this open creates the missing file, so the read-only open that
  // follows finds it.
  ASSERT_EQ(OpenExistingCorvathFileReadWrite("F:\\w.bin", &handle, true), 0);
  OsCloseHandle(handle);
  ASSERT_EQ(OpenExistingCorvathFileRead("F:\\w.bin", &handle, true), 0);
  EXPECT_EQ(WriteCorvathFile(handle, "abc", 3, nullptr), ERRVAL_FILE_WRITE);
  OsCloseHandle(handle);
}

}  // namespace
