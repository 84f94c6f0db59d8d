/*
 * Sends the highlighted field through a value cache and steps it with the form's arrow map. The
 * field last asked for is kept apart from the cache, so the arrows step from it even when the
 * cache suppressed the send.
 */
#include "remote/widgets/cFieldFormProxy.h"

cFieldFormProxy::cFieldFormProxy(cLinkSender* sender, u8 type, u8 id, cRemotePage* owner,
                                 u32 index, const FIELD_ARROW_MAP& moves, u16 fieldCommand,
                                 BEYOND_MAP beyond)
    : cObjectProxy(sender, type, id, owner, index),
      mMoves(moves),
      mFieldForm{fieldCommand, PART_FORM::U16, PART_FORM::U16},
      mBeyond(beyond) {}

void cFieldFormProxy::ResetCaches() {
  mField.Reset();
  mFieldShown = FORM_NO_FIELD;
}

ERRVAL cFieldFormProxy::SetField(u32 draw, u16 field) {
  mFieldShown = field;
  // An unchanged field sends nothing, skips mFieldChanged and answers 0.
  if (!mField.Changes(field)) return 0;
  mSend(mFieldForm, draw, field);
  return mFieldChanged(draw, field);
}

u32 cFieldFormProxy::mMove(FORM_ARROW arrow) {
  if (mFieldShown < FORM_FIELDS) {
    SetField(1, mMoves[arrow][mFieldShown]);
  } else if (mFieldShown != FORM_NO_FIELD && mBeyond == BEYOND_MAP::BECOMES_NONE) {
    SetField(1, FORM_NO_FIELD);
  }
  return 0;
}
