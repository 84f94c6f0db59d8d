#pragma once
// The pages each mode shows, in tab order, made with the mode's context.
#include "remote/ui/cRemotePage.h"

#include <memory>
#include <vector>

enum REMOTE_MODE_ID : u32 {
  MODE_PROGRAM = 0,
  MODE_REGISTER = 1,
  MODE_EDIT = 2,
  MODE_CONTROL = 3,
  MODE_MACHINE = 4,
  MODE_COUNT = 5,
};

std::vector<std::unique_ptr<cRemotePage>> MakeModePages(REMOTE_MODE_ID mode,
                                                        const REMOTE_UI_CONTEXT& context);
