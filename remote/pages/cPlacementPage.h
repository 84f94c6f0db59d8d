#pragma once
// The INPUTS and OUTPUTS pages of Edit mode: the levels of a shell's channels on the faders,
// their positions on the placement, a channel chosen for the joystick display (and, with
// J-STICK, for the V-Page joystick), and the machine's I/O type. Each shell channel c owns
// the shell parameters 3c (level), 3c + 1 (X) and 3c + 2 (Y). The tick shows one changed
// channel a display tick.
#include "remote/pages/PlacementPageKinds.h"
#include "remote/pages/cCircularScan.h"
#include "remote/pages/cEditFaderStrip.h"
#include "remote/pages/cPlacementElement.h"
#include "remote/ui/cRemotePage.h"
#include "remote/widgets/cMultiLineText.h"
#include "remote/widgets/cRemoteTimer.h"
#include "remote/widgets/cScreenOptionsRow.h"

#include <string>

constexpr double PLACEMENT_SCALE = 0.4242424;
constexpr u32 PLACEMENT_OPTION_JOYSTICK = 0;
constexpr u32 PLACEMENT_OPTION_IO_TYPE = 1;

class cPlacementPage : public cRemotePage, public iOptionsListener {
 public:
  cPlacementPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex, const PLACEMENT_PAGE_KIND& kind);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 DrawTab() override;
  u32 ClearTab() override;
  void Selected() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnElementEvent(u32 element, u32 event, u32 value, u32 extra) override;
  u32 OnTick() override;
  u32 OnFader(const LINK_RECEIVED_RECORD& record) override;
  void OnOptionsEvent(u32 id, u32 event, u32 index, u32 value) override;

  cPlacementElement& Placement() { return mPlacement; }
  bool HasPanners() const { return mPanners; }
  cEditFaderStrip& Strip() { return mStrip; }

 private:
  void mAttachAndDraw(bool redraw);
  void mDetach();
  void mDrawStrip();
  bool mPreparePlacement();
  void mNoPanners();
  void mDrawPlacement();
  void mSetHelp(const char* text);
  void mSelectNow(u8 channel);
  bool mUpdateChannel(u32 channel);
  void mAssignJoystick();
  void mToggleIoType();
  u8& mStoredChannel();
  bool mHasAlgorithm();
  bool mKeysEnabled();
  bool mFixed(u32 channel);

  const PLACEMENT_PAGE_KIND& mKind;
  cMultiLineText mHelp;
  cPlacementElement mPlacement;
  cRemoteTimer mChannelTimer;
  cEditFaderStrip mStrip;
  cCircularScan mScan;
  std::string mHelpShown;
  bool mAttached = false;
  bool mActive = false;
  bool mPanners = false;
  u8 mChannels = 0;
  PANNER_MODE mMode = PANNER_BOTH_AXES;
  u8 mNoChannel = NO_PLACEMENT_CHANNEL;
};
