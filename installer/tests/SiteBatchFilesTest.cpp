/*
 * Pins the exact text of the five batch files for one set of places, with the running system on D,
 * the target E and the disc G, and checks that the development flag changes only the third file.
 */
#include "installer/SiteBatchFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(SiteBatchFiles, GoldenTextsForSystemDTargetEDiscG) {
  // The expected texts below show the fields as running system, target, disc and development flag,
  // and every command line ends in CR LF.
  const INSTALL_PLACES places{'D', 'E', 'G', false};
  EXPECT_EQ(SiteBatchFilePath(1), "C:\\Temp1.bat");
  EXPECT_EQ(SiteBatchFileText(1, places),
            "mkdir F:\\Orvex\r\n"
            "mkdir F:\\Orvex\\DriveE\r\n"
            "rmdir /S /Q F:\\Orvex\\DriveE\\UserPresets\r\n"
            "mkdir F:\\Orvex\\DriveE\\UserPresets\r\n"
            "rmdir /S /Q F:\\Orvex\\DriveE\\Auto\r\n"
            "mkdir F:\\Orvex\\DriveE\\Auto\r\n"
            "xcopy /E/Q F:\\Orvex\\DriveD\\UserPresets\\*.*  F:\\Orvex\\DriveE\\UserPresets\r\n"
            "xcopy /E/Q F:\\Orvex\\DriveD\\Auto\\*.*  F:\\Orvex\\DriveE\\Auto\r\n"
            "rmdir /S /Q F:\\Orvex\\DriveE\\Auto\\Temp\r\n"
            "mkdir F:\\Orvex\\DriveE\\Auto\\Temp\r\n");
  EXPECT_EQ(SiteBatchFileText(2, places),
            "attrib -r E:\\Orvex\\*.* /S\r\n"
            "rmdir /S /Q E:\\Orvex\r\n"
            "xcopy /E/Q/I G:\\Orvex\\*.* E:\\Orvex\r\n"
            "attrib -r E:\\Orvex\\FactoryPresets\\*.* /S\r\n");
  EXPECT_EQ(SiteBatchFileText(3, places),
            "attrib -r E:\\WinNT\\*.* /S\r\n"
            "rmdir /S /Q E:\\WinNT\r\n"
            "xcopy /E/Q/I G:\\DriveE\\WinNT\\*.* E:\\WinNT\r\n"
            "attrib -r E:\\WinNT\\*.*\r\n"
            "attrib -r C:\\boot.ini\r\n"
            "copy G:\\DriveE\\boot.ini C:\\boot.ini\r\n"
            "attrib +r C:\\boot.ini\r\n");
  EXPECT_EQ(SiteBatchFileText(4, places), "del /F/Q F:\\Orvex\\Diags\\*.ini\r\n");
  EXPECT_EQ(SiteBatchFileText(5, places), "dir  E: /S\r\ndir F:\\Orvex\\DriveE /S\r\n");
}

TEST(SiteBatchFiles, DevelopmentSystemKeepsTheBootConfiguration) {
  // With the development flag set, the third file stops after the operating system copy, and the
  // three lines that unlock, replace and relock C:\boot.ini are gone.
  const INSTALL_PLACES places{'D', 'E', 'G', true};
  EXPECT_EQ(SiteBatchFileText(3, places),
            "attrib -r E:\\WinNT\\*.* /S\r\n"
            "rmdir /S /Q E:\\WinNT\r\n"
            "xcopy /E/Q/I G:\\DriveE\\WinNT\\*.* E:\\WinNT\r\n"
            "attrib -r E:\\WinNT\\*.*\r\n");
  // These files are compared with the same places without the flag, not with fixed text, so they
  // follow the golden texts above.
  for (u32 number : {2u, 4u, 5u}) {
    EXPECT_EQ(SiteBatchFileText(number, places), SiteBatchFileText(number, {'D', 'E', 'G', false})) << number;
  }
}

}  // namespace
