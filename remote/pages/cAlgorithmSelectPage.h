#pragma once
// Edit mode's algorithm page: chooses the current machine's algorithm (menu 5), assigns the
// selected parameter to a V-Page fader or joystick axis (menus 6 and 7), toggles the mix type,
// and shows one of two sub-pages that edit the parameters: the standard parameter page or
// the delay voice page, remembered per algorithm in the machines' records.
#include "DRAV/interface/DravTypes.h"
#include "DRAV/interface/SoftRowSlot.h"
#include "remote/pages/AlgorithmSubPages.h"
#include "remote/pages/cAlgorithmParameterPage.h"
#include "remote/pages/cDelayVoicePage.h"
#include "remote/ui/iPanelParts.h"
#include "remote/widgets/cScreenOptionsRow.h"

#include <string>

enum ALGORITHM_MENU : u32 {
  MENU_SUB_PAGES = 4,
  MENU_ALGORITHMS = 5,
  MENU_VPAGE_FADERS = 6,
  MENU_VPAGE_JOYSTICK = 7,
};
constexpr u32 NO_ALGORITHM_ITEM = 0xFFFFFFFF;

class cAlgorithmSelectPage : public cRemotePage,
                             public iSoftKeyMenuListener,
                             public iOptionsListener {
 public:
  cAlgorithmSelectPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 DrawTab() override;
  u32 ClearTab() override;
  void Selected() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnTick() override;
  u32 OnFader(const LINK_RECEIVED_RECORD& record) override;
  u32 OnSoftButton(u32 state, u32 index) override;
  void OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) override;
  void OnOptionsEvent(u32 id, u32 event, u32 index, u32 value) override;

  ALGORITHM_SUB_PAGE SubPage() const { return mSubPage; }
  bool TwoTypes() const { return mTwoTypes; }
  cAlgorithmParameterPage& StandardPage() { return mStandard; }
  cDelayVoicePage& VoicePage() { return mVoices; }

 private:
  cRemotePage& mPage(ALGORITHM_SUB_PAGE page);
  void mRefresh();
  void mSwitchTo(ALGORITHM_SUB_PAGE page);
  void mRemember(DSP_UNIT_ID unit, u32 partition, ALGORITHM_SUB_PAGE page);
  void mChooseByAlgorithm(DSP_UNIT_ID unit, u32 partition);
  void mForgetAll();
  void mFillSubPages();
  void mFillAlgorithms();
  void mFillSlots(u32 first, u32 count, bool joystick);
  void mRefillShownMenu();
  std::string mSlotDescription(const SOFT_ROW_SLOT& slot);
  void mAssign(u32 slot);
  void mToggleMixType();
  void mPassToBoth(const cAsyncMsg& message);

  cAlgorithmParameterPage mStandard;
  cDelayVoicePage mVoices;
  ALGORITHM_SUB_PAGE mSubPage = SUB_PAGE_STANDARD;
  bool mTwoTypes = false;
  bool mActive = false;
};
