#pragma once
// The V-Page: the ten soft-row slots of the current machine's program (faders 1 to 8 and the
// joystick's X and Y axes) bound to records 0 to 9 of the panel model's attachment pool. While
// a V-Page mode is current the fader strips show it, fader moves set its parameters coarsely
// or, with fine adjustment, relative to a reference, and the joystick display shows the two
// axes. One V-Page (with one set of fine references) serves all four V-Page modes.
#include "remote/link/LinkRecords.h"

#include <array>

class cAsyncMsg;
class cJoystickDisplay;
class cPanelModel;

constexpr u32 VPAGE_FADERS = 8;
constexpr u32 VPAGE_SLOT_X = 8;
constexpr u32 VPAGE_SLOT_Y = 9;
constexpr u32 VPAGE_TICKS_BEFORE_JOYSTICK = 8;

class cVPage {
 public:
  cVPage(cPanelModel& panel, cJoystickDisplay& joystick) : mPanel(panel), mJoystick(joystick) {}

  // Link-up: not active, not drawn, no machine.
  void Create();
  void Enter(bool fromVPageMode);
  void Exit(bool toVPageMode);
  void Redraw(const char* title = "V-Page");
  void Clear();
  void DrawStrip(u32 fader, u8 flag);
  // Every key record of a V-Page mode; it never consumes the key.
  void Key(const LINK_RECEIVED_RECORD& record);
  void ToggleFine();
  void ResetFader(u32 fader);
  // -1 when nothing was sent.
  int Fader(const LINK_RECEIVED_RECORD& record);
  // The V-Page modes' handling (only while a V-Page mode is current). The V-PAGE page
  // handles signals 1 to 4 alike while it is shown, except that a program change keeps fine
  // adjustment and a machine change always redraws.
  void Signal(const cAsyncMsg& message);
  void PageSignal(const cAsyncMsg& message);
  // The strip scan; the joystick display refreshes after eight ticks with a change, or at a
  // tick without one, or at every tick for the V-PAGE page.
  void Tick(bool joystickEveryTick = false);

  bool IsActive() const { return mActive; }
  bool IsDrawn() const { return mDrawn; }
  s16 FineReference(u32 fader) const { return mFine[fader]; }

 private:
  bool mFineOn();
  void mLevel(u32 fader, u8 flag);
  void mAttachJoystick();
  void mHandle(const cAsyncMsg& message, bool page);

  cPanelModel& mPanel;
  cJoystickDisplay& mJoystick;
  bool mActive = false;
  bool mDrawn = false;
  s32 mMachine = -1;
  std::array<s16, VPAGE_FADERS> mFine{};
  u32 mPosition = 0;
  u32 mTicks = 0;
  const char* mTitle = "V-Page";
};
