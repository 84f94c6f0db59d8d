#pragma once
#include "platform/os/Types.h"

class cDRAV;
struct BankDataStructure;
struct PresetInfoStructure;

// The preset library of the control core. This version keeps no bank and runs no
// floppy thread yet: start and stop succeed without doing anything, every bank
// operation finds no bank (5, or 6 where a missing bank is "out of range"), and a
// floppy job cannot be queued (407).
class cPresetLibrary {
 public:
  cPresetLibrary() = default;
  cPresetLibrary(const cPresetLibrary&) = delete;
  cPresetLibrary& operator=(const cPresetLibrary&) = delete;

  ERRVAL Startup(const char* writeableDrive, const char* systemDrive, cDRAV* owner);
  void Stop() {}

  ERRVAL GetBankData(u32 bank, BankDataStructure* data, u32 partitionType, u32 registerType);
  ERRVAL NameBank(u32 bank, const char* name, u32 registerType);
  ERRVAL CommentBank(u32 bank, const char* comment, u32 registerType);
  ERRVAL CopyBank(u32 source, u32 destination, u32 partitionType, u32 sourceType,
                  u32 destinationType);
  ERRVAL DeleteProgram(u32 bank, u32 program, u32 registerType, u8 confirmed);
  ERRVAL ClearBank(u32 bank, u32 registerType);
  bool GetPresetInfo(u32 bank, u32 program, u32 partitionType, u32 registerType,
                     PresetInfoStructure* info);

  // Register numbers of the current set name the session registers (true) or the
  // user registers; without register banks there is nothing to switch yet.
  void UseSessionRegisters(bool) {}

  ERRVAL RequestFloppyFormat();
  ERRVAL RequestFloppyFlush();
  ERRVAL RequestFloppyLoad();
};
