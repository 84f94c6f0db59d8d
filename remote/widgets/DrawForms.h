#pragma once
// The forms in which object commands carry the draw flag together with a row, cell, column,
// key or position. A plain draw flag goes as the low byte of a u16 or u32 part by itself.
#include "platform/os/Types.h"

// The draw flag high and a row (or cell, column, key, channel, voice, bar) low.
constexpr u32 DrawRow(u32 draw, u32 row) { return ((draw & 0xFF) << 8) | (row & 0xFF); }

// The draw flag above a 16-bit position.
constexpr u32 DrawPosition(u32 draw, u32 position) {
  return ((draw & 0xFF) << 16) | (position & 0xFFFF);
}

// A row attribute combined with the draw flag in the high byte, the row low.
constexpr u32 AttributeDrawRow(u32 attribute, u32 draw, u32 row) {
  return DrawRow(attribute | draw, row);
}

// Scroll arrows of the lists: more rows above, more rows below.
constexpr u16 SCROLL_ARROW_UP = 1;
constexpr u16 SCROLL_ARROW_DOWN = 2;
