#pragma once
// One DSP card's page of the CONFIG tab: the configuration browser, the card's input and
// output routing and the card panel. A highlighted configuration's stored routing and layout
// are previewed when the load timer expires; a chosen one (digit or enter) is sent to the
// core (`PartitionUnit`) at the expiry, a later choice within the time replacing it. A choice
// the timer drops without loading it is forgotten, never loaded later.
#include "remote/pages/CardConfigKinds.h"
#include "remote/pages/cCardConfigBrowser.h"
#include "remote/pages/cCardPanel.h"
#include "remote/ui/cRemotePage.h"
#include "remote/widgets/cCancelLabel.h"
#include "remote/widgets/cRemoteTimer.h"
#include "remote/widgets/cRoutingElement.h"
#include "remote/widgets/cScreenOptionsRow.h"

constexpr s32 CONFIG_NOT_PENDING = -1;

class cCardConfigPage : public cRemotePage, public iOptionsListener {
 public:
  cCardConfigPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex, const CARD_CONFIG_KIND& kind);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  void Selected() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnElementEvent(u32 element, u32 event, u32 value, u32 extra) override;
  void OnOptionsEvent(u32 id, u32 event, u32 index, u32 value) override;

  s32 Pending() const { return mPending; }
  bool CancelAvailable() const { return mCancelAvailable; }
  cCardConfigBrowser& Browser() { return mBrowser; }
  cInputRouting& Inputs() { return mInputs; }
  cOutputRouting& Outputs() { return mOutputs; }

 private:
  void mShowCurrent();
  void mPreview(u32 number);
  void mSettle(bool showCurrent);
  void mLoad(PARTITION_GROUP group);
  void mCancelPreview(bool status);
  // CANCEL pressed (key 200, left, right or an option): only while available; the preview
  // and any choice still waiting for the timer are dropped.
  void mUserCancel();
  void mUpdateCancel();

  const CARD_CONFIG_KIND& mKind;
  bool mActive = false;
  s32 mPending = CONFIG_NOT_PENDING;
  cCardConfigBrowser mBrowser;
  cInputRouting mInputs;
  cOutputRouting mOutputs;
  cRemoteTimer mLoadTimer;
  cCardPanel mCardPanel;
  cCancelLabel mCancel;
  bool mCancelAvailable = false;
};
