#pragma once
// The input and output choices of the DSP units, as the I/O manager answers them.
#include "DRAV/interface/DravTypes.h"
#include "platform/os/Types.h"

// The bus of a choice that has none.
constexpr u32 IO_CHOICE_NO_BUS = 6;

class iIOChoices {
 public:
  // The unit's input choice at a position: identifier and input bus (IO_CARD_NONE and
  // IO_CHOICE_NO_BUS when there is none, the unit is unknown or the channel is 8 or more).
  virtual void GetUnitInputChoice(u32 unit, u32 index, u32 channel, IO_CARD_IDENTIFIER* identifier,
                                  u32* bus) const = 0;
  // The position and bus of the unit's choice with an identifier; ERRVAL_NOT_FOUND when
  // the unit, the channel or the card is not there.
  virtual ERRVAL FindUnitInputChoice(u32 unit, u32 identifier, u32 channel, u32* index,
                                     u32* bus) const = 0;
  virtual void GetOutputChoice(u32 unit, u32 index, u32 channel, IO_CARD_IDENTIFIER* identifier,
                               u32* bus) const = 0;
  virtual ERRVAL FindOutputChoice(u32 unit, u32 identifier, u32 channel, u32* index,
                                  u32* bus) const = 0;

 protected:
  ~iIOChoices() = default;
};
