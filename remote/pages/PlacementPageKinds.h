#pragma once
// What tells the input placement page from the output placement page: the shell, the
// objects, the texts and the output page's looser rules.
#include "platform/os/Types.h"

struct PLACEMENT_PAGE_KIND {
  bool output;
  const char* tab;
  const char* selectedStatus;
  const char* title;
  const char* enabledStatus;
  const char* disabledStatus;
  const char* positioningHelp;
  const char* noPannersHelp;  // null: the positioning help is always shown
  u8 helpId;
  u8 placementId;
  u8 timerId;
  u32 ownerClass;  // of the soft-row slots J-STICK assigns
};

extern const PLACEMENT_PAGE_KIND INPUT_PLACEMENT_PAGE;
extern const PLACEMENT_PAGE_KIND OUTPUT_PLACEMENT_PAGE;
