#pragma once
// Object type 6: the machine page's list, one fixed 136-byte line per machine (seven
// terminated texts in fixed fields), a cursor and a second marker. It keeps no cache.
#include "remote/widgets/cObjectProxy.h"

// The texts of one machine's line, in the order of their fields.
struct MACHINE_LIST_LINE {
  const char* number;         // the machine number from 1, at most 3 characters
  const char* bank;           // bank name, "No Program Loaded" or "+++Raw Algorithm+++"
  const char* program;        // program or algorithm name, or empty
  const char* muted;          // "M" or empty
  const char* globalMix;      // "MCH" or "PGM"
  const char* globalIo;       // "MCH" or "PGM"
  const char* configuration;  // the configuration name, at most 31 characters
};

class cMachineListWidget : public cObjectProxy {
 public:
  static constexpr u16 LINE_RECORD_SIZE = 136;

  cMachineListWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_MACHINE_LIST, id, owner, index) {}

  ERRVAL SetLine(u32 draw, u8 row, const MACHINE_LIST_LINE& line);
  ERRVAL SetCursor(u32 draw, u16 row);
  // 255: no marker (sent after a refill).
  ERRVAL SetMarker(u32 draw, u16 row);
  ERRVAL Redraw(u32 draw);
};
