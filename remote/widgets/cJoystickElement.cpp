/*
 * Drives the joystick display from two attached parameter records. mSetAxisState decides which
 * axes can follow the stick, and mSetLockState switches the lock together with LED 3 and the lock
 * mark. mApplyStick maps the stick's 0 to 230 travel into each parameter's range and writes the
 * parameters while locked. Poll and Refresh redraw names, texts and positions. The frozen flag
 * makes Attach only store, and makes Refresh, Poll, the stick and the lock calls return without
 * sending.
 */
#include "remote/widgets/cJoystickElement.h"

#include "DRAV/interface/CommandCodes.h"
#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "remote/link/cFixedScreenSender.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstring>

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
constexpr u32 JOYSTICK_FLAG = 1u << 5;

// a / b rounded to the nearest integer, halves up (a >= 0, b > 0).
u32 RoundedDivide(u64 a, u64 b) { return static_cast<u32>((2 * a + b) / (2 * b)); }

bool IsShell(u32 ownerClass) {
  return ownerClass == TARGET_INPUT_SHELL || ownerClass == TARGET_OUTPUT_SHELL;
}

u32 Range(const PARAMETER_SNAPSHOT& axis) {
  // An equal or inverted range counts as 0, which callers treat as a parameter with nothing to
  // show or follow.
  return axis.maximum > axis.minimum ? static_cast<u32>(axis.maximum - axis.minimum) : 0;
}

// The parameter's position on the display's 0 to 74 scale; the centre for an empty range.
u8 Position(const PARAMETER_SNAPSHOT& axis) {
  const u32 range = Range(axis);
  if (range == 0) return JOYSTICK_CENTRE;
  // A value below the minimum clamps to offset 0, and the result is capped at 74. For example,
  // minimum -10, maximum 90 and value 40 give offset 50, and (7400 + 100) / 200 = 37.
  const s32 offset = std::max<s32>(0, axis.value - axis.minimum);
  return static_cast<u8>(std::min<u32>(RoundedDivide(u64(offset) * JOYSTICK_SCALE, range),
                                       JOYSTICK_SCALE));
}

PARAMETER_SNAPSHOT Read(const ParameterAttachmentStructure* record) {
  // A null record yields a value-initialised snapshot instead of a read.
  return record == nullptr ? PARAMETER_SNAPSHOT{} : SnapshotAttachment(*record);
}

}  // namespace

cJoystickElement::cJoystickElement(cLinkSender* sender, cPanelModel& panel, u8 id)
    : cJoystickWidget(sender, id), mPanel(panel), mLeds(sender) {}

void cJoystickElement::Create() {
  // Only the element's own state is reset; the held stick position survives, so the next
  // mApplyStick starts from it.
  mFrozen = false;
  mLocked = false;
  mLockState = JOYSTICK_LOCK_RESET;
  mAxisState = JOYSTICK_NOT_ASSIGNED;
  mX = mY = nullptr;
  mTitle[0] = '\0';
  cJoystickWidget::Create();
}

bool cJoystickElement::mHasAlgorithm() { return mPanel.CurrentAlgorithmID() != -1; }

void cJoystickElement::Attach(const char* title, ParameterAttachmentStructure* x,
                              ParameterAttachmentStructure* y) {
  mX = x;
  mY = y;
  const size_t length = title == nullptr ? 0 : strnlen(title, JOYSTICK_TEXT_MAX);
  // With a null title the length is 0, so only the terminator is written; mTitle has one byte
  // beyond JOYSTICK_TEXT_MAX for it.
  std::memcpy(mTitle, title == nullptr ? "" : title, length);
  mTitle[length] = '\0';
  // While frozen, only the records and the title are stored; InitJoystickDisplay sends them later.
  if (mFrozen) return;
  // Axis state and title go with draw 0, so the Redraw inside Refresh shows them together. The
  // stick is then reapplied, which maps its position into the new ranges and, if locked, writes it
  // to the new parameters.
  mSetAxisState(DRAW_LATER);
  SetTitle(DRAW_LATER, mTitle);
  Refresh();
  mApplyStick(mStickX, mStickY);
}

