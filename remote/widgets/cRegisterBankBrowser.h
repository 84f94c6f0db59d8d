#pragma once
// The register bank browser (object 17): the 100 register banks and the 10 floppy banks
// ("F: %s"), with LED 6 lit while it has its page's focus. Its first-digit flag stays set
// until the page clears it; focus changes are reported to the page as event 2.
#include "DRAV/interface/PresetRecords.h"
#include "remote/widgets/RegisterBanks.h"
#include "remote/widgets/cLedControl.h"
#include "remote/widgets/cSteppingBankBrowser.h"

#include <array>

class cPanelModel;

class cRegisterBankBrowser : public cSteppingBankBrowser {
 public:
  cRegisterBankBrowser(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner, u32 index);

  // Reset, the object with its captions, and the names of all 110 banks.
  void Create() override;
  void Show(bool shown) override;
  u32 SetFocus(u32 visible, u32 focused, u32 direction) override;
  u32 Count() const override { return REGISTER_BANK_ROWS; }
  void ReloadNames();
  // Names read without a machine current are read again (and the rows drawn) once there is
  // one; without one the core gives no bank data (the screens are created at link-up,
  // before the panel knows its machine).
  void ReadNamesIfMissing();
  // The comment of a row's bank on the information line.
  void ShowComment(u32 row);

 protected:
  const char* mName(u32 index) const override;
  u8 mAttribute(u32 index) const override { return index < REGISTER_ROWS ? 0 : 1; }
  void mShowInformation() override;

 private:
  cPanelModel& mPanel;
  cLedControl mLeds;
  std::array<char[BANK_NAME_SIZE + 3], REGISTER_BANK_ROWS> mNames{};
  bool mNamesRead = false;
};
