/*
 * Fills a LINK_SEND_RECORD with the bytes of one record kind and sets its length; the two builders
 * with a variable part check sizes and pointers before writing, so on failure the record keeps its
 * old contents.
 */
#include "remote/link/LinkRecordBuilders.h"

#include <cstring>

void BuildCreateObjectRecord(LINK_SEND_RECORD* record, u8 id, u8 type, u8 p1, u16 p2, u16 p3,
                             u16 p4, u16 p5) {
  u8* at = record->data;
  at[0] = LINK_CREATE_OBJECT;
  at[1] = id;
  at[2] = type;
  at[3] = p1;
  WriteLinkU16(at + 4, p2);
  WriteLinkU16(at + 6, p3);
  WriteLinkU16(at + 8, p4);
  WriteLinkU16(at + 10, p5);
  record->length = LINK_CREATE_OBJECT_LENGTH;
}

void BuildDestroyObjectRecord(LINK_SEND_RECORD* record, u8 id) {
  record->data[0] = LINK_DESTROY_OBJECT;
  record->data[1] = id;
  record->length = 2;
}

void BuildObjectStateRecord(LINK_SEND_RECORD* record, u8 id, u8 state) {
  record->data[0] = LINK_OBJECT_STATE;
  record->data[1] = id;
  record->data[2] = state;
  record->length = 3;
}

bool BuildObjectCommandRecord(LINK_SEND_RECORD* record, u8 id, u16 command, u16 size1,
                              const void* part1, u16 size2, const void* part2) {
  // The sum is taken in 32 bits so two large u16 sizes cannot wrap; e.g. 1000 + 17 + 8 = 1025
  // exceeds LINK_RECORD_MAX and is refused.
  const u32 length = LINK_OBJECT_COMMAND_HEADER + u32{size1} + u32{size2};
  if (length > LINK_RECORD_MAX) return false;
  if ((size1 != 0 && part1 == nullptr) || (size2 != 0 && part2 == nullptr)) return false;
  u8* at = record->data;
  at[0] = LINK_OBJECT_COMMAND;
  at[1] = id;
  WriteLinkU16(at + 2, command);
  WriteLinkU16(at + 4, size1);
  WriteLinkU16(at + 6, size2);
  if (size1 != 0) std::memcpy(at + LINK_OBJECT_COMMAND_HEADER, part1, size1);
  // The second part follows the first directly, at offset 8 + size1.
  if (size2 != 0) std::memcpy(at + LINK_OBJECT_COMMAND_HEADER + size1, part2, size2);
  record->length = length;
  return true;
}

bool BuildSystemMessageRecord(LINK_SEND_RECORD* record, u16 messageId, u16 size,
                              const void* data) {
  const u32 length = LINK_SYSTEM_MESSAGE_HEADER + u32{size};
  if (length > LINK_RECORD_MAX || (size != 0 && data == nullptr)) return false;
  u8* at = record->data;
  at[0] = LINK_SYSTEM_MESSAGE;
  // Byte 1 is always zero here, which keeps the message id at bytes 2 and 3.
  at[1] = 0;
  WriteLinkU16(at + 2, messageId);
  WriteLinkU16(at + 4, size);
  if (size != 0) std::memcpy(at + LINK_SYSTEM_MESSAGE_HEADER, data, size);
  record->length = length;
  return true;
}
