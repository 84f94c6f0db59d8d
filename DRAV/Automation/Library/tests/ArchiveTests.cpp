// The pieces copy, "Registers.arx" and "Config.arx" on their own.
#include "DRAV/Automation/Library/AppendFile.h"
#include "DRAV/Automation/Library/ConfigArchive.h"
#include "DRAV/Automation/Library/RegistersArchive.h"
#include "DRAV/Automation/Library/tests/LibraryFixture.h"
#include "DRAV/Files/LittleEndian.h"
#include "DRAV/Files/cOpenFile.h"
#include "foundation/CorvathFile.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <tuple>

namespace {

// Fixture on LibraryFixture's scratch drive with helpers that run one piece copy between two files
// and that build or parse "Registers.arx" records, so each test can state its expected bytes
// directly.
class ArchiveTest : public LibraryFixture {
 protected:
  // Runs AppendFile from source.bin, starting at offset from, into target.bin, which always starts
  // as the three bytes 1, 2, 3. With writable false the target is opened read-only, so the copy's
  // write must fail. The source's pointer afterwards goes into sourcePosition, which shows how far
  // the copy read.
  ERRVAL Append(const std::vector<u8>& source, u32 from, u32 count, bool writable = true) {
    WriteBytes(Host("F/source.bin"), source);
    WriteBytes(Host("F/target.bin"), {1, 2, 3});
    cOpenFile in, out;
    EXPECT_EQ(OpenExistingCorvathFileRead("F:\\source.bin", in.Out(), true), 0);
    EXPECT_EQ(SetCorvathFilePointer(in.Get(), from), 0);
    if (writable) {
      EXPECT_EQ(OpenExistingCorvathFileReadWrite("F:\\target.bin", out.Out(), true), 0);
      // The target is positioned past its three bytes, so copied bytes follow them instead of
      // overwriting them.
      EXPECT_EQ(SetCorvathFilePointer(out.Get(), 3), 0);
    } else {
      EXPECT_EQ(OpenExistingCorvathFileRead("F:\\target.bin", out.Out(), true), 0);
    }
    const ERRVAL result = AppendFile(out.Get(), in.Get(), count);
    // Taken even when the copy failed, so a test can check where the source stopped.
    EXPECT_EQ(GetCorvathFilePointer(in.Get(), &sourcePosition), 0);
    return result;
  }

  // Bank 0: Bank.inf, programs 0 and 3; bank 5: program 9 only; bank 99: Bank.inf and a
  // program of 2500 bytes.
  void MakeRegisters(const std::string& folder) {
    WriteBytes(Host(folder + "/000.bnk/Bank.inf"), Pattern(124, 1));
    WriteBytes(Host(folder + "/000.bnk/000.pre"), Pattern(300, 2));
    WriteBytes(Host(folder + "/000.bnk/003.pre"), Pattern(301, 3));
    WriteBytes(Host(folder + "/005.bnk/009.pre"), Pattern(10, 4));
    WriteBytes(Host(folder + "/099.bnk/Bank.inf"), Pattern(124, 5));
    WriteBytes(Host(folder + "/099.bnk/001.pre"), Pattern(2500, 6));
  }

  // (kind, bank, program) of every record of an archive.
  std::vector<std::tuple<u32, u32, u32>> Records(const std::vector<u8>& archive) {
    std::vector<std::tuple<u32, u32, u32>> records;
    // Records begin after the eight-byte archive header, which holds the magic and a second word.
    size_t at = 8;
    // Nine bytes is the smallest record: the kind and size words plus the bank byte.
    while (at + 9 <= archive.size()) {
      const u32 kind = GetLittleU32(&archive[at]);
      const u32 size = GetLittleU32(&archive[at + 4]);
      const u32 bank = archive[at + 8];
      // Only program records carry a program byte, so bank records report program 0.
      const u32 program = kind == REGISTERS_RECORD_PROGRAM ? archive[at + 9] : 0;
      records.emplace_back(kind, bank, program);
      // Example: a 300-byte program record advances 10 + 300 = 310 bytes, and a 124-byte bank
      // record advances 9 + 124 = 133.
      at += (kind == REGISTERS_RECORD_PROGRAM ? 10 : 9) + size;
    }
    // A parse that stops anywhere but the archive's end means a record's size word disagreed with
    // the bytes that follow it.
    EXPECT_EQ(at, archive.size());
    return records;
  }

