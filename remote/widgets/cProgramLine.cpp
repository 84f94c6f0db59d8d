/*
 * Builds the fixed screen's current-program text from the panel model and sends it again whenever
 * the configuration, the machine or the current machine's program changes.
 */
#include "remote/widgets/cProgramLine.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

constexpr const char* NOT_CONFIGURED = "Device Not Configured";

}  // namespace

void cProgramLine::CreatePart() {
  mFixedScreen.ProgramLine("");
  mFixedScreen.ProgramLine(NOT_CONFIGURED);
}

std::string cProgramLine::Text() {
  DSP_UNIT_ID unit;
  u32 partition;
  // No current unit and partition pair, or a negative partition type, counts as not configured.
  if (!mPanel.CurrentPair(&unit, &partition) ||
      static_cast<s32>(mPanel.CurrentPartitionType()) < 0) {
    return NOT_CONFIGURED;
  }
  const s32 bank = mPanel.CurrentBank();
  char text[96];
  // A negative bank means no preset: an algorithm ID of -1 means nothing is loaded, otherwise the
  // algorithm name comes from the core.
  if (bank < 0) {
    if (mPanel.CurrentAlgorithmID() == -1) return "No Program Loaded";
    char name[64] = "";
    mPanel.Core().CurrentAlgorithmName(unit, partition, name, sizeof name);
    std::snprintf(text, sizeof text, "ALG: %s", name);
    return text;
  }
  const u32 number = static_cast<u32>(bank);
  // Bank numbers fall into three ranges, below FACTORY_BANKS_END "P", below FLOPPY_BANKS_FIRST
  // "R", else "F", and numbering restarts at 1 in each, so bank 2050 prints as B03 R.
  const char* kind = number < FACTORY_BANKS_END ? "P" : number < FLOPPY_BANKS_FIRST ? "R" : "F";
  const u32 first = number < FACTORY_BANKS_END ? 0 : number < FLOPPY_BANKS_FIRST ? FACTORY_BANKS_END
                                                                                 : FLOPPY_BANKS_FIRST;
  std::snprintf(text, sizeof text, "B%02u %s%d: %s", number - first + 1, kind,
                static_cast<int>(mPanel.CurrentPreset()),
                mPanel.ProgramName(mPanel.CurrentMachine()).c_str());
  return text;
}

void cProgramLine::Refresh() { mFixedScreen.ProgramLine(Text().c_str()); }

void cProgramLine::OnFrameSignal(const cAsyncMsg& message) {
  switch (message.Type()) {
    case ASYNC_CONFIGURATION_CHANGE:
    case ASYNC_MACHINE_CHANGE:
      Refresh();
      break;
    case ASYNC_PROGRAM_CHANGE: {
      const auto& change = static_cast<const cAsyncProgramChangeMsg&>(message);
      // Program changes on other machines are ignored.
      if (mPanel.IsCurrentMachine(change.unit, change.partition)) Refresh();
      break;
    }
    default:
      break;
  }
}
