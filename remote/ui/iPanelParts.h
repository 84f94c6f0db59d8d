#pragma once
// Parts the panel model owns that later parts of the user interface fill in: the popup list,
// the option-row switcher and the shared text editor. Each stand-in is empty and sends
// nothing.
#include "remote/link/LinkRecords.h"

class cAsyncMsg;

class iPopupList {
 public:
  virtual ~iPopupList() = default;
  virtual void Create() {}
  virtual bool IsShown() const { return false; }
  // A key equal to the held key while the list is shown; its answer is the key's.
  virtual u32 OnKey(const LINK_RECEIVED_RECORD& /*record*/) { return 0; }
  virtual void Close() {}
};

class iOptionRowSwitcher {
 public:
  virtual ~iOptionRowSwitcher() = default;
  virtual void Create() {}
  // A soft key (state 0 pressed, 1 released; column 0 to 7); non-zero when taken.
  virtual u32 OnSoftKey(u32 /*state*/, u32 /*column*/) { return 0; }
  // Non-zero when the record was the switcher's own timer.
  virtual u32 OnTimer(const LINK_RECEIVED_RECORD& /*record*/) { return 0; }
  virtual void OnSignal(const cAsyncMsg& /*message*/) {}
};

class iTextEditor {
 public:
  virtual ~iTextEditor() = default;
  virtual void Create() {}
  // A joystick record the open editor takes (non-zero).
  virtual u32 OnJoystick(const LINK_RECEIVED_RECORD& /*record*/) { return 0; }
};
