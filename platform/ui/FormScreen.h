#pragma once
// Where a form's window and the menu bar go on a terminal screen of rows x columns: the
// form as a framed box in the middle (its title on the frame, one line a control, output
// boxes with their last lines, lists with the rows around the selected one), the focused
// control reversed and changed row parts red.
#include "platform/ui/ScreenRun.h"
#include "platform/ui/cForm.h"
#include "platform/ui/cFormDesk.h"
#include "platform/ui/cMenuBar.h"

#include <vector>

// Lines of an output box shown at most.
constexpr int FORM_OUTPUT_LINES = 6;

std::vector<SCREEN_RUN> FormScreenRuns(const cForm& form, int rows, int columns);
// Every open window of a desk, the top one last.
std::vector<SCREEN_RUN> DeskScreenRuns(const cFormDesk& desk, int rows, int columns);

// The bar on the top row and, while it is open, the open menu's items below its title.
std::vector<SCREEN_RUN> MenuScreenRuns(const cMenuBar& bar, int columns);
