/*
 * Sets up a test fixture for cPanelModel. A scripted system database holds two units, one of four
 * partitions and one of two, and sits behind a fake core that hands every queued command to
 * mAnswer. mAnswer picks the command's result and records it. The panel model reaches that core
 * through a user interface, posts to a recording poster and draws into a screen recorder. Tests
 * read back the commands seen, the posts made and the last screen commands, and they fire timers
 * themselves by passing timer records.
 */
#pragma once
// A panel model over the fake core and the scripted system database, with a recording
// poster and a screen model; timers are fired by hand with their records.
#include "DRAV/interface/AutomationCommands.h"
#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "DRAV/interface/PartitionCommands.h"
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/cParameterCommand.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/cPanelModel.h"
#include "remote/ui/cScreenRoot.h"
#include "tests/core_fake/FakeCore.h"
#include "tests/core_fake/cScriptedSystemDatabase.h"
#include "tests/remote_screen/RemoteRecords.h"
#include "tests/remote_screen/cScreenRecorder.h"
#include "uisupport/cDRAVuserInterface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A user interface that throws away all text output and reports success. It disconnects in its
// destructor; because ui is declared after core and database, it is destroyed first, so the
// disconnect still finds the core.
class cPanelUserInterface : public cDRAVuserInterface {
 public:
  using cDRAVuserInterface::cDRAVuserInterface;
  ~cPanelUserInterface() override { DisconnectFromCommandProcessor(); }
  ERRVAL Stdout(const char*) override { return 0; }
  int LocalPrintf(const char*, ...) override { return 0; }
};

// Keeps every post in arrival order and returns 0, so the panel treats each post as delivered.
class cRecordingPoster : public iPanelPoster {
 public:
  std::vector<std::pair<u32, u32>> machines;  // (machine, wait)
  std::vector<u32> storeModes;
  std::vector<u32> sessionStoreModes;
  ERRVAL PostMachineChange(u32 machine, u32 wait) override {
    machines.emplace_back(machine, wait);
    return 0;
  }
  ERRVAL PostStoreModeChange(u32 on) override {
    storeModes.push_back(on);
    return 0;
  }
  ERRVAL PostAutomationStoreModeChange(u32 on) override {
    sessionStoreModes.push_back(on);
    return 0;
  }
  ERRVAL PostFloppyNotice(ASYNC_MSG_TYPE type, u32 value) override {
    floppyNotices.emplace_back(type, value);
    return 0;
  }
  // (signal, value) pairs. The link-up test reads these to see which floppy job was told again.
  std::vector<std::pair<ASYNC_MSG_TYPE, u32>> floppyNotices;
};

// One command as the fake core saw it.
struct SEEN_COMMAND {
  // code, unit and partitionTag are copied for every command; the other fields are filled only for
  // some codes and some are reused (a soft-row slot in bank, its owner class or an algorithm id in
  // program, a save flag or continue answer in flag).
  COMMAND code;
  DSP_UNIT_ID unit;
  u32 partitionTag;
  u32 bank = 0, program = 0;
  std::string text{};  // a bank's new name or comment
  u8 flag = 0;
  u32 parameterIndex = 0;
  ParameterAttachmentStructure* record = nullptr;
  s16 value = 0;
};

class PanelFixture : public ::testing::Test {
 protected:
  // The order matters: units and groups must exist before the core points at the database, and the
  // UI must be connected and started before the panel builds its objects on the screen.
  PanelFixture() {
    database.AddUnit(4);
    database.AddUnit(2);
    // Unit 0 as "Four Stereo", unit 1 as "5-in/5-out and 2-in/5-out".
    database.LoadCoreGroups();
    // After the core groups are loaded, unit 1 is moved to group 1, so the two cards meter with
    // different groups.
    database.units[1].group = 1;
    core.database = &database;
    core.onQueue = [this](cCommand* command) { mAnswer(command); };
    ui.ConnectToCommandProcessor();
    ui.Startup();
    panel.CreatePanelObjects();
  }

