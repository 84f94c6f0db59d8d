/*
 * Packs each machine's texts into a fixed 136-byte record and sends it as one part, with DrawRow
 * of the draw flag and the row. Cursor (1026), marker (1027) and redraw (1029) go out directly.
 */
#include "remote/widgets/cMachineListWidget.h"

#include "remote/widgets/cFixedRecord.h"

namespace {

constexpr OBJECT_COMMAND_FORM LINE{1025, PART_FORM::U16, PART_FORM::RECORD};
constexpr OBJECT_COMMAND_FORM CURSOR{1026, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM MARKER{1027, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM REDRAW{1029, PART_FORM::U16, PART_FORM::NONE};

}  // namespace

ERRVAL cMachineListWidget::SetLine(u32 draw, u8 row, const MACHINE_LIST_LINE& line) {
  cFixedRecord<LINE_RECORD_SIZE> record;
  // The widths 4 + 32 + 32 + 12 + 12 + 12 + 32 add to 136, filling the record. Each text keeps at
  // most its width less one characters; for example, the number keeps at most 3.
  record.Text(4, line.number)
      .Text(32, line.bank)
      .Text(32, line.program)
      .Text(12, line.muted)
      .Text(12, line.globalMix)
      .Text(12, line.globalIo)
      .Text(32, line.configuration);
  return mSendRecord(LINE, DrawRow(draw, row), record);
}

ERRVAL cMachineListWidget::SetCursor(u32 draw, u16 row) { return mSend(CURSOR, draw, row); }

ERRVAL cMachineListWidget::SetMarker(u32 draw, u16 row) { return mSend(MARKER, draw, row); }

ERRVAL cMachineListWidget::Redraw(u32 draw) { return mSend(REDRAW, draw); }
