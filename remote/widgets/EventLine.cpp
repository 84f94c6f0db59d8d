/*
 * Builds a list line for an automation event. The text is formatted into a zeroed 64-byte buffer,
 * then the record takes the event time in the remote's byte order followed by the whole text
 * field.
 */
#include "remote/widgets/EventLine.h"

#include "remote/widgets/RemoteTime.h"

#include <cstdio>

namespace {

constexpr u32 FIRST_REGISTER_BANK = 2048;
constexpr u32 FIRST_FLOPPY_BANK = 8192;

// The bank's kind letter and its number from 1 within the kind.
const char* BankKind(u32 bank, u32& numberInKind) {
  if (bank >= FIRST_FLOPPY_BANK) {
    numberInKind = bank - FIRST_FLOPPY_BANK + 1;
    return "F";
  }
  if (bank >= FIRST_REGISTER_BANK) {
    numberInKind = bank - FIRST_REGISTER_BANK + 1;
    return "R";
  }
  numberInKind = bank + 1;
  return "P";
}

// Writes nothing for kinds other than program change and the two mute events, leaving the zeroed
// buffer empty.
void WriteText(const AutomationEventRecord& event, u32 number, const char* programName,
               char* text) {
  const int shown = static_cast<int>(number);
  switch (event.kind) {
    case AUTOMATION_EVENT_PROGRAM_CHANGE: {
      u32 bank = 0;
      const char* kind = BankKind(event.bank, bank);
      // The program name goes through %s, never as the format, and a null name prints as empty.
      // snprintf cuts the line to 63 characters plus the terminator.
      std::snprintf(text, EVENT_LINE_TEXT_SIZE, "%d - B%d %s%d: %s", shown, static_cast<int>(bank),
                    kind, static_cast<int>(event.program),
                    programName == nullptr ? "" : programName);
      return;
    }
    case AUTOMATION_EVENT_MUTE_ON:
      std::snprintf(text, EVENT_LINE_TEXT_SIZE, "%d - Mute ON", shown);
      return;
    case AUTOMATION_EVENT_MUTE_OFF:
      std::snprintf(text, EVENT_LINE_TEXT_SIZE, "%d - Mute OFF", shown);
      return;
    default:
      return;
  }
}

}  // namespace

EVENT_LINE BuildEventLine(const AutomationEventRecord& event, u32 number,
                          const char* programName) {
  // Zeroed so the bytes after the text, and the whole field for an unknown kind, are zero.
  char text[EVENT_LINE_TEXT_SIZE] = {};
  WriteText(event, number, programName, text);
  EVENT_LINE line;
  line.U32(RemoteTime(event.time)).Text(EVENT_LINE_TEXT_SIZE, text);
  return line;
}