  // The result is chosen in three steps, each overriding the last. First comes the answers map, or
  // 0. Next, the front of scriptedAnswers applies only if its code matches, and it is then used
  // up. Last, any bank query the database answers wins.
  void mAnswer(cCommand* command) {
    SEEN_COMMAND seen{command->code, command->unit, command->partitionTag};
    core.result = answers.count(command->code) ? answers[command->code] : 0;
    if (!scriptedAnswers.empty() && scriptedAnswers.front().first == command->code) {
      core.result = scriptedAnswers.front().second;
      scriptedAnswers.erase(scriptedAnswers.begin());
    }
    ERRVAL bankResult;
    if (database.AnswerBankQuery(command, &bankResult)) core.result = bankResult;
    if (command->code == CMD_LOAD_PROGRAM) {
      auto* load = static_cast<cLoadProgramCommand*>(command);
      seen.bank = load->bank;
      seen.program = load->program;
    } else if (command->code == CMD_SAVE_PROGRAM) {
      auto* save = static_cast<cSaveProgramCommand*>(command);
      seen.bank = save->bank;
      seen.program = save->program;
      seen.flag = save->flag;
    } else if (command->code == CMD_CLEAR_BANK) {
      seen.bank = static_cast<cClearBankCommand*>(command)->bank;
    } else if (command->code == CMD_NAME_BANK) {
      seen.bank = static_cast<cNameBankCommand*>(command)->bank;
      seen.text = static_cast<cNameBankCommand*>(command)->name;
    } else if (command->code == CMD_COMMENT_BANK) {
      seen.bank = static_cast<cCommentBankCommand*>(command)->bank;
      seen.text = static_cast<cCommentBankCommand*>(command)->comment;
    } else if (command->code == CMD_SET_SOFT_ROW_SLOT) {
      auto* set = static_cast<cSetSoftRowSlotCommand*>(command);
      seen.parameterIndex = set->slotData.parameterIndex;
      seen.program = set->slotData.ownerClass;
      seen.bank = set->slot;
    } else if (command->code == CMD_LOAD_RAW_ALGORITHM) {
      seen.program = static_cast<cLoadRawAlgorithmCommand*>(command)->algorithmId;
    } else if (command->code == CMD_CONTINUE_AUTOMATION_BACKUP) {
      seen.flag = static_cast<cAutomationContinueBackup*>(command)->proceed;
    } else if (command->code == CMD_CONTINUE_AUTOMATION_RESTORE) {
      seen.flag = static_cast<cAutomationContinueRestore*>(command)->proceed;
    } else if (command->code == CMD_SET_PARAMETER_VALUE) {
      seen.parameterIndex = static_cast<cParameterCommand*>(command)->parameterIndex;
      seen.value = static_cast<cParameterCommand*>(command)->value;
    } else if (command->code == CMD_ATTACH_PARAMETER || command->code == CMD_DETACH_PARAMETER) {
      auto* parameter = static_cast<cParameterCommand*>(command);
      seen.parameterIndex = parameter->parameterIndex;
      seen.record = parameter->attachment;
      // A failed attach or detach leaves the record untouched, which the test that checks a record
      // the core still holds relies on.
      if (core.result == 0) {
        const bool attach = command->code == CMD_ATTACH_PARAMETER;
        seen.record->attached = attach ? 1 : 0;
        seen.record->unit = command->unit;
        // Partition tags count from 1, so tag 1 is written as partition index 0.
        seen.record->partitionIndex = command->partitionTag - 1;
        seen.record->ownerClass = command->target;
        seen.record->partitionTag = command->partitionTag;
        seen.record->parameterIndex = parameter->parameterIndex;
        // Runs only for attaches, after the fields above are set, so fillOnAttach can read owner
        // class and parameter index.
        if (attach && fillOnAttach) fillOnAttach(*seen.record);
      }
    }
    commands.push_back(seen);
  }

