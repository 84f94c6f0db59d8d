#pragma once
// The fixed tables of the I/O shells: the bus layouts a machine chooses for its shells,
// and for each shell type its direction, channel count and parameter table.
#include "DRAV/Parameter/PARAMETER_INIT_STRUCT.h"
#include "platform/os/Types.h"

constexpr u32 SHELL_MAX_BUSSES = 8;
constexpr u32 SHELL_BUS_LAYOUTS = 7;
constexpr u32 SHELL_TYPES = 9;

struct SHELL_BUS_LAYOUT {
  u32 busCount;
  u32 frontCount;
  u32 rearCount;
  u32 front[SHELL_MAX_BUSSES];
  u32 rear[SHELL_MAX_BUSSES];
  u8 ltRt;  // the channels are also encoded into an Lt/Rt pair
  u32 ltBus;
  u32 rtBus;
};

struct SHELL_TYPE_ROW {
  u32 type;
  u8 isInput;
  u32 channels;
  u32 parameterCount;
  const PARAMETER_INIT_STRUCT* parameters;  // three rows per channel: gain, X, Y
};

// Null when the number names no layout or type.
const SHELL_BUS_LAYOUT* FindShellBusLayout(u32 layout);
const SHELL_TYPE_ROW* FindShellType(u32 type);
