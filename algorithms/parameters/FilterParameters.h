#pragma once
// The filter parameters: a low-pass and a high-pass filter of the algorithm chosen from
// the cut-off table, and a delay voice's filter that is either.
#include "algorithms/parameters/cPlugInParameter.h"

struct FILTER_TEXT_FORM;

// A low-pass filter; at or above the maximum in force it passes everything.
class cSimpleTervFilter : public cPlugInParameter {
public:
  // The maximum in force: 88 (22 kHz the last entry) up to 48 kHz, 99 above, never more
  // than the row's maximum.
  static constexpr s16 NORMAL_SPEED_MAXIMUM = 88;
  static constexpr s16 DOUBLE_SPEED_MAXIMUM = 99;
  static constexpr u32 NORMAL_SPEED_LAST_RATE = 48000;

protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;

private:
  void mFormat(char* text, s16 value, const FILTER_TEXT_FORM& form);
};

// A high-pass filter: 0 is off, a value v above uses cut-off entry v - 1.
class cSimpleHipassFilter : public cSimpleTervFilter {
protected:
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;

private:
  void mFormat(char* text, s16 value, const FILTER_TEXT_FORM& form);
};

// A voice filter: 0 to 87 low-pass, 88 off, 89 to 176 high-pass (entry v - 89).
class cVoiceFilter : public cPlugInParameter {
public:
  static constexpr s16 PASS_VALUE = 88;
  static constexpr s16 FIRST_HIGH_PASS = 89;

protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

cParameter* CreateSimpleFilter();
cParameter* CreateSimpleHipassFilter();
cParameter* CreateVoiceFilter();
