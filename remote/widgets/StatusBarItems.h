#pragma once
// The seven items of the status bar, each on its own object of layer 1. Create creates the
// object, shows it and draws the current value; each item redraws on the notifications it
// follows.
#include "DRAV/interface/DravTypes.h"
#include "remote/widgets/cIndicator.h"
#include "remote/widgets/cStatusField.h"
#include "remote/widgets/cTextBox.h"
#include "remote/widgets/iFramePart.h"

class cPanelModel;

// "44.1K", "48K", "88.2K", "96K", else "?".
const char* SampleRateText(SAMPLE_RATE rate);
// "INT" for both internal clocks, "BNC", "AES", else "?".
const char* ClockSourceText(u32 source);

class cSampleRateBox : public cTextBox, public iFramePart {
 public:
  cSampleRateBox(cLinkSender* sender, cPanelModel& panel);
  void CreatePart() override;
  void OnFrameSignal(const cAsyncMsg& message) override;

 private:
  void mDraw(SAMPLE_RATE rate);
  cPanelModel& mPanel;
  SAMPLE_RATE mShown = 0;
};

class cClockSourceBox : public cTextBox, public iFramePart {
 public:
  cClockSourceBox(cLinkSender* sender, cPanelModel& panel);
  void CreatePart() override;
  void OnFrameSignal(const cAsyncMsg& message) override;

 private:
  cPanelModel& mPanel;
};

class cAutomationStateBox : public cTextBox, public iFramePart {
 public:
  cAutomationStateBox(cLinkSender* sender, cPanelModel& panel);
  void CreatePart() override;
  void OnFrameSignal(const cAsyncMsg& message) override;

 private:
  void mDraw();
  cPanelModel& mPanel;
};

class cLockIndicator : public cIndicator, public iFramePart {
 public:
  cLockIndicator(cLinkSender* sender, cPanelModel& panel);
  void CreatePart() override;
  void OnFrameSignal(const cAsyncMsg& message) override;

 private:
  cPanelModel& mPanel;
};

class cMachineStatusField : public cStatusField, public iFramePart {
 public:
  cMachineStatusField(cLinkSender* sender, cPanelModel& panel);
  void CreatePart() override;
  void OnFrameSignal(const cAsyncMsg& message) override;

 private:
  void mDrawCurrent();
  void mDrawMutes();
  void mDrawColours(s32 machine);
  void mDrawAllColours();
  cPanelModel& mPanel;
};

// The global-mix (signal 21) or global-I/O (signal 22) lamp of the current machine.
class cGlobalIndicator : public cIndicator, public iFramePart {
 public:
  enum KIND { GLOBAL_MIX, GLOBAL_IO };
  cGlobalIndicator(cLinkSender* sender, cPanelModel& panel, KIND kind);
  void CreatePart() override;
  void OnFrameSignal(const cAsyncMsg& message) override;

 private:
  void mDraw(bool on);
  cPanelModel& mPanel;
  KIND mKind;
};
