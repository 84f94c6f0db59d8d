#pragma once
// The register entry of the NAME and INFO pages: the pending name (or comment) of the register
// the next store writes, held per machine in the panel model, with each machine's cursor and
// highlighted character kept across machine changes. Its box shows the running program's text.
#include "remote/pages/RegisterTextKind.h"
#include "remote/ui/PanelMachineRecord.h"
#include "remote/widgets/cMultiLineText.h"
#include "remote/widgets/cTextEntry.h"

#include <array>

class cPanelModel;

class cRegisterTextEntry : public cTextEntry {
 public:
  cRegisterTextEntry(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner, u32 index,
                     const REGISTER_TEXT_KIND& kind);

  void Create() override;
  void Show(bool shown) override;
  u32 OnSignal(const cAsyncMsg& message) override;
  u32 OnJoystick(const LINK_RECEIVED_RECORD& record) override;
  // The pending text of the current machine takes the entry's text.
  void KeepText();
  // Shows the current machine's pending text again, the cursor at the start.
  void Restore();
  cMultiLineText& Box() { return mBox; }

 private:
  struct POSITION {
    u16 scroll = 0;
    u16 cursor = 0;
    u16 highlight = 0;
  };
  char* mPending(u32 machine);
  u32 mPendingSize() const;
  // The running program's name or comment of a machine, empty without one.
  void mProgramText(u32 machine, char* text, u32 size);
  void mSavePosition(s32 machine);
  void mShowMachine();

  cPanelModel& mPanel;
  const REGISTER_TEXT_KIND& mKind;
  cMultiLineText mBox;
  std::array<POSITION, PANEL_MACHINE_RECORDS> mPositions{};
  bool mShown = false;
  s32 mShownMachine = -1;
};
