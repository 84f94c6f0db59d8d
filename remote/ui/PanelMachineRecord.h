#pragma once
// What the pages remember per machine (four per DSP unit, three units): page positions,
// selections, the texts of a register about to be stored and a few flags.
#include "DRAV/interface/PresetRecords.h"

constexpr u32 PANEL_UNITS = 3;
constexpr u32 PANEL_MACHINES_PER_UNIT = 4;
constexpr u32 PANEL_MACHINE_RECORDS = PANEL_UNITS * PANEL_MACHINES_PER_UNIT;
constexpr u32 NO_COPIED_BANK = 65535;

struct PANEL_MACHINE_RECORD {
  // Page positions.
  u32 faderRow = 0;
  u32 listTopRow = 0;
  u32 voiceRow = 0;
  u32 topVoice = 0;
  // Selections.
  u8 standardParameter = 0;
  u8 voiceParameter = 0;
  u8 vpageCell = 0;
  u8 inputChannel = 0;
  u8 outputChannel = 0;
  char registerName[PRESET_NAME_SIZE] = {};
  char registerInformation[PRESET_COMMENT_SIZE] = {};
  u32 fineAdjust = 0;
  u32 copiedBank = NO_COPIED_BANK;
  u32 algorithmSubPage = 0;

  void ClearPagePositions() { faderRow = listTopRow = voiceRow = topVoice = 0; }
};
