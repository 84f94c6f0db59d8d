#pragma once
// The partitions' way to the preset library of the core: every operation is the library's
// own, so a partition never reaches the library's other business.
#include "DRAV/Partition/iPartitionPrograms.h"

class cPresetLibrary;

class cPresetPrograms final : public iPartitionPrograms {
 public:
  explicit cPresetPrograms(cPresetLibrary* library) : mLibrary(library) {}

  bool Grab() override;
  bool TryGrab() override;
  void Release() override;
  bool GetPresetInfo(u32 bank, u32 program, u32 partitionType, u32 registerType,
                     PresetInfoStructure* info) override;
  void PrepareProgramBuffer(cCorvathFileStruct* image) override;
  ERRVAL WriteProgram(u32 bank, u32 program, u32 registerType, u32 algorithmFamily,
                      u32 algorithmId, u32 familyVersion, const char* name, const char* comment,
                      cCorvathFileStruct* image, u8 confirmed, u32 unit, u32 partition) override;
  ERRVAL ReadProgram(u32 bank, u32 program, u32 registerType, cCorvathFileStruct* image,
                     u32 partitionType) override;
  ERRVAL WriteTempProgram(const char* prefix, u32 unit, u32 partition,
                          cCorvathFileStruct* image) override;
  ERRVAL ReadTempProgram(const char* prefix, u32 unit, u32 partition,
                         cCorvathFileStruct* image) override;

 private:
  cPresetLibrary* mLibrary;
};
