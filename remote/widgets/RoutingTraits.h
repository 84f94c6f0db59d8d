/*
 * Gives input and output routing one interface of static calls: Read, Select and Stored pass the
 * core's error value through unchanged, CardCount and the two name lookups label the cards, and
 * SendBits hands a draw flag and 16 channel bits to the matching widget. SIGNAL names each side's
 * change notification and OFF_TEXT its disabled text.
 */
#pragma once
// What the input and output routing elements differ in: their proxy, the core's routing
// record and the card table they read (input cards per unit, output cards shared by all).
#include "DRAV/interface/UnitRequests.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/widgets/cInputChannelWidget.h"
#include "remote/widgets/cOutputChannelWidget.h"
#include "uisupport/cDRAVuserInterface.h"

#include <string>

struct INPUT_ROUTING_TRAITS {
  using WIDGET = cInputChannelWidget;
  using REQUEST = UNIT_INPUT_REQUEST;
  static constexpr ASYNC_MSG_TYPE SIGNAL = ASYNC_UNIT_INPUT_CHANGE;
  static constexpr const char* OFF_TEXT = "Input is OFF";

  static ERRVAL Read(cDRAVuserInterface& core, DSP_UNIT_ID unit, REQUEST* request) {
    return core.CurrentUnitInputs(unit, request);
  }
  static ERRVAL Select(cDRAVuserInterface& core, DSP_UNIT_ID unit, const REQUEST* request) {
    return core.SelectUnitInputs(unit, request);
  }
  static ERRVAL Stored(cDRAVuserInterface& core, DSP_UNIT_ID unit, PARTITION_GROUP group,
                       REQUEST* request) {
    return core.GetStoredUnitInputs(unit, group, request);
  }
  static u32 CardCount(cDRAVuserInterface& core, DSP_UNIT_ID unit) {
    return core.InputCardCount(unit);
  }
  // Empty for a card the table lacks.
  static std::string CardName(cDRAVuserInterface& core, DSP_UNIT_ID unit, u32 card) {
    char name[16] = {};
    // The buffer is zeroed first so it always holds a terminated string; only a zero answer from
    // the core returns its contents, any other answer gives "".
    return core.InputCardName(unit, card, name, sizeof name) == 0 ? name : "";
  }
  static std::string LongName(cDRAVuserInterface& core, DSP_UNIT_ID unit, u32 card) {
    const char* name = core.InputCardLongName(unit, card);
    // A null name becomes "" because building a std::string from a null pointer is undefined.
    return name == nullptr ? "" : name;
  }
  static void SendBits(WIDGET& widget, u32 draw, u16 bits) { widget.SetChannelBits(draw, bits); }
};

struct OUTPUT_ROUTING_TRAITS {
  using WIDGET = cOutputChannelWidget;
  using REQUEST = UNIT_OUTPUT_REQUEST;
  static constexpr ASYNC_MSG_TYPE SIGNAL = ASYNC_UNIT_OUTPUT_CHANGE;
  static constexpr const char* OFF_TEXT = "Output is OFF";

  static ERRVAL Read(cDRAVuserInterface& core, DSP_UNIT_ID unit, REQUEST* request) {
    return core.CurrentUnitOutputs(unit, request);
  }
  static ERRVAL Select(cDRAVuserInterface& core, DSP_UNIT_ID unit, const REQUEST* request) {
    return core.SelectUnitOutputs(unit, request);
  }
  static ERRVAL Stored(cDRAVuserInterface& core, DSP_UNIT_ID unit, PARTITION_GROUP group,
                       REQUEST* request) {
    return core.GetStoredUnitOutputs(unit, group, request);
  }
  // The unit parameter is unnamed and ignored so the signature matches the input side, which looks
  // up cards per unit.
  static u32 CardCount(cDRAVuserInterface& core, DSP_UNIT_ID) { return core.OutputCardCount(); }
  static std::string CardName(cDRAVuserInterface& core, DSP_UNIT_ID, u32 card) {
    const char* name = core.OutputCardName(card);
    // Same null guard as the input side, so a card with no name yields "" rather than undefined
    // behaviour.
    return name == nullptr ? "" : name;
  }
  static std::string LongName(cDRAVuserInterface& core, DSP_UNIT_ID, u32 card) {
    const char* name = core.OutputCardLongName(card);
    return name == nullptr ? "" : name;
  }
  static void SendBits(WIDGET& widget, u32 draw, u16 bits) { widget.SetChannelBits(draw, bits); }
};
