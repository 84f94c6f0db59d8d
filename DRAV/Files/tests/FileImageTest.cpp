// The file image and the object header: writing objects with back-patched headers,
// reading them back, the 6000-byte bound, and whole images on disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Files/cFileObjectHeader.h"
#include "DRAV/Files/cOpenFile.h"
#include "foundation/CorvathFile.h"
#include "platform/enums/Errval.h"
#include "platform/os/DriveMap.h"

namespace {

// The image's capacity in bytes; the tests below show it as 6000: a position of 6000 is refused
// and a 6000-byte file does not load.
constexpr u32 kImageSize = cCorvathFileStruct::FILE_IMAGE_SIZE;

// A counting pattern that wraps at 256, e.g. Bytes(3, 254) gives 254, 255, 0, so a misplaced or
// missing byte shows up in a byte compare where zeros would not.
std::vector<u8> Bytes(u32 n, u8 seed) {
  std::vector<u8> out(n);
  for (u32 i = 0; i < n; ++i) out[i] = static_cast<u8>(seed + i);
  return out;
}

// Writes an object of the given type with `payload` bytes of contents at the current
// position of the image.
ERRVAL WriteObject(cCorvathFileStruct* image, u32 type, u32 payload) {
  // The 11 and 22 come back through GetA and GetB. WritePlaceholder reserves the 20 header bytes,
  // the payload follows, and WriteHeader fills the header in with the end position; the first
  // failing step's code is returned, and a zero payload skips the write.
  cFileObjectHeader header(type, 11, 22);
  ERRVAL err = header.WritePlaceholder(image);
  if (err != 0) return err;
  const std::vector<u8> data = Bytes(payload, 7);
  if (payload != 0 && (err = image->Write(data.data(), payload)) != 0) return err;
  return header.WriteHeader(image);
}

// The 13 leading bytes keep the header off position 0, so the stored end must be absolute: 13 + 20
// header + 40 payload = 73, which is also where the position is left.
TEST(FileObjectHeader, BackPatchedHeaderNamesTheEndOfItsObject) {
  auto image = std::make_unique<cCorvathFileStruct>();
  const std::vector<u8> lead = Bytes(13, 1);
  ASSERT_EQ(0, image->Write(lead.data(), 13));
  ASSERT_EQ(0, WriteObject(image.get(), FILE_OBJECT_ALGORITHM_PARAMETERS, 40));
  EXPECT_EQ(13u + 20u + 40u, image->GetPosition());

  // Stored bytes are little-endian: magic, type, end, a, b.
  const u8* raw = image->GetData() + 13;
  const u8 expected[20] = {0x98, 0x18, 0x12, 0xFC, 6, 0, 0, 0, 73, 0, 0, 0,
                           11,   0,    0,    0,    22, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(expected, raw, 20));

  // Back at the header: TestHeader checks magic and type and loads the fields, and SkipObject
  // moves to the stored end, 73.
  ASSERT_EQ(0, image->SetPosition(13));
  cFileObjectHeader read;
  ASSERT_EQ(0, read.TestHeader(image.get(), FILE_OBJECT_ALGORITHM_PARAMETERS));
  EXPECT_EQ(73u, read.GetEnd());
  EXPECT_EQ(11u, read.GetA());
  EXPECT_EQ(22u, read.GetB());
  ASSERT_EQ(0, read.SkipObject(image.get()));
  EXPECT_EQ(73u, image->GetPosition());
}

struct HeaderCase {
  const char* name;
  bool garbage;      // random bytes instead of a header
  u32 storedType;
  u32 askedType;
  ERRVAL expected;
};

// A stored type other than the one asked for gives ERRVAL_NOT_FOUND, while bytes without the magic
// give ERRVAL_FILE_TRUNCATED; each case starts from a fresh image.
TEST(FileObjectHeader, TestHeaderChecksMagicAndType) {
  const HeaderCase cases[] = {
      {"matching type", false, 6, 6, 0},
      {"type mismatch", false, 6, 3, ERRVAL_NOT_FOUND},
      {"garbage", true, 0, 6, ERRVAL_FILE_TRUNCATED},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = std::make_unique<cCorvathFileStruct>();
    if (c.garbage) {
      const std::vector<u8> noise = Bytes(64, 0x5A);
      ASSERT_EQ(0, image->Write(noise.data(), 64));
    } else {
      ASSERT_EQ(0, WriteObject(image.get(), c.storedType, 8));
    }
    // Writing leaves the position at the end, so the header is read after a rewind to 0.
    ASSERT_EQ(0, image->SetPosition(0));
    cFileObjectHeader header;
    EXPECT_EQ(c.expected, header.TestHeader(image.get(), c.askedType));
  }
}

TEST(FileImage, RefusesEverythingPastTheImageAndChangesNothing) {
  auto image = std::make_unique<cCorvathFileStruct>();
  const std::vector<u8> fill = Bytes(5995, 3);
  // 5995 + 10 would pass the 6000-byte image, so the write below is refused whole: position, size
  // and every byte of the image, tail included, stay as they were.
  ASSERT_EQ(0, image->Write(fill.data(), 5995));
  const std::vector<u8> before(image->GetData(), image->GetData() + kImageSize);

  const std::vector<u8> ten = Bytes(10, 99);
  EXPECT_EQ(ERRVAL_IMAGE_TOO_BIG, image->Write(ten.data(), 10));
  EXPECT_EQ(ERRVAL_FILESYSTEM, image->SetPosition(6000));
  EXPECT_EQ(5995u, image->GetPosition());
  EXPECT_EQ(5995u, image->GetSize());
  EXPECT_EQ(0, std::memcmp(before.data(), image->GetData(), kImageSize));

  u8 out[8];
  ASSERT_EQ(0, image->SetPosition(5990));
  // Reading 8 bytes at 5990 would go past the 5995 written bytes; the read is refused and the
  // position stays.
  EXPECT_EQ(ERRVAL_IMAGE_TOO_BIG, image->Read(out, 8));
  EXPECT_EQ(5990u, image->GetPosition());
}

TEST(FileImage, AnObjectReachingTheEndOfTheImageIsRefusedNotMisplaced) {
  // An object whose last byte would be byte 6000 cannot be loaded back from a file, so
  // its write is refused; one byte less fits, back-patches, saves and loads.
  auto image = std::make_unique<cCorvathFileStruct>();
  // kImageSize - 20 payload bytes plus the 20-byte header end at 6000; after Init the next object
  // starts at 0 again, and kImageSize - 21 payload bytes end at 5999.
  EXPECT_EQ(ERRVAL_IMAGE_TOO_BIG, WriteObject(image.get(), 3, kImageSize - 20));

  image->Init();
  ASSERT_EQ(0, WriteObject(image.get(), 3, kImageSize - 21));
  EXPECT_EQ(kImageSize - 1, image->GetPosition());
  ASSERT_EQ(0, image->SetPosition(0));
  cFileObjectHeader header;
  ASSERT_EQ(0, header.TestHeader(image.get(), 3));
  EXPECT_EQ(kImageSize - 1, header.GetEnd());
}

class FileImageOnDisk : public ::testing::Test {
protected:
  // Each test gets its own temporary root named by the run's random seed and the test name, with
  // an F folder that paths on F: resolve to after OsSetPlatformRoot; leftovers of an earlier run
  // are removed first.
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("orvex-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "F");
    OsSetPlatformRoot(root_.string());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Writes `length` pattern bytes straight into the F folder, without an image.
  void WriteHostFile(const char* name, u32 length) {
    std::ofstream out(root_ / "F" / name, std::ios::binary);
    const std::vector<u8> data = Bytes(length, 1);
    out.write(reinterpret_cast<const char*>(data.data()), length);
  }

  std::filesystem::path root_;
};

TEST_F(FileImageOnDisk, SavedImageLoadsBackByteExactly) {
  auto image = std::make_unique<cCorvathFileStruct>();
  ASSERT_EQ(0, WriteObject(image.get(), 3, 100));
  ASSERT_EQ(0, image->SaveFile("F:\\Prog.pre"));
  // Only the written 120 bytes (20 header + 100 payload) reach the file, and the load below finds
  // it under a differently cased name.
  EXPECT_EQ(120u, std::filesystem::file_size(root_ / "F" / "Prog.pre"));

  auto loaded = std::make_unique<cCorvathFileStruct>();
  ASSERT_EQ(0, loaded->LoadFile("F:\\prog.PRE"));
  EXPECT_EQ(0u, loaded->GetPosition());
  EXPECT_EQ(120u, loaded->GetSize());
  EXPECT_EQ(0, std::memcmp(image->GetData(), loaded->GetData(), 120));

  // Another reader of the program (a machine loading it, a session save archiving it)
  // does not keep a load out.
  cOpenFile reader;
  ASSERT_EQ(0, OpenExistingCorvathFileReadShared("F:\\Prog.pre", reader.Out(), true));
  auto meanwhile = std::make_unique<cCorvathFileStruct>();
  EXPECT_EQ(0, meanwhile->LoadFile("F:\\Prog.pre"));
  EXPECT_EQ(120u, meanwhile->GetSize());
}

struct LoadCase {
  const char* name;
  int length;  // -1: no file
  ERRVAL expected;
};

TEST_F(FileImageOnDisk, LoadRefusesMissingAndOversizedFiles) {
  const LoadCase cases[] = {
      {"missing", -1, ERRVAL_NOT_FOUND},
      {"one byte short of the image", 5999, 0},
      {"exactly the image", 6000, ERRVAL_IMAGE_TOO_BIG},
      {"larger", 7000, ERRVAL_IMAGE_TOO_BIG},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The name carries the length, so each case has its own file; the missing case's file is never
    // written. 5999 bytes load, 6000 or more are refused.
    const std::string name = std::string("L") + std::to_string(c.length) + ".pre";
    if (c.length >= 0) WriteHostFile(name.c_str(), static_cast<u32>(c.length));
    auto image = std::make_unique<cCorvathFileStruct>();
    EXPECT_EQ(c.expected, image->LoadFile(("F:\\" + name).c_str()));
    if (c.expected == 0) {
      EXPECT_EQ(static_cast<u32>(c.length), image->GetSize());
    }
  }
}

TEST_F(FileImageOnDisk, SaveReportsAFullDiskAndAnUnwritableFile) {
  auto image = std::make_unique<cCorvathFileStruct>();
  // 20 header + 50 payload = 70 bytes, more than the 50-byte limit set below.
  ASSERT_EQ(0, WriteObject(image.get(), 3, 50));
  {
    // A disk that takes only 50 bytes: the process's file size limit stands in for it.
    struct rlimit old {};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
    // Ignoring SIGXFSZ keeps the process alive so the write fails with EFBIG; the limit is
    // restored before the check, so a failing expectation cannot leave it in place.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 50;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const ERRVAL err = image->SaveFile("F:\\Full.pre");
    setrlimit(RLIMIT_FSIZE, &old);
    // The reason the system gave travels with the failure.
    EXPECT_EQ(ErrvalOfSystemError(EFBIG), err);
  }
  // Only the F folder was created under the root, so a path on Q: has no folder to create the file
  // in.
  EXPECT_EQ(ErrvalOfSystemError(ENOENT), image->SaveFile("Q:\\NoFolder\\x.pre"));
}

}  // namespace
