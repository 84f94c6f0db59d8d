#pragma once
// The bank entry of the NAME and INFO pages: the name (or comment) of the register bank the
// Registers page browses, read from the core when another bank comes up and written back on
// save. Its box shows the bank's text as the core holds it.
#include "remote/pages/RegisterTextKind.h"
#include "remote/widgets/cMultiLineText.h"
#include "remote/widgets/cTextEntry.h"

#include <string>

class cPanelModel;

class cBankTextEntry : public cTextEntry {
 public:
  cBankTextEntry(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner, u32 index,
                 const REGISTER_TEXT_KIND& kind);

  void Create() override;
  void Show(bool shown) override;
  u32 OnSignal(const cAsyncMsg& message) override;
  u32 OnJoystick(const LINK_RECEIVED_RECORD& record) override;
  // Writes the entry's text to the bank being edited.
  void Save();
  // Reads the bank's text again and shows it, the cursor at the start.
  void Restore();
  cMultiLineText& Box() { return mBox; }

 private:
  std::string mReadBankText(u32 row);

  cPanelModel& mPanel;
  const REGISTER_TEXT_KIND& mKind;
  cMultiLineText mBox;
  bool mShown = false;
  s32 mLoadedRow = -1;
  s32 mEditedRow = -1;
  std::string mSaved;
};
