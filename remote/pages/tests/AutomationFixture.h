/*
 * Extends the panel fixture so pages of the AUTO tab can run against a scripted core. Each queued
 * command is first answered by the panel fixture and then, if it is an automation command,
 * recorded with its arguments in `automation`. Some commands are also answered here: session bank
 * data from `sessionBanks`, the backup disk count, event blocks read from `events`, and a
 * time-code correction that clamps each of the four fields to its largest valid value. Sent
 * filters the record by command code.
 */
#pragma once
// The panel fixture with what the AUTO tab's pages ask of the core: the automation commands
// they send (kept with their arguments), scripted events per machine, and a time-code
// correction that pulls fields past their range back to the largest valid value.
#include "DRAV/interface/AutomationCommands.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/ui/tests/FakeScreenHost.h"

#include <map>
#include <string>
#include <vector>

// One recorded command; which fields are filled depends on the code, and the rest stay at their
// defaults.
struct AUTOMATION_COMMAND {
  COMMAND code;
  u32 first = 0;   // offset, rate, frames, drop-in time, event, enable
  u32 second = 0;  // drop-out time, event time
  u32 partition = 0;
  std::string text;
};

class AutomationFixture : public PanelFixture {
 protected:
  AutomationFixture() {
    // The panel fixture answers first, so core.result is already set when mAutomation checks it
    // for the backup estimate.
    core.onQueue = [this](cCommand* command) {
      mAnswer(command);
      mAutomation(command);
    };
    MakeCurrent(0);
  }

  // A context holding the fake screen and the panel.
  REMOTE_UI_CONTEXT Context() { return REMOTE_UI_CONTEXT{&screen, &panel, nullptr, &panel, nullptr}; }

  // Returns the matching commands in the order they were queued.
  std::vector<AUTOMATION_COMMAND> Sent(COMMAND code) const {
    std::vector<AUTOMATION_COMMAND> found;
    for (const AUTOMATION_COMMAND& command : automation) {
      if (command.code == code) found.push_back(command);
    }
    return found;
  }

  // Events of machine (unit 0, partition 0), one a second from 1:00:00:00.
  void ScriptEvents(u32 count) {
    database.units[0].partitions[0].eventCount = count;
    events.clear();
    for (u32 i = 0; i < count; ++i) {
      events.push_back({AUTOMATION_EVENT_MUTE_ON, MakeTimecode(1, 0, static_cast<u8>(i), 0), 0, 0});
    }
  }

  // Session banks by number (others are refused), and the disks a backup would need.
  std::map<u32, SessionBankDataStructure> sessionBanks;
  // Written into the backup estimate's answer when the core reports success.
  u32 backupDisks = 0;
  std::vector<AUTOMATION_COMMAND> automation;
  std::vector<AutomationEventRecord> events;  // of machine (0, 0)

 private:
  void mAutomation(cCommand* command) {
    AUTOMATION_COMMAND seen;
    seen.code = command->code;
    // Codes not listed reach the default branch and are not recorded.
    switch (command->code) {
      case CMD_SET_SESSION_OFFSET:
        seen.first = static_cast<cSetSessionOffsetCommand*>(command)->offset;
        break;
      case CMD_SET_SESSION_RATE:
        seen.first = static_cast<cSetSessionRateCommand*>(command)->rate;
        break;
      case CMD_SET_FLYWHEEL_COMPENSATION:
        seen.first = static_cast<u32>(static_cast<cAutomationSetFlywheelCompensation*>(command)->frames);
        break;
      case CMD_SET_WORKING_SESSION_NAME:
        seen.text = static_cast<cAutomationSetWorkingSessionName*>(command)->name;
        break;
      case CMD_SET_DROP_IN_TIMES:
        seen.first = static_cast<cAutomationSetDropInTimesCommand*>(command)->in;
        seen.second = static_cast<cAutomationSetDropInTimesCommand*>(command)->out;
        break;
      case CMD_ENABLE_DROP_IN:
        seen.first = static_cast<cAutomationEnableDropInCommand*>(command)->enable;
        break;
      case CMD_CHANGE_AUTOMATION_EVENT_TIME: {
        auto* change = static_cast<cChangeAutomationEventTimeCommand*>(command);
        seen.first = change->eventIndex;
        seen.second = change->time;
        seen.partition = change->partition;
        break;
      }
      case CMD_GET_AUTOMATION_BANK_DATA: {
        auto* get = static_cast<cGetAutomationBankDataCommand*>(command);
        auto found = sessionBanks.find(get->bank);
        if (found == sessionBanks.end()) {
          // An unknown bank fails with ERRVAL_NOT_FOUND, but its number is still recorded.
          core.result = ERRVAL_NOT_FOUND;
        } else {
          *get->bankData = found->second;
        }
        seen.first = get->bank;
        break;
      }
      case CMD_ESTIMATE_AUTOMATION_BACKUP:
        if (core.result == 0) *static_cast<cAutomationEstimateBackup*>(command)->disks = backupDisks;
        break;
      case CMD_OPEN_SESSION:
        seen.first = static_cast<cAutomationOpenSessionCommand*>(command)->bank;
        seen.second = static_cast<cAutomationOpenSessionCommand*>(command)->session;
        break;
      case CMD_SAVE_SESSION:
        seen.first = static_cast<cAutomationSaveSessionCommand*>(command)->bank;
        seen.second = static_cast<cAutomationSaveSessionCommand*>(command)->session;
        break;
      case CMD_DELETE_AUTOMATION_EVENT:
        seen.first = static_cast<cDeleteAutomationEventCommand*>(command)->eventIndex;
        break;
      case CMD_GET_AUTOMATION_EVENT_DATA: {
        auto* get = static_cast<cGetAutomationEventDataCommand*>(command);
        *get->eventData = AutomationEventDataBlock{};
        get->eventData->firstIndex = get->eventIndex;
        for (u32 i = get->eventIndex; i < events.size() && i < get->eventIndex + 8; ++i) {
          get->eventData->events[get->eventData->count++] = events[i];
        }
        break;
      }
      case CMD_CORRECT_AUTOMATION_TIMECODE: {
        TIMECODE_STATUS* time = static_cast<cCorrectAutomationTimecodeCommand*>(command)->time;
        // The time's four bytes are split lowest first, each clamped to 23, 59, 59 and 29, and
        // packed again; for example 25, 61, 10, 40 becomes 23, 59, 10, 29.
        u8 bytes[4] = {static_cast<u8>(*time), static_cast<u8>(*time >> 8),
                       static_cast<u8>(*time >> 16), static_cast<u8>(*time >> 24)};
        const u8 limits[4] = {23, 59, 59, 29};
        for (u32 i = 0; i < 4; ++i) bytes[i] = bytes[i] > limits[i] ? limits[i] : bytes[i];
        *time = MakeTimecode(bytes[0], bytes[1], bytes[2], bytes[3]);
        break;
      }
      default:
        return;
    }
    automation.push_back(seen);
  }
};
