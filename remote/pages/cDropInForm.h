#pragma once
// The drop-in form (object 80) of the AUTO tab's drop-in page: the drop-in enable, the
// drop-in and drop-out times field by field (two-digit entry or steps) and the current time
// code, which Enter captures into either time.
#include "remote/pages/FormKeys.h"
#include "remote/pages/cTwoDigitEntry.h"
#include "remote/widgets/cDropInWidget.h"

class cPanelModel;
class iTimerListener;

enum DROP_IN_FIELD : u16 {
  DROP_IN_FIELD_ENABLE = 0,
  DROP_IN_FIELD_IN_HOURS = 1,
  DROP_IN_FIELD_IN_FRAMES = 4,
  DROP_IN_FIELD_OUT_HOURS = 5,
  DROP_IN_FIELD_OUT_FRAMES = 8,
};

class cDropInForm : public cDropInWidget, public iFormKeys {
 public:
  cDropInForm(cLinkSender* sender, cPanelModel& panel, iTimerListener* timerListener);

  // Field 0, no digit entry, not shown.
  void Create() override;
  // Reads the enable, the times and the time code, shows them and the form.
  void ShowForm();
  void HideForm();
  void EndDigits() override;
  void OnDigit(u8 digit) override;
  // Field 0 toggles the enable; a time field takes the running time code.
  u32 OnEnter() override;
  void OnStep(s32 step) override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;
  u32 OnSignal(const cAsyncMsg& message) override;

 private:
  void mToggleEnable();
  void mShowTimes(TIMECODE_STATUS in, TIMECODE_STATUS out);
  void mShowEnable();
  TIMECODE_STATUS mFetchTimecode();
  // Sends the times with one field of the field's group changed; the other group as the core
  // holds it.
  void mSendField(u16 field, TIMECODE_STATUS edited);

  cPanelModel& mPanel;
  iTimerListener* mTimerListener;
  cTwoDigitEntry mDigits;
  TIMECODE_STATUS mIn = 0;
  TIMECODE_STATUS mOut = 0;
  TIMECODE_STATUS mTimecode = 0;
  bool mShown = false;
};
