/*
 * mImage is declared first, so it exists before the pages bind to it.
 */
#include "microviewer/CTerviSheet.h"

CTerviSheet::CTerviSheet(CMicroListerApp& app) : mImage(app), mWcs(mImage), mDlmu(mImage), mConfig(mImage) {
  mWcs.LinkDlmuPage(&mDlmu);
  mDlmu.LinkWcsPage(&mWcs);
}