void cJoystickElement::mSetAxisState(u32 draw) {
  const PARAMETER_SNAPSHOT x = Read(mX);
  const PARAMETER_SNAPSHOT y = Read(mY);
  u16 state;
  // Without an algorithm the state is forced to not assigned and drawn at once, whatever draw was
  // asked.
  if (!mHasAlgorithm()) {
    state = JOYSTICK_NOT_ASSIGNED;
    draw = DRAW;
  } else if (x.attached && y.attached) {
    const bool oneShell = IsShell(x.ownerClass) && x.ownerClass == y.ownerClass;
    // Two parameters of one shell fit only when their indices have % 3 of 1 and 2, for example 4
    // and 5. Otherwise both must carry flag bit 5.
    const bool fits = oneShell ? x.parameterIndex % 3 == 1 && y.parameterIndex % 3 == 2
                               : (x.flags & JOYSTICK_FLAG) != 0 && (y.flags & JOYSTICK_FLAG) != 0;
    state = !fits ? JOYSTICK_CANNOT_FOLLOW
                  : Range(y) == 0 ? JOYSTICK_X_AXIS_ONLY : JOYSTICK_BOTH_AXES;
  } else if (x.attached) {
    if (Range(x) == 0) {
      state = JOYSTICK_NOT_ASSIGNED;
    } else {
      // Alone, only a shell parameter with index % 3 == 1 can follow; any other X with a range
      // cannot.
      state = IsShell(x.ownerClass) && x.parameterIndex % 3 == 1 ? JOYSTICK_X_AXIS_ONLY
                                                                  : JOYSTICK_CANNOT_FOLLOW;
    }
  } else {
    state = y.attached ? JOYSTICK_CANNOT_FOLLOW : JOYSTICK_NOT_ASSIGNED;
  }
  mAxisState = state;
  SetAxisState(draw, state);
  // Any assigned state requests unlocked, so re-evaluating drops an existing lock.
  mSetLockState(draw, state != JOYSTICK_NOT_ASSIGNED ? JOYSTICK_UNLOCKED : JOYSTICK_LOCK_NONE);
}

void cJoystickElement::mSetLockState(u32 draw, u32 requested) {
  const bool anyValid = Read(mX).attached || Read(mY).attached;
  // With no algorithm or with no record attached, the state is forced to none.
  const u32 state = !mHasAlgorithm() || !anyValid ? JOYSTICK_LOCK_NONE : requested;
  // A repeated state sends nothing and leaves the LED untouched.
  if (state == mLockState) return;
  mLockState = state;
  switch (state) {
    case JOYSTICK_UNLOCKED:
      mLocked = false;
      mLeds.SetLed(LED_JOYSTICK_LOCKED, LED_OFF);
      SetLocked(draw, false);
      break;
    case JOYSTICK_LOCKED:
      mLocked = true;
      mLeds.SetLed(LED_JOYSTICK_LOCKED, LED_ON);
      SetLocked(draw, true);
      // Locking applies the held stick position at once, so the parameters jump to it.
      mApplyStick(mStickX, mStickY);
      break;
    default:
      mLocked = false;
      // The none state also sends axis state 3 to the display, although mAxisState keeps its
      // value.
      SetAxisState(draw, JOYSTICK_NOT_ASSIGNED);
      SetLocked(draw, false);
      mLeds.SetLed(LED_JOYSTICK_LOCKED, LED_OFF);
      break;
  }
}

void cJoystickElement::ClearLockState(u32 draw) {
  if (mFrozen) return;
  // With the axis state cleared, ToggleLock ignores the key until the axis state is evaluated
  // again.
  mAxisState = JOYSTICK_NOT_ASSIGNED;
  mSetLockState(draw, JOYSTICK_LOCK_NONE);
}

void cJoystickElement::ToggleLock() {
  if (mFrozen || mAxisState == JOYSTICK_NOT_ASSIGNED) return;
  if (mLocked) {
    mSetLockState(DRAW, JOYSTICK_UNLOCKED);
    mPanel.SetStatusText("Joystick Unlocked");
  } else {
    mSetLockState(DRAW, JOYSTICK_LOCKED);
    mPanel.SetStatusText("Joystick Locked");
  }
}

u32 cJoystickElement::OnJoystick(const LINK_RECEIVED_RECORD& record) {
  // Only REMOTE_JOYSTICK records are taken, with x in byte 1 and y in byte 2. The page always goes
  // on (0).
  if (record.data[0] != REMOTE_JOYSTICK || mFrozen) return 0;
  mApplyStick(record.data[1], record.data[2]);
  return 0;
}

