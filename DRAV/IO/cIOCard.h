#pragma once
// One audio I/O card on the backplane, programmed through the backplane access of DSP
// card 0. Each class keeps a shadow of every register it writes and writes whole registers.
#include "DRAV/interface/DravTypes.h"
#include "platform/os/Types.h"

class iFennocStandard;

enum IO_CARD_KIND : u32 {
  IO_KIND_CLOCK_MIDI = 0,
  IO_KIND_ANALOG_IN = 1,
  IO_KIND_ANALOG_OUT = 2,
  IO_KIND_AES = 3,
};

// Audio bus numbers of the backplane and the mask bit of each.
constexpr u32 IO_NO_BUS = 0xFF;
constexpr u32 kInputBusses[] = {0, 1, 5};      // mask bits 0 to 2
constexpr u32 kOutputBusses[] = {0, 1, 4, 5};  // mask bits 0 to 3

class cIOCard {
 public:
  cIOCard(IO_CARD_KIND kind, iFennocStandard* card, u32 slot, u32 indexInKind, u8 revision);
  virtual ~cIOCard() = default;
  cIOCard(const cIOCard&) = delete;
  cIOCard& operator=(const cIOCard&) = delete;

  virtual void AttachClockReference() {}
  virtual void DetachClockReference() {}
  virtual void EnableClockDrive() {}
  virtual void DisableClockDrive() {}
  virtual void SetMute(bool) {}
  virtual void SetDoubleSpeed(bool) {}
  virtual ERRVAL Init() = 0;

  IO_CARD_KIND Kind() const { return mKind; }
  IO_CARD_IDENTIFIER Identifier() const { return mIdentifier; }
  void SetIdentifier(IO_CARD_IDENTIFIER identifier) { mIdentifier = identifier; }
  u32 Base() const { return mBase; }
  u32 IndexInKind() const { return mIndex; }
  u8 Revision() const { return mRevision; }
  const char* ShortName() const { return mShortName; }
  const char* LongName() const { return mLongName; }
  u32 InputBus() const { return mInputBus; }
  u32 OutputBus() const { return mOutputBus; }
  void SetInputBus(u32 bus) { mInputBus = bus; }
  void SetOutputBus(u32 bus) { mOutputBus = bus; }
  // The buses the card can use (bit i: kInputBusses[i] / kOutputBusses[i]).
  u32 AllowedInputMask() const { return mAllowedInputs; }
  u32 AllowedOutputMask() const { return mAllowedOutputs; }

 protected:
  // Writes one byte at base + offset through card 0.
  void mWrite(u32 offset, u8 value);
  void mSetNames(const char* shortFormat, const char* longFormat);
  void mAllow(u32 inputMask, u32 outputMask) {
    mAllowedInputs = inputMask;
    mAllowedOutputs = outputMask;
  }
  u8 mControl = 0;  // the control register's shadow

 private:
  IO_CARD_KIND mKind;
  IO_CARD_IDENTIFIER mIdentifier = IO_CARD_NONE;
  iFennocStandard* mCard;
  u32 mBase;
  u32 mIndex;
  u8 mRevision;
  char mShortName[16] = {};
  char mLongName[65] = {};
  u32 mInputBus = IO_NO_BUS;
  u32 mOutputBus = IO_NO_BUS;
  u32 mAllowedInputs = 0;
  u32 mAllowedOutputs = 0;
};
