// The firmware files the simulated card puts on the system drive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/fennapi/FennFirmwareFiles.h"
#include "platform/os/DriveMap.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FennFirmwareFiles, TheDramTestProgramIsWrittenAndRepairedWhenItDiffers) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvex-fenn-XXXXXX").string();
  const std::string root = mkdtemp(pattern.data());
  OsSetPlatformRoot(root);
  std::filesystem::create_directories(root + "/D");
  EXPECT_EQ(FennDramTestPath("D:"), "D:\\Orvex\\Fenn\\DramTest.pci");
  ASSERT_TRUE(WriteFennDramTestProgram("D:"));
  const std::string image = Read(root + "/D/Orvex/Fenn/DramTest.pci");
  // The parameter block, then the code from 4020h, which starts by disabling interrupts.
  ASSERT_GT(image.size(), 0x20u);
  EXPECT_LE(image.size(), 0x4000u);
  EXPECT_EQ(static_cast<unsigned char>(image[0x20]), 0xF3);
  EXPECT_EQ(static_cast<unsigned char>(image[0x0B]), 0x30);  // the default base, 3000h

  // An empty, a damaged and a read-only file are each written anew; nothing else is left.
  std::string damaged = image;
  damaged[0x30] ^= 0x01;
  for (const std::string& stored : {std::string(), damaged, std::string("other")}) {
    std::ofstream(root + "/D/Orvex/Fenn/DramTest.pci", std::ios::binary | std::ios::trunc) << stored;
    if (stored == "other") std::filesystem::permissions(root + "/D/Orvex/Fenn/DramTest.pci", std::filesystem::perms::owner_read);
    EXPECT_TRUE(WriteFennDramTestProgram("D:"));
    EXPECT_EQ(Read(root + "/D/Orvex/Fenn/DramTest.pci"), image);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root + "/D/Orvex/Fenn"), {}), 1);
  std::error_code error;
  std::filesystem::remove_all(root, error);
}

}  // namespace
