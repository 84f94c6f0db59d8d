#pragma once
// Builds each kind of record to the remote, byte-exact, into a send record.
#include "remote/link/LinkRecords.h"

void BuildCreateObjectRecord(LINK_SEND_RECORD* record, u8 id, u8 type, u8 p1, u16 p2, u16 p3,
                             u16 p4, u16 p5);
void BuildDestroyObjectRecord(LINK_SEND_RECORD* record, u8 id);
void BuildObjectStateRecord(LINK_SEND_RECORD* record, u8 id, u8 state);
// False (record untouched) when the two parts do not fit one record (more than 1016 bytes)
// or a part is missing.
bool BuildObjectCommandRecord(LINK_SEND_RECORD* record, u8 id, u16 command, u16 size1,
                              const void* part1, u16 size2, const void* part2);
// False (record untouched) when the data does not fit one record (more than 1018 bytes).
bool BuildSystemMessageRecord(LINK_SEND_RECORD* record, u16 messageId, u16 size,
                              const void* data);
