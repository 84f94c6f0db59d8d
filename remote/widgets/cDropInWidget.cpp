/*
 * Mirrors the drop-in object. The base field-form proxy handles the highlighted field using the
 * arrow map below. Each time is packed by RemoteTime, and its command is sent only when the packed
 * value differs from the cache.
 */
#include "remote/widgets/cDropInWidget.h"

#include "remote/widgets/RemoteTime.h"

namespace {

constexpr OBJECT_COMMAND_FORM DROP_IN{1025, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM DROP_OUT{1026, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM ENABLE{1027, PART_FORM::U16, PART_FORM::U16};
constexpr u16 FIELD = 1028;
constexpr OBJECT_COMMAND_FORM POSITION{1030, PART_FORM::U32, PART_FORM::U32};

// One row per arrow key (left, right, up, down), indexed by the current field and giving the next
// one. For example, up from field 0 goes to field 5, and right from field 4 wraps to field 1.
constexpr FIELD_ARROW_MAP MOVES = {{
    {0, 4, 1, 2, 3, 8, 5, 6, 7},  // left
    {0, 2, 3, 4, 1, 6, 7, 8, 5},  // right
    {5, 0, 0, 0, 0, 1, 2, 3, 4},  // up
    {1, 5, 6, 7, 8, 0, 0, 0, 0},  // down
}};

}  // namespace

cDropInWidget::cDropInWidget(cLinkSender* sender, u8 id, cRemotePage* owner, u32 index)
    : cFieldFormProxy(sender, OBJECT_TYPE_DROP_IN, id, owner, index, MOVES, FIELD,
                      BEYOND_MAP::STAYS) {}

void cDropInWidget::ResetCaches() {
  // The base class's field cache is reset along with this object's own caches.
  cFieldFormProxy::ResetCaches();
  mDropIn.Reset();
  mDropOut.Reset();
  mEnabled.Reset();
  mPosition.Reset();
}

ERRVAL cDropInWidget::SetDropIn(u32 draw, TIMECODE_STATUS time) {
  // Change detection compares the packed value, so any change in the time that alters the packed
  // value is sent.
  const u32 packed = RemoteTime(time);
  return mDropIn.Changes(packed) ? mSend(DROP_IN, draw, packed) : 0;
}

ERRVAL cDropInWidget::SetDropOut(u32 draw, TIMECODE_STATUS time) {
  const u32 packed = RemoteTime(time);
  return mDropOut.Changes(packed) ? mSend(DROP_OUT, draw, packed) : 0;
}

ERRVAL cDropInWidget::SetEnabled(u32 draw, bool enabled) {
  // The flag is cached and sent as 0 or 1.
  return mEnabled.Changes(enabled ? 1 : 0) ? mSend(ENABLE, draw, enabled ? 1 : 0) : 0;
}

ERRVAL cDropInWidget::SetPosition(u32 draw, TIMECODE_STATUS time) {
  const u32 packed = RemoteTime(time);
  return mPosition.Changes(packed) ? mSend(POSITION, draw, packed) : 0;
}
