#pragma once
// The AUTO tab on a started core: one simulated card, a bridge linked up with the test peer
// whose timers the test fires, Control mode entered and its AUTO tab showing the session
// library. Keys, soft keys, the session menu and the remote's objects as the checks read them.
#include "DRAV/System/cDRAV.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/pages/tests/RemoteOnCore.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/RemoteObjects.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class AutomationTabOnCore : public DRAVTest {
 protected:
  static constexpr u32 kWaitMs = 20000;
  static constexpr u8 kAutoTab = 4;
  static constexpr u8 kOptionsColumn = 6;
  static constexpr u16 kPopupCount = 1030;     // the popup menu's item count
  static constexpr u16 kPopupItemText = 1025;  // a popup menu item's text
  static constexpr u16 kListRow = 1028;        // a bank list's row
  static constexpr u16 kListMarker = 1030;     // a bank list's selection marker
  static constexpr u16 kBrowserRow = 1031;     // a bank browser's appended row
  static constexpr u32 kBrowserNumberSize = 8; // the row number field ahead of the name
  static constexpr u16 kHeaderText = 1029;     // the session library header's text
  static constexpr const char* kLibraryHeader = "  Automation Session Library\t\t\tCurrent Session:";

  void TearDown() override {
    remote.Close();
    DRAVTest::TearDown();
  }

  // A started core, the remote linked up and Control mode's AUTO tab showing the library.
  void StartOnLibrary() {
    ASSERT_NO_FATAL_FAILURE(StartAndLink());
    ASSERT_NO_FATAL_FAILURE(ShowLibrary());
  }
  // A started core and the remote linked up; the link-up's mode switch timer is fired, so
  // the next mode key switches at once.
  void StartAndLink() {
    ASSERT_NO_FATAL_FAILURE(StartCore());
    ASSERT_NO_FATAL_FAILURE(LinkUp());
  }
  void StartCore() {
    mCore = MakeCore(1);
    ASSERT_EQ(0, mCore->Startup());
    ASSERT_EQ(0, mCore->RestorePowerupState());
  }
  void LinkUp() {
    ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mCore, kWaitMs, true));
    ASSERT_TRUE(Eventually([&] { return TimerRunning(TIMER_MODE_SWITCH); }));
    ASSERT_TRUE(peer->FireTimer(TIMER_MODE_SWITCH));
  }
  // A mode key: the switch starts the mode switch timer, whose expiry (fired here) lets
  // the next mode key switch at once.
  void ModeKey(u8 key) {
    ASSERT_TRUE(Press(key));
    ASSERT_TRUE(Eventually([&] { return TimerRunning(TIMER_MODE_SWITCH); }));
    ASSERT_TRUE(peer->FireTimer(TIMER_MODE_SWITCH));
  }
  // Edit mode's algorithm page with its SELECT menu open and showing the first algorithm
  // (item 1, after "None Selected") under the given name.
  void OpenAlgorithmMenu(const std::string& first) {
    constexpr u8 kSelectOption = 0;
    ASSERT_NO_FATAL_FAILURE(ModeKey(KEY_EDIT));
    ASSERT_TRUE(SoftKey(kOptionsColumn));
    ASSERT_TRUE(Eventually([&] { return Status() == "Algorithm Options Enabled"; })) << Status();
    ASSERT_TRUE(SoftKey(kSelectOption));
    ASSERT_TRUE(Eventually([&] { return Shown(OBJECT_POPUP_LIST) && PopupItem(1) == "1 - " + first; }))
        << PopupItem(1);
  }
  std::string PopupItem(u8 row) const { return Text(OBJECT_POPUP_LIST, kPopupItemText, {row, 0}); }
  // Control mode's AUTO tab showing the library.
  void ShowLibrary() {
    ASSERT_NO_FATAL_FAILURE(ModeKey(KEY_CONTROL));
    ASSERT_TRUE(Eventually([&] { return Text(0, FIXED_SCREEN_SOFT_KEY_LABEL, {kAutoTab, 1}) != ""; }));
    ASSERT_TRUE(SoftKey(kAutoTab));
    ASSERT_TRUE(Eventually([&] { return Status() == "Automation Session Library"; })) << Status();
  }

  std::optional<std::vector<u8>> Last(u8 id, u16 command) const { return remote.Last(id, command); }
  static std::string AsText(const std::optional<std::vector<u8>>& bytes) {
    return bytes && !bytes->empty() ? std::string(bytes->begin(), bytes->end() - 1) : "";
  }
  std::string Text(u8 id, u16 command, const std::vector<u8>& part1) const { return remote.Text(id, command, part1); }
  std::string Header() const { return AsText(Last(OBJECT_SESSION_LIBRARY_TITLE, kHeaderText)); }
  std::string Status() const { return remote.Status(); }
  std::string OptionsLabel() const { return Text(0, FIXED_SCREEN_SOFT_KEY_LABEL, {kOptionsColumn, 1}); }
  // A u32 part as the link carries it (least significant byte first); ~0 when none was sent.
  u32 LastU32(u8 id, u16 command) const {
    const auto bytes = Last(id, command);
    if (!bytes || bytes->size() < 4) return ~0u;
    return (*bytes)[0] | ((*bytes)[1] << 8) | ((*bytes)[2] << 16) | (u32{(*bytes)[3]} << 24);
  }
  // The item count of the newest filling of the popup menu.
  u32 MenuCount() const {
    const auto count = Last(OBJECT_POPUP_LIST, kPopupCount);
    return count && !count->empty() ? (*count)[0] : 0;
  }
  // The newest text of a bank list's row (whatever its attribute).
  std::string ListRow(u8 id, u8 row) const {
    std::string text;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const auto object = screen.Object(id);
      if (!object) return;
      for (const PEER_OBJECT_COMMAND& command : object->commands) {
        if (command.command == kListRow && !command.part1.empty() && command.part1[0] == row) {
          text = AsText(command.part2);
        }
      }
    });
    return text;
  }
  // Every name a bank browser's rows have shown, in the order they were written.
  std::vector<std::string> BrowserNames(u8 id) const {
    std::vector<std::string> names;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const auto object = screen.Object(id);
      if (!object) return;
      for (const PEER_OBJECT_COMMAND& command : object->commands) {
        if (command.command != kBrowserRow || command.part2.size() <= kBrowserNumberSize) continue;
        names.emplace_back(reinterpret_cast<const char*>(command.part2.data() + kBrowserNumberSize));
      }
    });
    return names;
  }

  bool Shown(u8 id) const {
    bool shown = false;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const auto object = screen.Object(id);
      shown = object && object->shown;
    });
    return shown;
  }
  // A sub-page's own object is up and the automation's busy notice is gone (it takes every key
  // while it shows). While a session runs the status line shows the time code, not texts.
  bool ShownAndIdle(u8 id) const { return Shown(id) && !Shown(OBJECT_MESSAGE_BOX); }
  bool TimerRunning(u8 id) const { return remote.TimerRunning(id); }
  bool SoftKey(u8 column) { return remote.SoftKey(column, kWaitMs); }
  bool Press(u8 key) { return remote.Press(key); }
  bool Digit(u8 digit) { return Press(static_cast<u8>(KEY_DIGIT_0 + digit)); }
  bool Eventually(const std::function<bool()>& condition) { return peer->WaitUntil(condition, kWaitMs); }
  // Opens the session menu with the AUTO tab's soft key and waits for its items.
  bool OpenMenu(u32 items) {
    return SoftKey(kAutoTab) && Eventually([&] {
             return Text(0, FIXED_SCREEN_SOFT_KEY_LABEL, {kAutoTab, 1}) == "AUTO ^" && MenuCount() == items;
           });
  }
  // Chooses the session menu's item by its number and waits for the menu to close.
  bool Choose(u8 number) {
    return Digit(number) &&
           Eventually([&] { return Text(0, FIXED_SCREEN_SOFT_KEY_LABEL, {kAutoTab, 1}) == "AUTO v"; });
  }

  // Where the core keeps a session's configuration archive (bank and session from 0).
  std::string ConfigArchive(u32 bank, u32 session) const {
    char path[96];
    std::snprintf(path, sizeof path, "/F/Orvex/Drive%c/Auto/Session_%u.bnk/%03u.sess/Config.arx",
                  mCore->GetSystemDrive()[0], bank, session);
    return mRoot + path;
  }

  cDRAV* mCore = nullptr;
  REMOTE_ON_CORE remote;
  std::unique_ptr<cRemotePeer>& peer = remote.peer;
};
