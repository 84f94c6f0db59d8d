#pragma once
// The repeat pattern of tests with a repeat argument: the count is the token after the
// command's minimum arguments (a decimal number, 1 when the line has none); passes run
// between the progress timer's start and stop; a count of 0 runs until a key clears the
// wait flag, waiting m_Delay (9000) between passes.
#include "diagnostics/engine/cDiagCommand.h"

#include <functional>

constexpr u32 DIAG_ENDLESS_PASS_DELAY = 9000;

// The repeat count on the current line of a command whose minimum argument count is
// arguments.
s32 DiagRepeatCount(const cCommandLine& line, s32 arguments);

// pass gets the passes left, this one included (0 in an endless run). Without progressTimer
// the passes run without starting and stopping the progress timer.
void RunDiagTestPasses(cDiagCommand& command, s32 count, const std::function<void(u32)>& pass,
                       bool progressTimer = true);
