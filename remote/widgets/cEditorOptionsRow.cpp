/*
 * A six-column options row for the shared text editor. Column presses act directly on the editor.
 * Column 0 opens a popup menu instead. This row then receives that menu's open, close and choice
 * events through OnMenuEvent, fills the popup when it opens and acts on the chosen value.
 */
#include "remote/widgets/cEditorOptionsRow.h"

#include "remote/ui/cPanelModel.h"

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
constexpr u16 EDITOR_MENU_X = 4;

enum EDITOR_MENU_VALUE : u32 {
  EDITOR_INSERT = 0,
  EDITOR_OVERWRITE = 1,
  EDITOR_SAVE = 2,
  EDITOR_RESTORE = 3,
  EDITOR_CANCEL = 4,
};

struct EDITOR_ITEM {
  const char* text;
  u32 value;
};

// The row order differs from the value order: row 2 restores and row 3 saves. Because each row's
// value is stored with SetValue, a choice is dispatched by value, not by row.
constexpr EDITOR_ITEM EDITOR_ITEMS[] = {{"1 - Insert Mode", EDITOR_INSERT},
                                        {"2 - Overwrite Mode", EDITOR_OVERWRITE},
                                        {"3 - Restore Text", EDITOR_RESTORE},
                                        {"4 - Save Text", EDITOR_SAVE},
                                        {"5 - Cancel", EDITOR_CANCEL}};

// Label 0 flips between "MORE v" and "MORE ^" as the menu opens and closes.
const char* const LABELS[] = {"MORE v", "CLEAR ALL", "DELETE", "HOME", "END", "VIEW"};

}  // namespace

cEditorOptionsRow::cEditorOptionsRow(cLinkSender* sender, cPanelModel& panel,
                                     cOptionRowSwitcher& switcher)
    : cOptionsRow(sender, OBJECT_EDITOR_OPTIONS_ROW, panel, switcher, "Text Editor Options",
                  "EDITOR") {}

void cEditorOptionsRow::Create() {
  cOptionsRow::Create();
  // sizeof divides out to six labels, which are drawn later with the row.
  for (u8 column = 0; column < sizeof LABELS / sizeof LABELS[0]; ++column) {
    SetLabel(DRAW_LATER, column, LABELS[column]);
  }
}

bool cEditorOptionsRow::IsAvailable() { return mPanel.TextEditor().IsOpen(); }

u32 cEditorOptionsRow::OnOption(u32, u32 column) {
  // While the row is inactive every column returns 0, leaving the key to others.
  if (!mActive) return 0;
  iTextEditor& editor = mPanel.TextEditor();
  switch (column) {
    // Passing this makes the popup report to OnMenuEvent; 4 is the menu's x position.
    case 0: mPanel.PopupList().Open(MENU_EDITOR, this, EDITOR_MENU_X); break;
    case 1: editor.ClearAll(); break;
    case 2: editor.DeleteAtCursor(); break;
    case 3: editor.Home(); break;
    case 4: editor.End(); break;
    case 5: editor.View(); break;
    default: break;  // taken and ignored
  }
  // Every column, including unknown ones, is reported as taken while active.
  return 1;
}

void cEditorOptionsRow::OnMenuEvent(u32 menu, u32 event, u32, u32 value) {
  // Events for other menus are ignored.
  if (menu != MENU_EDITOR) return;
  iPopupList& popup = mPanel.PopupList();
  if (event == MENU_OPENED) {
    // The items are batched with DRAW_LATER, and drawing happens once the cursor is set with DRAW.
    popup.Clear(DRAW_LATER);
    u32 row = 0;
    for (const EDITOR_ITEM& item : EDITOR_ITEMS) {
      popup.SetItem(DRAW_LATER, row, item.text);
      popup.SetValue(row++, item.value);
    }
    popup.SetCount(row);
    popup.SetCursor(DRAW, 0);
    SetLabel(DRAW, 0, "MORE ^");
  } else if (event == MENU_CLOSED) {
    SetLabel(DRAW, 0, "MORE v");
  } else if (event == MENU_CHOSEN) {
    // The popup is closed before the editor acts on the choice.
    popup.Close();
    iTextEditor& editor = mPanel.TextEditor();
    switch (value) {
      case EDITOR_INSERT: editor.SetInsertMode(true); break;
      case EDITOR_OVERWRITE: editor.SetInsertMode(false); break;
      case EDITOR_SAVE: editor.SaveText(); break;
      case EDITOR_RESTORE: editor.RestoreText(); break;
      case EDITOR_CANCEL: editor.Cancel(); break;
      default: break;
    }
  }
}
