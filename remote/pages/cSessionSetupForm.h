#pragma once
// The automation setup form (object 70) of the AUTO tab's setup page: the working session's
// offset (two-digit entry or steps per field), time-code rate, flywheel offset, name, notes and
// the status line's time-code display. It sends every change to the core and shows what the
// core's notifications report.
#include "remote/pages/FormKeys.h"
#include "remote/pages/cTwoDigitEntry.h"
#include "remote/widgets/cSessionSetupWidget.h"

class cPanelModel;
class iTimerListener;

class cSessionSetupForm : public cSessionSetupWidget, public iFormKeys {
 public:
  cSessionSetupForm(cLinkSender* sender, cPanelModel& panel, iTimerListener* timerListener);

  // Field 0, no digit entry, not shown; the time-code display on while a session is open.
  void Create() override;
  // Fills every field from the core and shows the form.
  void ShowForm();
  void HideForm();
  // Ends a pending two-digit entry (the refresh timer, when it runs, is stopped).
  void EndDigits() override;
  void OnDigit(u8 digit) override;
  u32 OnEnter() override;
  void OnStep(s32 step) override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;
  u32 OnSignal(const cAsyncMsg& message) override;

  const char* Name() const { return mName; }
  const char* Notes() const { return mNotes; }
  bool TimecodeDisplay() const { return mDisplay; }

 private:
  void mSetDisplay(bool on);
  void mShowOffset(TIMECODE_STATUS offset);
  void mShowTimecode();
  void mFetchName();
  void mFetchNotes();

  cPanelModel& mPanel;
  iTimerListener* mTimerListener;
  cTwoDigitEntry mDigits;
  TIMECODE_STATUS mOffset = 0;
  bool mDisplay = false;
  s32 mFlywheel = 0;
  char mName[SESSION_NAME_SIZE] = {};
  char mNotes[SESSION_NOTES_SIZE] = {};
  bool mShown = false;
};
