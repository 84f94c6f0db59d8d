#pragma once
// The program bank browser (object 14) of the Programs page: the factory preset banks of the
// current machine's partition type (at most 23), with LED 6 lit while it has its page's focus.
#include "DRAV/interface/PresetRecords.h"
#include "remote/widgets/cLedControl.h"
#include "remote/widgets/cSteppingBankBrowser.h"

#include <array>

class cPanelModel;

constexpr u32 PROGRAM_BANKS_MAX = 23;

class cProgramBankBrowser : public cSteppingBankBrowser {
 public:
  cProgramBankBrowser(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner, u32 index);

  // Reset, names cleared, an empty information line, the object with its captions.
  void Create() override;
  void Show(bool shown) override;
  u32 SetFocus(u32 visible, u32 focused, u32 direction) override;
  u32 Count() const override { return mCount; }

  // The bank count and names for the current machine's partition type.
  void LoadNames();
  // After a machine change: only when the partition type differs from the previous machine's,
  // the selection is reset, the names reloaded and the rows redrawn.
  void RefreshForMachine();
  // A note in place of the information line.
  void ShowNote(const char* text);

 protected:
  const char* mName(u32 index) const override;
  void mShowInformation() override;

 private:
  cPanelModel& mPanel;
  cLedControl mLeds;
  u32 mCount = 0;
  std::array<char[BANK_NAME_SIZE], PROGRAM_BANKS_MAX> mNames{};
  std::array<char[BANK_COMMENT_SIZE], PROGRAM_BANKS_MAX> mComments{};
};
