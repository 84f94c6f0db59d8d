#pragma once
// The field moves of the forms whose proxies move their own highlighted field with the arrow
// keys (automation setup and drop-in times): for each arrow, the field each of the nine
// fields leads to.
#include "platform/os/Types.h"

#include <array>

constexpr u32 FORM_FIELDS = 9;
constexpr u16 FORM_NO_FIELD = 255;

enum FORM_ARROW : u32 {
  FORM_ARROW_LEFT = 0,
  FORM_ARROW_RIGHT = 1,
  FORM_ARROW_UP = 2,
  FORM_ARROW_DOWN = 3,
};

using FIELD_ARROW_MAP = std::array<std::array<u8, FORM_FIELDS>, 4>;