  static std::vector<u8> Archive(std::initializer_list<std::vector<u8>> records) {
    // The second header word stays zero, as in the empty archive the write produces.
    std::vector<u8> bytes(8);
    PutLittleU32(bytes.data(), REGISTERS_ARCHIVE_MAGIC);
    for (const std::vector<u8>& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
  }
  // The size word is written as given rather than taken from content, so a record can claim more
  // bytes than follow it. Every content byte is 0x5A.
  static std::vector<u8> Record(u32 kind, u32 size, std::vector<u8> numbers, size_t content) {
    std::vector<u8> bytes(8);
    PutLittleU32(bytes.data(), kind);
    PutLittleU32(bytes.data() + 4, size);
    std::copy(numbers.begin(), numbers.end(), std::back_inserter(bytes));
    bytes.resize(bytes.size() + content, 0x5A);
    return bytes;
  }

  // Set by Append after each copy.
  u32 sourcePosition = 0;
};

TEST_F(ArchiveTest, APieceCopyTakesExactlyTheBytesFromTheSourcePosition) {
  const std::vector<u8> source = Pattern(3000, 9);
  ASSERT_EQ(Append(source, 300, 2500), 0);
  std::vector<u8> expected = {1, 2, 3};
  expected.insert(expected.end(), source.begin() + 300, source.begin() + 2800);
  EXPECT_EQ(ReadBytes(Host("F/target.bin")), expected);
  // 300 + 2500: the source pointer sits just past the last byte copied.
  EXPECT_EQ(sourcePosition, 2800u);
}

TEST_F(ArchiveTest, APieceCopyEndsWithTheReadsErrorOrTheWritesReason) {
  // The source holds only 1000 bytes, short of the 2500 asked for.
  EXPECT_EQ(Append(Pattern(1000, 1), 0, 2500), ERRVAL_FILE_SHORT);
  EXPECT_NE(ReadLog().find("mAppendFile"), std::string::npos);
  // A read-only target fails at its write, and the copy returns that write's system error mapped
  // to an ERRVAL.
  EXPECT_EQ(Append(Pattern(1000, 1), 0, 500, false), ErrvalOfSystemError(EBADF));
}

TEST_F(ArchiveTest, RegistersGoBankByBankAndComeBackByteForByte) {
  MakeRegisters("F/Regs");
  // The write does not create the folder that the archive goes into.
  ASSERT_EQ(WriteRegistersArchive("F:\\Session\\Registers.arx", "F:\\Regs"), ErrvalOfSystemError(ENOENT))
      << "the session folder does not exist yet";
  std::filesystem::create_directories(Host("F/Session"));
  ASSERT_EQ(WriteRegistersArchive("F:\\Session\\Registers.arx", "F:\\Regs"), 0);
  EXPECT_TRUE(OsIsFileReadOnly("F:\\Session\\Registers.arx"));
  // A second save replaces the read-only archive.
  ASSERT_EQ(WriteRegistersArchive("F:\\Session\\Registers.arx", "F:\\Regs"), 0);
  using R = std::tuple<u32, u32, u32>;
  // Bank folders come in ascending order, each Bank.inf before its programs in ascending number.
  // Bank 5 gets no bank record because it has no Bank.inf.
  EXPECT_EQ(Records(ReadBytes(Host("F/Session/Registers.arx"))),
            (std::vector<R>{R{1, 0, 0}, R{0, 0, 0}, R{0, 0, 3}, R{0, 5, 9}, R{1, 99, 0}, R{0, 99, 1}}));

  std::filesystem::create_directories(Host("F/Out"));
  WriteBytes(Host("F/Out/000.bnk/003.pre"), {7});
  // A read-only file already at a restored path is replaced by the archive's bytes, which the loop
  // below checks.
  OsSetFileReadOnly("F:\\Out\\000.bnk\\003.pre", true);
  ASSERT_EQ(ReadRegistersArchive("F:\\Session\\Registers.arx", "F:\\Out"), 0);
  for (const char* file : {"000.bnk/Bank.inf", "000.bnk/000.pre", "000.bnk/003.pre", "005.bnk/009.pre",
                           "099.bnk/Bank.inf", "099.bnk/001.pre"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(ReadBytes(Host(std::string("F/Out/") + file)), ReadBytes(Host(std::string("F/Regs/") + file)));
  }
  // Only the banks named in the archive appear.
  EXPECT_EQ(Names(Host("F/Out")), (std::vector<std::string>{"000.bnk", "005.bnk", "099.bnk"}));
}

// A machine loading a register while the session is saved holds its file open for
// reading: the register still goes into the archive.
TEST_F(ArchiveTest, ARegisterBeingLoadedGoesIntoTheArchive) {
  MakeRegisters("F/Regs");
  std::filesystem::create_directories(Host("F/Session"));
  cOpenFile loading;
  // Kept open across the write, so the archive is written while a machine is reading the register.
  ASSERT_EQ(OpenExistingCorvathFileReadShared("F:\\Regs\\000.bnk\\003.pre", loading.Out(), true), 0);
  ASSERT_EQ(WriteRegistersArchive("F:\\Session\\Registers.arx", "F:\\Regs"), 0);
  using R = std::tuple<u32, u32, u32>;
  EXPECT_EQ(Records(ReadBytes(Host("F/Session/Registers.arx"))),
            (std::vector<R>{R{1, 0, 0}, R{0, 0, 0}, R{0, 0, 3}, R{0, 5, 9}, R{1, 99, 0}, R{0, 99, 1}}));
}

TEST_F(ArchiveTest, EmptyRegistersMakeAnEightByteArchiveThatRestoresNothing) {
  std::filesystem::create_directories(Host("F/Regs"));
  std::filesystem::create_directories(Host("F/Session"));
  ASSERT_EQ(WriteRegistersArchive("F:\\Session\\Registers.arx", "F:\\Regs"), 0);
  // The magic word followed by a zero second word and no records.
  EXPECT_EQ(ReadBytes(Host("F/Session/Registers.arx")), (std::vector<u8>{0x01, 0x20, 0x01, 0x07, 0, 0, 0, 0}));
  std::filesystem::create_directories(Host("F/Out"));
  ASSERT_EQ(ReadRegistersArchive("F:\\Session\\Registers.arx", "F:\\Out"), 0);
  EXPECT_TRUE(Names(Host("F/Out")).empty());
}

TEST_F(ArchiveTest, ADamagedRegistersArchiveIsRefusedBeforeTheRecordWrites) {
  struct Case {
    const char* what;
    std::vector<u8> archive;
    ERRVAL expected;
  };
  std::vector<u8> wrongMagic = Archive({});
  wrongMagic[0] = 0;
  std::vector<u8> secondWord = Archive({});
  secondWord[4] = 1;
  // Each archive holds one record, so Out staying empty shows the refusal comes before any file is
  // written. The two size cases claim 4000 bytes where 40 follow and 5 where 4 follow.
  const Case cases[] = {
      {"kind 2", Archive({Record(2, 4, {0, 0}, 4)}), ERRVAL_FILESYSTEM},
      {"bank 100", Archive({Record(1, 4, {100}, 4)}), ERRVAL_FILESYSTEM},
      {"program bank 100", Archive({Record(0, 4, {100, 0}, 4)}), ERRVAL_FILESYSTEM},
      {"program 10", Archive({Record(0, 4, {1, 10}, 4)}), ERRVAL_FILESYSTEM},
      {"size past the end", Archive({Record(0, 4000, {1, 1}, 40)}), ERRVAL_FILESYSTEM},
      {"size past the end by one", Archive({Record(1, 5, {1}, 4)}), ERRVAL_FILESYSTEM},
      {"half a record header", Archive({std::vector<u8>{0, 0, 0}}), ERRVAL_FILE_SHORT},
      {"wrong magic", wrongMagic, ERRVAL_VERSION},
      {"second word", secondWord, ERRVAL_VERSION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Host("F/Out"));
    std::filesystem::create_directories(Host("F/Out"));
    WriteBytes(Host("F/Registers.arx"), c.archive);
    EXPECT_EQ(ReadRegistersArchive("F:\\Registers.arx", "F:\\Out"), c.expected);
    EXPECT_TRUE(Names(Host("F/Out")).empty());
  }
}

TEST_F(ArchiveTest, ConfigArchiveRoundTripAndRefusals) {
  const SESSION_CONFIG saved = SampleConfig();
  ASSERT_EQ(WriteConfigArchive("F:\\Config.arx", saved), 0);
  EXPECT_TRUE(OsIsFileReadOnly("F:\\Config.arx"));
  // The file is exactly what the fixture's ConfigFile builds for the same configuration.
  EXPECT_EQ(ReadBytes(Host("F/Config.arx")), ConfigFile(saved));
  SESSION_CONFIG read{};
  ASSERT_EQ(ReadConfigArchive("F:\\Config.arx", "RestoreConfig", &read), 0);
  // The structure read back equals the written one in every byte.
  EXPECT_EQ(std::memcmp(&read, &saved, sizeof read), 0);

  struct Case {
    const char* what;
    std::vector<u8> file;
    ERRVAL expected;
  };
  const Case cases[] = {
      {"magic", ConfigFile(saved, 0xFC1954FD), ERRVAL_VERSION},
      {"version 5", ConfigFile(saved, SESSION_CONFIG_MAGIC, 5), ERRVAL_VERSION},
      {"short header", ConfigFile(saved, SESSION_CONFIG_MAGIC, 6, 6), ERRVAL_FILE_SHORT},
      {"short body", ConfigFile(saved, SESSION_CONFIG_MAGIC, 6, 2043), ERRVAL_FILE_SHORT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(Host("F/Other.arx"), c.file);
    EXPECT_EQ(ReadConfigArchive("F:\\Other.arx", "RestoreConfig", &read), c.expected);
  }
  // The log entry carries the context passed as the second argument together with what failed.
  EXPECT_NE(ReadLog().find("RestoreConfig(reading session cfg)"), std::string::npos);
}

TEST_F(ArchiveTest, NamesAndNotesFromAFileEndWithinTheirFields) {
  SESSION_CONFIG overlong = SampleConfig();
  std::memset(overlong.summary.name, 'N', sizeof overlong.summary.name);
  std::memset(overlong.summary.notes, 'n', sizeof overlong.summary.notes);
  WriteBytes(Host("F/Config.arx"), ConfigFile(overlong));
  SESSION_CONFIG read{};
  ASSERT_EQ(ReadConfigArchive("F:\\Config.arx", "TestSession", &read), 0);
  // Both fields were filled entirely with letters and no terminator, yet the read yields a name of
  // 16 characters and notes of 150, so the strings end within their fields.
  EXPECT_EQ(std::string(read.summary.name), std::string(16, 'N'));
  EXPECT_EQ(std::string(read.summary.notes), std::string(150, 'n'));
}

}  // namespace
