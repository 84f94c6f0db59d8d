#include "DRAV/Partition/cPresetPrograms.h"

#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Presets/cPresetLibrary.h"
#include "foundation/Errval.h"

bool cPresetPrograms::GetPresetInfo(u32 bank, u32 program, u32 partitionType, u32 registerType,
                                    PresetInfoStructure* info) {
  return mLibrary != nullptr &&
         mLibrary->GetPresetInfo(bank, program, partitionType, registerType, info);
}

void cPresetPrograms::PrepareProgramBuffer(cCorvathFileStruct* image) { image->Init(); }

ERRVAL cPresetPrograms::WriteProgram(u32, u32, u32, u32, u32, u32, const char*, const char*,
                                     cCorvathFileStruct*, u8, u32, u32) {
  return ERRVAL_NOT_FOUND;
}

ERRVAL cPresetPrograms::ReadProgram(u32, u32, u32, cCorvathFileStruct*, u32) {
  return ERRVAL_NOT_FOUND;
}

ERRVAL cPresetPrograms::WriteTempProgram(const char*, u32, u32, cCorvathFileStruct*) {
  return ERRVAL_NOT_FOUND;
}

ERRVAL cPresetPrograms::ReadTempProgram(const char*, u32, u32, cCorvathFileStruct*) {
  return ERRVAL_NOT_FOUND;
}
