#pragma once
// The console view on a terminal: keeps the console text (cConsoleDocument), draws its end
// with a status line, each line wrapped at the screen's width, polls the keyboard on the UI
// loop (every 20 ms, so keys also reach a command that pumps) and turns keys through the
// console's key table into typed characters or scrolling by rows of the screen. F10 opens
// the menu bar; while a form is open it has the keys. Message boxes show on the status line.
#include "diagnostics/app/cConsoleDocument.h"
#include "diagnostics/engine/DiagSettings.h"
#include "platform/ui/cFormDesk.h"
#include "platform/ui/cMenuBar.h"
#include "platform/ui/cUiLoop.h"
#include "platform/ui/iTerminalScreen.h"

#include <string>

inline constexpr const char* DIAG_TERMINAL_VIEW_TARGET = "ConsoleView";
constexpr u32 DIAG_KEY_POLL_TIMER = 1;
constexpr u32 DIAG_KEY_POLL_MS = 20;

class cConsoleTerminalView : public iOutputSink, public iUiTarget {
 public:
  cConsoleTerminalView(cUiLoop& loop, iTerminalScreen& terminal);
  ~cConsoleTerminalView() override;

  // The settings whose ShowKeyData puts key data on the status line.
  void SetSettings(const DIAG_SETTINGS* settings) { mSettings = settings; }
  // The forms and menu bar drawn over the console; statusCommand is the menu command
  // whose check mark shows the status line.
  void SetForms(cFormDesk* desk, cMenuBar* menu, u32 statusCommand);
  // A message box's line.
  void ShowMessage(const std::string& line);
  void Write(const std::string& text) override;
  void OnUiMessage(const UI_MESSAGE& message) override { (void)message; }
  void OnUiTimer(u32 timerId) override;

 private:
  void HandleKey(TerminalKey key, unsigned char character);
  void Redraw();

  cUiLoop& mLoop;
  iTerminalScreen& mTerminal;
  const DIAG_SETTINGS* mSettings = nullptr;
  cFormDesk* mDesk = nullptr;
  cMenuBar* mMenu = nullptr;
  u32 mStatusCommand = 0;
  cConsoleDocument mDocument;
  std::string mStatus = "F10: menu";
  std::size_t mScrollUp = 0;  // rows of the screen above the end
  bool mDirty = true;
};
