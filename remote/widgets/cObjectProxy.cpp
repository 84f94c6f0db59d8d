/*
 * Turns object commands into link records. Each part form decides how a value or text is written,
 * and both parts go to the link sender with the proxy's object id. Creation looks the id up in the
 * object catalogue, so a wrong type is caught before anything is sent.
 */
#include "remote/widgets/cObjectProxy.h"

#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "remote/link/cLinkSender.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes one part; answers its length. A text is cut to `room` - 1 characters.
u16 WritePart(PART_FORM form, u32 value, const char* text, u8* at, u32 room) {
  switch (form) {
    case PART_FORM::NONE:
      return 0;
    case PART_FORM::U8:
      at[0] = static_cast<u8>(value);
      return 1;
    case PART_FORM::U16:
      WriteLinkU16(at, static_cast<u16>(value));
      return 2;
    case PART_FORM::U32:
      WriteLinkU32(at, value);
      return 4;
    case PART_FORM::TIMER_ID:
      at[0] = static_cast<u8>(value);
      at[1] = 0;
      return 2;
    case PART_FORM::RECORD:  // written by mSendBytes
      return 0;
    case PART_FORM::TEXT: {
      // Limiting the count to room - 1 keeps one byte for the zero: with room 10, a 15-character
      // text writes 9 characters and a zero, and the part length is 10.
      const size_t length = text == nullptr ? 0 : strnlen(text, room - 1);
      if (length != 0) std::memcpy(at, text, length);
      at[length] = '\0';
      return static_cast<u16>(length + 1);
    }
  }
  return 0;
}

// Both parts of an object command fit in this many bytes.
constexpr u32 COMMAND_PARTS_MAX = LINK_RECORD_MAX - LINK_OBJECT_COMMAND_HEADER;

}  // namespace

cObjectProxy::cObjectProxy(cLinkSender* sender, u8 type, u8 id, cRemotePage* owner, u32 index)
    : cRemoteElement(sender, owner, index), mType(type) {
  mObjectId = id;
}

void cObjectProxy::Create() {
  ResetCaches();
  mCreateObject();
}

void cObjectProxy::Show(bool shown) { mSender->SetObjectState(mObjectId, shown ? 1 : 0); }

ERRVAL cObjectProxy::Destroy() { return mSender->DestroyObject(mObjectId); }

ERRVAL cObjectProxy::mCreateObject() {
  const REMOTE_OBJECT_ENTRY* entry = FindRemoteObject(mObjectId);
  // An id missing from the catalogue, or catalogued under another type, is logged and nothing is
  // sent.
  if (entry == nullptr || entry->type != mType) {
    ErrorMessage(ERRVAL_NOT_FOUND, "Remote object %u of type %u is not in the catalogue",
                 mObjectId, mType);
    return ERRVAL_NOT_FOUND;
  }
  return mSender->CreateObject(entry->id, entry->type, entry->layer, entry->x, entry->y, entry->w,
                               entry->h);
}

ERRVAL cObjectProxy::mSend(const OBJECT_COMMAND_FORM& form, u32 part1, u32 part2,
                           const char* text) {
  u8 first[4];
  u8 second[COMMAND_PARTS_MAX];
  const u16 size1 = WritePart(form.part1, part1, text, first, sizeof first);
  // The second part gets whatever room the first part left in the record, so a text in part 2 is
  // cut to fit.
  const u16 size2 = WritePart(form.part2, part2, text, second, COMMAND_PARTS_MAX - size1);
  return mSender->SendObjectCommand(mObjectId, form.command, size1, first, size2, second, 1, 0);
}

ERRVAL cObjectProxy::mSendBytes(const OBJECT_COMMAND_FORM& form, u32 part1, const u8* bytes,
                                u16 size) {
  u8 first[4];
  const u16 size1 = WritePart(form.part1, part1, nullptr, first, sizeof first);
  // A record longer than the room left is cut to that room.
  const u16 size2 = static_cast<u16>(std::min<u32>(size, COMMAND_PARTS_MAX - size1));
  return mSender->SendObjectCommand(mObjectId, form.command, size1, first, size2, bytes, 1, 0);
}

u32 cObjectProxy::mSendFocus(u16 command, u32 draw, u32 focused) {
  // The send result is dropped, so the caller always gets 0.
  mSend({command, PART_FORM::U16, PART_FORM::U16}, draw, focused);
  return 0;
}
