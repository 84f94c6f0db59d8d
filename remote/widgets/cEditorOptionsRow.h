#pragma once
// The text-editor options row (object 82), available while the shared text editor is open:
// MORE opens the editor menu, the other columns edit through the text editor.
#include "remote/widgets/cOptionsRow.h"

constexpr u32 MENU_EDITOR = 17;

class cEditorOptionsRow : public cOptionsRow {
 public:
  cEditorOptionsRow(cLinkSender* sender, cPanelModel& panel, cOptionRowSwitcher& switcher);

  void Create() override;
  u32 OnOption(u32 state, u32 column) override;
  bool IsAvailable() override;
  void OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) override;
};
