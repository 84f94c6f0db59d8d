#pragma once
// The status line of the fixed screen: a text (mode 1) or the automation fields (mode 2).
// Every command but the lamp colour is sent only on change; the text only in mode 1, the
// automation fields only in mode 2. The meter thread writes the running timecode while the
// other threads write the rest, so every operation holds the line's lock.
#include "DRAV/interface/DravTypes.h"
#include "DRAV/interface/ParameterAttachmentStructure.h"
#include "remote/link/cFixedScreenSender.h"
#include "remote/widgets/ProxyCaches.h"

#include <mutex>

enum STATUS_LINE_MODE : u16 {
  STATUS_LINE_TEXT = 1,
  STATUS_LINE_AUTOMATION = 2,
};

class cStatusLine {
 public:
  explicit cStatusLine(cLinkSender* sender) : mFixedScreen(sender) {}

  // Text mode, nothing kept, the automation state field "stop", the times 0.
  void Reset();
  // A text longer than 64 characters is cut to its first 64; the whole text is compared with
  // the kept one, so such a text goes out again each time it is set.
  void SetText(const char* text);
  void SetMode(u16 mode);
  u16 Mode() const;
  // The automation master state (0 stop to 3 drop-in).
  void SetAutomationValue(u16 masterState);
  // Streams without waiting; dropped when the streaming queue is full.
  void SetTimecode(TIMECODE_STATUS time);
  void SetDropIn(TIMECODE_STATUS time);
  void SetDropOut(TIMECODE_STATUS time);
  void SetAutomationFlag(bool match);
  void SetLampColour(bool on);
  // "long name: long display text" of an attached parameter with a long name.
  void ShowParameter(const ParameterAttachmentStructure& record);

 private:
  bool mInAutomationMode() const { return mMode == STATUS_LINE_AUTOMATION; }

  mutable std::mutex mLock;
  cFixedScreenSender mFixedScreen;
  u16 mMode = STATUS_LINE_TEXT;
  cTextCache<FIXED_SCREEN_STATUS_TEXT_MAX> mText;
  cValueCache<u16> mAutomationValue{0};
  cValueCache<TIMECODE_STATUS> mTimecode{0}, mDropIn{0}, mDropOut{0};
  cValueCache<u16> mAutomationFlag{0};
};
