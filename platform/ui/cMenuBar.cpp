/*
 * Keeps menus by title, each with items that carry a command number, and holds the bar's keyboard
 * state: open or not, plus the current menu and item. Choosing an item by path or by Enter closes
 * the bar and hands the item's command to onCommand.
 */
#include "platform/ui/cMenuBar.h"

MENU* cMenuBar::Find(const std::string& title) {
  for (MENU& menu : mMenus) {
    if (menu.title == title) return &menu;
  }
  return nullptr;
}

void cMenuBar::AddMenu(const std::string& title) {
  // A repeated title reuses the existing menu, so AddItem can add to a menu that does not exist
  // yet.
  if (Find(title) == nullptr) mMenus.push_back({title, {}});
}

void cMenuBar::AddItem(const std::string& menu, const std::string& text, u32 command) {
  AddMenu(menu);
  Find(menu)->items.push_back({text, command, false});
}

void cMenuBar::SetChecked(u32 command, bool checked) {
  for (MENU& menu : mMenus) {
    for (MENU_ITEM& item : menu.items) {
      if (item.command == command) item.checked = checked;
    }
  }
}

bool cMenuBar::Checked(u32 command) const {
  for (const MENU& menu : mMenus) {
    for (const MENU_ITEM& item : menu.items) {
      // The first item with the command answers, though SetChecked sets every item that shares it.
      if (item.command == command) return item.checked;
    }
  }
  return false;
}

bool cMenuBar::Choose(const std::string& path) {
  // A path is "MENU/ITEM", split at the first slash, so an item's text may itself contain slashes.
  const std::size_t slash = path.find('/');
  if (slash == std::string::npos) return false;
  MENU* menu = Find(path.substr(0, slash));
  if (menu == nullptr) return false;
  for (const MENU_ITEM& item : menu->items) {
    if (item.text == path.substr(slash + 1)) {
      mOpen = false;
      if (onCommand) onCommand(item.command);
      return true;
    }
  }
  return false;
}

void cMenuBar::OpenBar() {
  if (mMenus.empty()) return;
  mOpen = true;
  mMenu = 0;
  mItem = 0;
}

void cMenuBar::HandleKey(TerminalKey key, unsigned char character) {
  if (!mOpen) return;
  const std::size_t items = mMenus[mMenu].items.size();
  switch (key) {
    // Left wraps by adding size minus one before the modulo, e.g. menu 0 of 3 goes to 2.
    case TerminalKey::Left: mMenu = (mMenu + mMenus.size() - 1) % mMenus.size(); mItem = 0; break;
    case TerminalKey::Right: mMenu = (mMenu + 1) % mMenus.size(); mItem = 0; break;
    case TerminalKey::Up: if (items > 0) mItem = (mItem + items - 1) % items; break;
    case TerminalKey::Down: if (items > 0) mItem = (mItem + 1) % items; break;
    case TerminalKey::Menu: mOpen = false; break;
    case TerminalKey::Enter:
      character = '\r';
      [[fallthrough]];
    case TerminalKey::Character:
      // Escape (27) closes the bar; Enter, carriage return or newline runs the selected item.
      if (character == 27) mOpen = false;
      if ((character == '\r' || character == '\n') && mItem < items) {
        mOpen = false;
        if (onCommand) onCommand(mMenus[mMenu].items[mItem].command);
      }
      break;
    default: break;
  }
}
