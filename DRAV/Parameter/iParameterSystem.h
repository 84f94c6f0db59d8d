#pragma once
// What parameters and their owners need of the system object: tags, the sine and dB
// tables and the sample rate. The system object implements it; tests use a double.
#include "platform/os/Types.h"

class iParameterSystem {
public:
  virtual ~iParameterSystem() = default;

  virtual u32 CreateParameterTag() = 0;
  virtual double Sine(u32 degrees) = 0;
  virtual double Cosine(u32 degrees) = 0;
  virtual double GetCoefficientDB(s32 index) = 0;
  virtual u8 GetShortCoefficientDB(s32 index) = 0;
  virtual void GetDisplayDB(s32 index, char* text) = 0;
  virtual void GetLongDisplayDB(s32 index, char* text) = 0;
  virtual bool GetDoublespeed() = 0;
  virtual u32 GetSampleRate() = 0;  // Hz

protected:
  iParameterSystem() = default;
};
