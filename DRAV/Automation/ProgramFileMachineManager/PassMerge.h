#pragma once
// The merge of a machine's recorded pass into its program file. The pass files hold
// punch-in and punch-out marks around what the pass wrote: program changes ("TProg_"),
// mute changes ("TMut_") and parameter frames ("TPar_"). Between each punch-in and
// punch-out the pass replaces the old automation; before and after it the old automation
// stays. Pure: files in, the new program file out.
#include "platform/os/Types.h"

#include <vector>

// Ticks after a punch-in within which, after a stop of the time code, a pass's program
// change, mute change or parameter frame is taken as lying on the punch-in.
constexpr u32 MERGE_PROGRAM_SNAP = 125;
constexpr u32 MERGE_MUTE_SNAP = 45;
constexpr u32 MERGE_FRAME_SNAP = 90;

struct PASS_FILES {
  const std::vector<u8>* program;
  const std::vector<u8>* mute;
  const std::vector<u8>* parameters;
};

// The step of a merge that failed: the program changes, the mute changes, or the
// parameter frames of the program changes.
enum MERGE_STEP : u32 { MERGE_STEP_PROGRAM, MERGE_STEP_MUTE, MERGE_STEP_FRAMES };

// The log text of a failed step: "Merging program", "Merging mute", "mMergeSingleProgram".
const char* MergeStepText(MERGE_STEP step);

// 0 with the merged file; 710 when no program change or no mute change is left, 711 when
// times fall, 2 for a damaged pass (a record cut short, an offset past its file, a bad
// frame), with the step that failed in *failed when given. oldFile must have passed
// CheckProgramFile.
ERRVAL MergePass(const std::vector<u8>& oldFile, const PASS_FILES& pass, bool afterStop,
                 std::vector<u8>* merged, MERGE_STEP* failed = nullptr);
