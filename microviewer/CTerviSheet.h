#pragma once
// The viewer sheet "DorazAdov Disassembler": one chip image and its three pages, "WCS",
// "DLMU Status" and "Configuration".
#include "microviewer/CDlmuPage.h"
#include "microviewer/CTervConfig.h"
#include "microviewer/CWcsPage.h"

class CTerviSheet {
 public:
  static constexpr const char* kTitle = "DorazAdov Disassembler";
  static constexpr const char* kPageCaptions[3] = {"WCS", "DLMU Status", "Configuration"};

  explicit CTerviSheet(CMicroListerApp& app);
  CTerviSheet(const CTerviSheet&) = delete;
  CTerviSheet& operator=(const CTerviSheet&) = delete;

  CChipImage& Image() { return mImage; }
  CWcsPage& Wcs() { return mWcs; }
  CDlmuPage& Dlmu() { return mDlmu; }
  CTervConfig& Config() { return mConfig; }

 private:
  CChipImage mImage;
  CWcsPage mWcs;
  CDlmuPage mDlmu;
  CTervConfig mConfig;
};
