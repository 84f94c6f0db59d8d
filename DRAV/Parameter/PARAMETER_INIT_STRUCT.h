#pragma once
// One row of a parameter table. Tables lie in the algorithm plug-ins and in the core's
// shell tables; an owner builds one parameter per row through the row's factory.
#include "platform/os/Types.h"

class cParameter;

using PARAMETER_FACTORY = cParameter* (*)();

// Flag bits of a row.
constexpr u32 PARAMETER_FLAG_NEVER_STORED = 1u << 30;  // returns to its default on restore
constexpr u32 PARAMETER_FLAG_PLACEHOLDER = 1u << 31;   // stored and restored silently
// No master: the row's master index when no other parameter scales this one.
constexpr u32 PARAMETER_NO_MASTER = 0xFFFF;

struct PARAMETER_INIT_STRUCT {
  char shortName[9];   // up to 8 characters, terminated
  char longName[19];   // terminated; user interfaces get the first 16 characters
  u32 flags;
  s16 maximum;
  s16 minimum;
  s16 defaultValue;
  s16 centreValue;      // handed to user interfaces
  u32 masterIndex;      // row of the master parameter, PARAMETER_NO_MASTER for none
  PARAMETER_FACTORY factory;
  u32 elementIndex;     // which delay, filter, coefficient or voice the parameter drives
  u32 extraCount;       // read by the delay-voice parameter classes
  const u32* extraList;
};
