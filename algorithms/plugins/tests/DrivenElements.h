/*
 * Maps a parameter row's factory to the kind of program-set element it drives, and reads a program
 * set's count of that kind. Used together, the two functions let a row's element index be checked
 * against the number of elements of its kind. Several factories share a kind: reflections,
 * reflection levels, frame trims and zone distances are all delays, while the fancy delay, level
 * and pan factories are all voices.
 */
#pragma once
// Which kind of program-set element a row's factory drives with the row's element index.
#include "DRAV/Algorithm/ALG_INIT_STRUCT.h"
#include "algorithms/parameters/DelayElementParameters.h"
#include "algorithms/parameters/DelayVoiceParameters.h"
#include "algorithms/parameters/FilterParameters.h"
#include "algorithms/parameters/FrameParameters.h"
#include "algorithms/parameters/GainParameters.h"
#include "algorithms/parameters/ZoneParameters.h"
#include "algorithms/parameters/cReflection.h"

enum ELEMENT_KIND { NO_ELEMENT, FILTER, HIPASS_FILTER, VOICE_FILTER, DELAY, VOICE, COEFFICIENT };

// A linear search that returns the kind of the first matching entry. Any factory not listed, such
// as the stub factory of placeholder rows, gives NO_ELEMENT.
inline ELEMENT_KIND DrivenKind(PARAMETER_FACTORY factory) {
  struct DRIVES {
    PARAMETER_FACTORY factory;
    ELEMENT_KIND kind;
  };
  static const DRIVES kinds[] = {
      {CreateSimpleFilter, FILTER},          {CreateSimpleHipassFilter, HIPASS_FILTER},
      {CreateVoiceFilter, VOICE_FILTER},     {CreateReflection, DELAY},
      {CreateReflectionLevel, DELAY},        {CreateFrameTrimParameter, DELAY},
      {CreateZoneDistanceParam, DELAY},      {CreateFancyDelay, VOICE},
      {CreateFancyDelayLevel, VOICE},        {CreateFancyFiveChannelXPan, VOICE},
      {CreateFancyQuadXPan, VOICE},          {CreateFancyDelayYPan, VOICE},
      {CreateSimpleMagnitude, COEFFICIENT},  {CreatePercentGain, COEFFICIENT},
  };
  for (const DRIVES& d : kinds) {
    if (d.factory == factory) return d.kind;
  }
  return NO_ELEMENT;
}

// The program set's count of a kind (0 for none).
inline u32 SetCount(const ALG_PROGRAM_SET& set, ELEMENT_KIND kind) {
  switch (kind) {
    case FILTER: return set.filterCount;
    case HIPASS_FILTER: return set.hipassFilterCount;
    case VOICE_FILTER: return set.voiceFilterCount;
    case DELAY: return set.delayCount;
    case VOICE: return set.voiceCount;
    case COEFFICIENT: return set.coefficientCount;
    // Falls through to return 0, so a row that drives nothing has no count to stay below.
    case NO_ELEMENT: break;
  }
  return 0;
}
