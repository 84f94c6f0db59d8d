#pragma once
// The system object as tests see it: tags counted up from a first tag (from any thread),
// flat sine and dB tables, and a double-speed flag that also sets the sample rate.
// Interface is iParameterSystem or an interface built on it; a double of the larger
// interface derives from this one and adds the rest.
#include <atomic>
#include <type_traits>

#include "DRAV/Parameter/iParameterSystem.h"

template <class Interface = iParameterSystem>
class ParameterSystemDouble : public Interface {
  static_assert(std::is_base_of_v<iParameterSystem, Interface>);

public:
  explicit ParameterSystemDouble(u32 firstTag) : mNextTag(firstTag) {}

  u32 CreateParameterTag() override { return mNextTag.fetch_add(1); }
  double Sine(u32) override { return 0.0; }
  double Cosine(u32) override { return 1.0; }
  double GetCoefficientDB(s32) override { return 1.0; }
  u8 GetShortCoefficientDB(s32) override { return 255; }
  void GetDisplayDB(s32, char* text) override { text[0] = '\0'; }
  void GetLongDisplayDB(s32, char* text) override { text[0] = '\0'; }
  bool GetDoublespeed() override { return doubleSpeed; }
  u32 GetSampleRate() override { return doubleSpeed ? 96000 : 48000; }

  bool doubleSpeed = false;

private:
  std::atomic<u32> mNextTag;
};
