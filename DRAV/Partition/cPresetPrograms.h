#pragma once
// The partitions' way to the preset library of the core. The library keeps no bank yet:
// its lock is always free, every stored or temporary program is missing (5) and nothing
// can be stored (5); the program information comes from the library.
#include "DRAV/Partition/iPartitionPrograms.h"

class cPresetLibrary;

class cPresetPrograms final : public iPartitionPrograms {
 public:
  explicit cPresetPrograms(cPresetLibrary* library) : mLibrary(library) {}

  bool Grab() override { return true; }
  bool TryGrab() override { return true; }
  void Release() override {}
  bool GetPresetInfo(u32 bank, u32 program, u32 partitionType, u32 registerType,
                     PresetInfoStructure* info) override;
  void PrepareProgramBuffer(cCorvathFileStruct* image) override;
  ERRVAL WriteProgram(u32, u32, u32, u32, u32, u32, const char*, const char*, cCorvathFileStruct*,
                      u8, u32, u32) override;
  ERRVAL ReadProgram(u32, u32, u32, cCorvathFileStruct*, u32) override;
  ERRVAL WriteTempProgram(const char*, u32, u32, cCorvathFileStruct*) override;
  ERRVAL ReadTempProgram(const char*, u32, u32, cCorvathFileStruct*) override;

 private:
  cPresetLibrary* mLibrary;
};
