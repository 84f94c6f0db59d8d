#pragma once
// Edit-mode pages over the panel fixture: parameters a test scripts by owner class and
// parameter index, filled into each record the core attaches, and core writes into the
// attached records.
#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/widgets/cJoystickElement.h"
#include "tests/remote_screen/ObjectCommandBytes.h"

#include <cstdio>
#include <map>
#include <set>

struct SCRIPT_PARAMETER {
  std::string name;
  s16 minimum = 0;
  s16 maximum = 100;
  s16 value = 0;
  u16 step = 1;
  bool hasDefault = false;
  s16 centre = 0;
};

class EditPageFixture : public PanelFixture {
 protected:
  EditPageFixture() {
    fillOnAttach = [this](ParameterAttachmentStructure& record) {
      auto found = parameters.find({record.ownerClass, record.parameterIndex});
      if (found == parameters.end()) return;
      const SCRIPT_PARAMETER& p = found->second;
      std::snprintf(record.info.shortName, sizeof record.info.shortName, "%s", p.name.c_str());
      std::snprintf(record.info.longName, sizeof record.info.longName, "%s long",
                    p.name.substr(0, 8).c_str());
      record.info.minimum = p.minimum;
      record.info.maximum = p.maximum;
      record.info.flagBit4 = p.hasDefault ? 1 : 0;
      record.info.centreValue = p.centre;
      record.buttonIncrement = p.step;
      record.state.value = p.value;
      std::snprintf(record.shortDisplay, sizeof record.shortDisplay, "%d", p.value);
      std::snprintf(record.longDisplay, sizeof record.longDisplay, "%d units", p.value);
    };
  }

  // A remote linked up afresh: its screen empty, the panel's objects created again.
  void FreshRemote() {
    screen.model.Clear();
    panel.CreatePanelObjects();
  }

  SCRIPT_PARAMETER& Parameter(u32 ownerClass, u32 index) { return parameters[{ownerClass, index}]; }

  // The core writes a new value into an attached record and reports it.
  void CoreWrites(u32 record, s16 value, bool thisDriver = false) {
    cAttachmentWriteLock writing;
    ParameterAttachmentStructure& r = panel.Record(record);
    r.state.value = value;
    std::snprintf(r.shortDisplay, sizeof r.shortDisplay, "%d", value);
    r.changed = 1;
    r.thisDriver = thisDriver ? 1 : 0;
    r.ownMove = 1;
  }

  std::vector<s16> Sets() {
    std::vector<s16> values;
    for (const SEEN_COMMAND& c : Commands(CMD_SET_PARAMETER_VALUE)) values.push_back(c.value);
    return values;
  }

  void Key(cRemotePage& page, u8 key, u8 state = KEY_PRESSED) {
    const LINK_RECEIVED_RECORD record = KeyRecord(key, state);
    panel.PrepareKey(record);
    page.OnKey(record, 0, 0);
  }

  // Object commands of one id and command number sent since the last ClearRecords.
  size_t Sent(u8 id, u16 command) const {
    size_t count = 0;
    for (const auto& record : screen.sent) {
      const auto& b = record.bytes;
      if (b.size() >= 4 && b[0] == 4 && b[1] == id && (b[2] | (b[3] << 8)) == command) ++count;
    }
    return count;
  }

  std::optional<std::vector<u8>> Level(u8 fader, u8 draw = 1) const {
    return screen.model.LastCommandFor(0, 1034, {fader, draw});
  }

  std::map<std::pair<u32, u32>, SCRIPT_PARAMETER> parameters;
  cJoystickDisplay joystick{&screen, panel};
  REMOTE_UI_CONTEXT context{&screen, &panel, &joystick, &panel, nullptr};
};
