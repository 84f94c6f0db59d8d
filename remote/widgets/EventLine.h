#pragma once
// One line of the automation event list as the remote takes it: 68 bytes, the event's time
// (hours in the most significant byte) and a 64-byte text field holding the terminated text,
// zeros after it.
#include "DRAV/interface/AutomationRecords.h"
#include "remote/widgets/cFixedRecord.h"

constexpr u16 EVENT_LINE_SIZE = 68;
constexpr u16 EVENT_LINE_TEXT_SIZE = 64;

using EVENT_LINE = cFixedRecord<EVENT_LINE_SIZE>;

// number: the event's number as shown, counted from 1. A program change reads
// "<number> - B<bank> <kind><slot>: <name>" with the bank counted from 1 within its kind
// (P preset, R register, F floppy); mute events read "<number> - Mute ON" / "- Mute OFF";
// any other kind leaves the text empty. The name is data, never a format.
EVENT_LINE BuildEventLine(const AutomationEventRecord& event, u32 number, const char* programName);