// The stick's position on each axis: its offset within the parameter's range, shown on the
// 0 to 74 scale, and, while locked, set as the parameter's value.
void cJoystickElement::mApplyStick(u8 x, u8 y) {
  mStickX = static_cast<u8>(std::min<u32>(x, JOYSTICK_TRAVEL));
  mStickY = static_cast<u8>(std::min<u32>(y, JOYSTICK_TRAVEL));
  const PARAMETER_SNAPSHOT axes[2] = {Read(mX), Read(mY)};
  const u8 stick[2] = {mStickX, mStickY};
  u8 shown[2];
  u32 offset[2];
  for (int i = 0; i < 2; ++i) {
    // An unattached axis maps onto the 74-step scale itself, so the stick still shows.
    const u32 range = axes[i].attached ? Range(axes[i]) : JOYSTICK_SCALE;
    // For example, range 200 and stick 115 give offset (46000 + 230) / 460 = 100, and the shown
    // position is (14800 + 200) / 400 = 37.
    offset[i] = RoundedDivide(u64(stick[i]) * range, JOYSTICK_TRAVEL);
    shown[i] = range == 0 ? JOYSTICK_CENTRE
                          : static_cast<u8>(RoundedDivide(u64(offset[i]) * JOYSTICK_SCALE, range));
  }
  SetStick(DRAW, shown[0], shown[1]);
  // Parameters are written only while locked, with both records set and an algorithm loaded; an
  // unattached axis is skipped.
  if (!mLocked || mX == nullptr || mY == nullptr || !mHasAlgorithm()) return;
  ParameterAttachmentStructure* records[2] = {mX, mY};
  for (int i = 0; i < 2; ++i) {
    if (!axes[i].attached) continue;
    // The value is the minimum plus the offset; for example, minimum -100 and offset 100 give 0.
    mPanel.Core().AdjustLinearParameter(records[i], static_cast<s16>(axes[i].minimum + offset[i]),
                                        false);
  }
}

void cJoystickElement::Refresh() {
  if (mFrozen || !mHasAlgorithm()) return;
  const PARAMETER_SNAPSHOT x = Read(mX);
  const PARAMETER_SNAPSHOT y = Read(mY);
  // Every text and position goes with draw 0 and the single Redraw below shows them. Unattached
  // axes get empty texts and the centre.
  SetXName(DRAW_LATER, x.attached ? x.shortName : "");
  SetXValueText(DRAW_LATER, x.attached ? x.shortDisplay : "");
  SetYName(DRAW_LATER, y.attached ? y.shortName : "");
  SetYValueText(DRAW_LATER, y.attached ? y.shortDisplay : "");
  SetValues(DRAW_LATER, x.attached ? Position(x) : JOYSTICK_CENTRE,
            y.attached ? Position(y) : JOYSTICK_CENTRE);
  Redraw();
}

void cJoystickElement::Poll() {
  if (mFrozen) return;
  bool changed = false;
  ParameterAttachmentStructure* records[2] = {mX, mY};
  for (int i = 0; i < 2; ++i) {
    if (records[i] == nullptr || !IsAttachmentHeld(*records[i])) {
      // A missing or unheld record counts as a change only while locked, so the positions are
      // recomputed.
      changed = changed || mLockState == JOYSTICK_LOCKED;
      continue;
    }
    // Taken before the record is read, so a write in between is seen at the next poll.
    const ATTACHMENT_CHANGE change = TakeAttachmentChange(*records[i]);
    if (!change.changed) continue;
    changed = true;
    if (!change.thisDriver) mSetLockState(DRAW, JOYSTICK_UNLOCKED);
    const PARAMETER_SNAPSHOT axis = SnapshotAttachment(*records[i]);
    if (i == 0) {
      // The changed axis's value text is drawn at once; positions follow below from both records.
      SetXValueText(DRAW, axis.shortDisplay);
    } else {
      SetYValueText(DRAW, axis.shortDisplay);
    }
  }
  if (!changed) return;
  const PARAMETER_SNAPSHOT x = Read(mX);
  const PARAMETER_SNAPSHOT y = Read(mY);
  SetValues(DRAW, x.attached ? Position(x) : JOYSTICK_CENTRE,
            y.attached ? Position(y) : JOYSTICK_CENTRE);
}

void cJoystickElement::InitJoystickDisplay() {
  // The fixed screen's joystick initialisation is sent on every call, frozen or not.
  cFixedScreenSender(mSender).JoystickInit();
  const bool wasFrozen = mFrozen;
  mFrozen = false;
  // A redraw happens only when this call lifted a freeze and at least one record is set.
  if (!wasFrozen || (mX == nullptr && mY == nullptr)) return;
  mSetAxisState(DRAW_LATER);
  SetTitle(DRAW_LATER, mTitle);
  Refresh();
}
