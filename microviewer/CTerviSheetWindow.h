#pragma once
// The viewer sheet's window on the caller's user-interface loop: its three pages as forms
// (one shown at a time; the "Page" pick list at the top of each is the sheet's tabs), the
// controls bound to the page models' actions and state. The lists draw the model's rows,
// their pixel positions mapped to columns (SHEET_PIXELS_PER_COLUMN). Close (Escape) ends
// the window; the owner hears it through onClosed, after the window is off the desk.
#include "microviewer/CTerviSheet.h"
#include "platform/ui/cFormDesk.h"

#include <functional>
#include <string>

constexpr int SHEET_PIXELS_PER_COLUMN = 9;

// The controls of the pages.
enum SHEET_CONTROL : u32 {
  SHEET_PAGE = 100,
  WCS_LIST = 200, WCS_COEFFICIENT, WCS_COEF, WCS_OFFSET_FIELD, WCS_OFFSET, WCS_MEM_WRITE, WCS_MEM_ADF,
  WCS_DLMU_GATE, WCS_TIMES_ONE, WCS_ADD, WCS_USE_DLMU, WCS_STEP, WCS_READ_ADF, WCS_WRITE_ADF, WCS_TIME,
  WCS_RATE_44, WCS_RATE_48, WCS_RATE_96, WCS_SECOND_TIME, WCS_HEX, WCS_CHANGES_ONLY, WCS_RELOAD,
  DLMU_LIST = 300, DLMU_PITCH, DLMU_ALL_COEF, DLMU_ALL_PITCH, DLMU_RELOAD,
  CONFIG_CARD_0 = 400, CONFIG_CARD_1, CONFIG_Z80_0, CONFIG_Z80_1, CONFIG_CHIP_0, CONFIG_CHIP_1,
};

// A model row as a form row: parts at columns, red kept.
FORM_ROW SheetFormRow(const ListRow& row);

class CTerviSheetWindow : public iFormListener, public iUiTarget {
 public:
  CTerviSheetWindow(CTerviSheet& sheet, cUiLoop& loop, cFormDesk& desk, std::string target);
  ~CTerviSheetWindow() override;
  CTerviSheetWindow(const CTerviSheetWindow&) = delete;
  CTerviSheetWindow& operator=(const CTerviSheetWindow&) = delete;

  cForm& Page(int index) { return *mPages[index]; }
  int ShownPage() const { return mShown; }
  std::function<void()> onClosed;

  void OnFormCommand(cForm& form, u32 id) override;
  void OnFormEdit(cForm& form, u32 id) override;
  void OnUiMessage(const UI_MESSAGE& message) override;

 private:
  void BuildWcs();
  void BuildDlmu();
  void BuildConfig();
  void ShowPage(int index);
  void WcsCommand(u32 id);
  void DlmuCommand(u32 id);
  void ConfigCommand(u32 id);
  void ShowWcs();
  void ShowDlmu();
  void ShowConfig();

  CTerviSheet& mSheet;
  cUiLoop& mLoop;
  cFormDesk& mDesk;
  std::string mTarget;
  cForm mWcs;
  cForm mDlmu;
  cForm mConfig;
  cForm* mPages[3];
  int mShown = 0;
};
