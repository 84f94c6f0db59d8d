#pragma once
// The fader strip as the Edit-mode pages drive it: one attachment record per fader, its
// label and value text, its position over the parameter's range or, with fine adjustment,
// at the centre with the value held for relative moves. Records are read only through the
// record helpers.
#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "remote/link/LinkRecords.h"
#include "remote/widgets/cFaderStrip.h"

#include <array>

class cPanelModel;

class cEditFaderStrip {
 public:
  explicit cEditFaderStrip(cPanelModel& panel) : mPanel(panel) {}

  // Label, value text and position of one fader; null or an unattached record empties it.
  // With fine adjustment the value is held and the fader goes to the centre.
  void Draw(u8 fader, ParameterAttachmentStructure* record);
  // The fader's position only (a full-strip redraw request): the centre with fine adjustment,
  // else the value over the range.
  void Position(u8 fader, ParameterAttachmentStructure& record);
  // Sends the strip drawn so far.
  void Send();
  // A change the core reported for the fader's record (its changed flag already taken): the
  // value text, the status line when the fader is touched and, unless the change came
  // through this very record, the position (or the held value). False when the fader was
  // left where the user's hand holds it.
  bool Update(u8 fader, ParameterAttachmentStructure& record, bool thisDriver);
  // The value a fader position gives the record's parameter; the record's own value when
  // nothing should be sent.
  s32 Value(u8 fader, u32 position, const PARAMETER_SNAPSHOT& parameter) const;
  // Sets the record to what a fader at `position` gives; false when the value is unchanged.
  bool Move(u8 fader, u32 position, ParameterAttachmentStructure& record);

  // One row of records on the strip: fader f stands for record first + f while that lies
  // below `count` (count 0: no row, every fader empty).
  // Draws every fader of the row and sends the strip.
  void DrawRow(u32 first, u32 count);
  // The positions only of the row's faders.
  void PositionRow(u32 first, u32 count);
  // A fader record from the remote moved a fader of the row: 1 when its value changed.
  u32 MoveRow(const LINK_RECEIVED_RECORD& record, u32 first, u32 count);
  // A touch of a fader of the row (nothing for a fader past the row's records).
  void TouchRow(u8 fader, u32 first, u32 count, bool released);

  // The step keys: the selected record's value moved by its step (nothing for step 0).
  void Step(ParameterAttachmentStructure& selected, bool up);
  // A fader touch: on release while the fine key is held the parameter goes back to its
  // default (when it has one); the status line shows the parameter either way.
  void Touch(ParameterAttachmentStructure& record, bool released);
  // "Page %d: %s" with the page number and the selected record's long name.
  void ShowPage(u32 number);
  // The selected record changed through itself: the status line shows it.
  void ShowSelectedChange();

  bool FineOn() const;
  // Toggles the machine's fine adjustment with its status text.
  void ToggleFine();
  s16 Held(u8 fader) const { return mHeld[fader]; }

 private:
  void mLevel(u8 fader, const PARAMETER_SNAPSHOT& parameter, u8 draw);

  cPanelModel& mPanel;
  std::array<s16, FADER_COUNT> mHeld{};
};
