#pragma once
// A program's menu bar as a model: menus of items, each item a command id with a check
// mark. Choosing an item (by its path, or with keys while the bar is open) hands its
// command to onCommand.
#include "platform/ui/TerminalKey.h"

#include <functional>
#include <string>
#include <vector>

struct MENU_ITEM {
  std::string text;
  u32 command;
  bool checked;
};

struct MENU {
  std::string title;
  std::vector<MENU_ITEM> items;
};

class cMenuBar {
 public:
  void AddMenu(const std::string& title);
  // Adds an item to the menu of that title (made when missing).
  void AddItem(const std::string& menu, const std::string& text, u32 command);
  void SetChecked(u32 command, bool checked);
  bool Checked(u32 command) const;
  const std::vector<MENU>& Menus() const { return mMenus; }

  // Chooses "Menu/Item"; false when there is no such item.
  bool Choose(const std::string& path);
  std::function<void(u32 command)> onCommand;

  // Keyboard use: the menu key opens the bar on the first menu; Left and Right change the
  // menu, Up and Down the item, Enter chooses, Escape (or the menu key) closes.
  void OpenBar();
  void CloseBar() { mOpen = false; }
  bool IsOpen() const { return mOpen; }
  std::size_t OpenMenu() const { return mMenu; }
  std::size_t OpenItem() const { return mItem; }
  void HandleKey(TerminalKey key, unsigned char character);

 private:
  MENU* Find(const std::string& title);

  std::vector<MENU> mMenus;
  bool mOpen = false;
  std::size_t mMenu = 0;
  std::size_t mItem = 0;
};