  // Returns copies of the seen commands with that code, oldest first.
  std::vector<SEEN_COMMAND> Commands(COMMAND code) const {
    std::vector<SEEN_COMMAND> found;
    for (const SEEN_COMMAND& command : commands) {
      if (command.code == code) found.push_back(command);
    }
    return found;
  }

  // Fills record `slot` of the panel model's pool as the core does and marks it changed (by
  // another driver, or by this one) when asked.
  void Fill(u32 slot, s16 minimum, s16 maximum, s16 value, u32 flags = 0, bool changed = false,
            bool thisDriver = false) {
    // Every field below is written while `writing` is in scope.
    cAttachmentWriteLock writing;
    ParameterAttachmentStructure& record = panel.Record(slot);
    record.info.minimum = minimum;
    record.info.maximum = maximum;
    record.info.flags = flags;
    // The centre is the integer midpoint: minimum -10 and maximum 30 give 10, and -5 and 0 give -2
    // because division truncates toward zero.
    record.info.centreValue = static_cast<s16>((minimum + maximum) / 2);
    record.state.value = value;
    std::snprintf(record.info.shortName, sizeof record.info.shortName, "P%u", slot);
    std::snprintf(record.shortDisplay, sizeof record.shortDisplay, "%d", value);
    record.changed = changed ? 1 : 0;
    record.thisDriver = thisDriver ? 1 : 0;
  }

  // Makes machine `index` current as the display thread does for signal 4.
  // The screen root linked up and in Program mode on machine 0 (it runs an algorithm), its
  // mode-switch timer run out.
  void ShowProgramMode(cScreenRoot& root) {
    database.Partition(0, 0)->algorithmId = 4;
    root.ResetLink();
    root.CreateScreens();
    panel.SetReady(true);
    MakeCurrent(0);
    root.DispatchRecord(TimerRecord(TIMER_MODE_SWITCH));
  }
  void MakeCurrent(s32 index) {
    // index is a position in the panel's machine list, not a unit or partition: index 1 is shown
    // as "Machine 2".
    panel.OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, static_cast<u32>(index)));
  }

  std::string LastStatusText() const {
    auto text = screen.model.LastCommand(0, 1027);
    if (!text || text->empty()) return "";
    // Drops the last byte of the command, its terminating zero, and returns "" when nothing was
    // sent or the command is empty.
    return std::string(text->begin(), text->end() - 1);
  }

  std::string TextOf(u8 id, u16 command) const {
    auto text = screen.model.LastCommand(id, command);
    return text && !text->empty() ? std::string(text->begin(), text->end() - 1) : "";
  }

  bool BoxShown() const { return screen.model.Object(OBJECT_MESSAGE_BOX)->shown; }

  std::string BoxText() const {
    auto text = screen.model.LastCommand(OBJECT_MESSAGE_BOX, 1025);
    return text ? std::string(text->begin(), text->end() - 1) : "";
  }

  std::optional<std::vector<u8>> Led(u16 led) const {
    // Returns the last command 1033 to object 0 whose bytes start with the LED number and a zero,
    // or nothing if none was sent.
    return screen.model.LastCommandFor(0, 1033, {static_cast<u8>(led), 0});
  }

  // Members are built in declaration order, so panel must stay after ui, poster and screen, which
  // it takes in its constructor.
  cScriptedSystemDatabase database;
  FakeCore core;
  // A code missing from this map is answered with 0.
  std::map<COMMAND, ERRVAL> answers;
  // Only the front entry is checked, so an entry waits until a command with its code is queued.
  std::vector<std::pair<COMMAND, ERRVAL>> scriptedAnswers;  // one answer each, in order
  std::vector<SEEN_COMMAND> commands;
  // Fills a record the core has just attached (owner class and parameter index are set).
  std::function<void(ParameterAttachmentStructure&)> fillOnAttach;
  cPanelUserInterface ui{&core};
  cRecordingPoster poster;
  cScreenRecorder screen;
  cPanelModel panel{ui, poster, &screen};
};
