// Generating the Z80 images of every chip of every loaded algorithm, and writing them
// out for outside checks when the settings name a folder for them.
#include <cstdio>

#include "DRAV/Algorithm/cAlgorithmFamily.h"
#include "DRAV/Algorithm/cAlgorithmLibrary.h"
#include "DRAV/Z80/cZ80database.h"
#include "foundation/CorvathFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/Settings.h"

namespace {

// The chip's program source, null when the description lists none for it.
ALG_CHIP_SOURCE* ChipSource(const ALG_INIT_STRUCT* description, u32 speed, u32 chip) {
  // Returns null when the description has no source sets, when the speed's set or its array is
  // missing, or when the chip lies past the set's count. The sets are indexed by speed: 0 is
  // normal, 1 is double.
  if (description->chipSources == nullptr) return nullptr;
  const ALG_CHIP_SOURCE_SET* set = description->chipSources[speed];
  if (set == nullptr || set->sources == nullptr || chip >= set->count) return nullptr;
  return set->sources[chip];
}

// Visits speed 0 and then speed 1, and each chip in order. A speed is skipped when the description
// marks it unavailable or when its program set or chip array is missing.
template <typename F>
void ForEachBuiltChip(const ALG_INIT_STRUCT* description, F&& visit) {
  for (u32 speed = 0; speed < ALG_SPEEDS; ++speed) {
    const ALG_PROGRAM_SET* set = description->programSets[speed];
    if (description->available[speed] == 0 || set == nullptr || set->chips == nullptr) continue;
    for (u32 chip = 0; chip < set->chipCount; ++chip) visit(speed, chip, set);
  }
}
}  // namespace

ERRVAL cAlgorithmLibrary::mGenerateChipPrograms(cZ80database* builder) {
  ERRVAL result = ERRVAL_OK;
  for (cAlgorithmFamily* family = mFirstFamily(); family != nullptr; family = family->Next()) {
    for (cAlgorithmModule* m = family->FirstModule(); m != nullptr; m = m->Next()) {
      const ALG_INIT_STRUCT* description = m->GetDescription();
      ForEachBuiltChip(description, [&](u32 speed, u32 chip, const ALG_PROGRAM_SET* set) {
        if (result != ERRVAL_OK) return;
        ALG_CHIP_PROGRAM& record = set->chips[chip];
        // The single builder is reinitialised for each chip with that chip's code buffer and
        // source, so the image is written straight into the record.
        builder->Init(record.code, ChipSource(description, speed, chip),
                      description->generatorOptions[0], description->generatorOptions[1]);
        bool claimsUnbroken = false;
        result = builder->Build(set, chip, &claimsUnbroken);
        if (result != ERRVAL_OK) {
          ErrorMessage(result, "Z80 image of algorithm 0x%04X chip %u", description->id, chip);
          return;
        }
        // The start word and length are stored only after a successful build. After the first
        // failure the lambda skips the remaining chips, and the module loop returns that error.
        record.startWord = builder->GetStartWord();
        record.codeLength = builder->GetImageLength();
      });
      if (result != ERRVAL_OK) return result;
    }
  }
  return ERRVAL_OK;
}

void cAlgorithmLibrary::mDumpImages() const {
  std::string folder;
  std::string hostFolder;
  const char* name = SETTING_Z80_IMAGE_DUMP_FOLDER.name;
  // No setting, or an empty one, writes nothing and reports nothing. A folder that cannot be
  // mapped or does not exist is reported once, and nothing is written.
  if (!OsSettingsGetString(ORVEX_SETTINGS_KEY, name, &folder) || folder.empty()) return;
  if (!OsMapPath(folder, &hostFolder) || !OsFolderExists(folder)) {
    OsReportSettingNotUnderstood(ORVEX_SETTINGS_KEY, name, "names no folder", "no Z80 image is written");
    return;
  }
  for (cAlgorithmFamily* family = mFirstFamily(); family != nullptr; family = family->Next()) {
    for (cAlgorithmModule* m = family->FirstModule(); m != nullptr; m = m->Next()) {
      const ALG_INIT_STRUCT* description = m->GetDescription();
      ForEachBuiltChip(description, [&](u32 speed, u32 chip, const ALG_PROGRAM_SET* set) {
        char name[48];
        // The name is built from the low 16 bits of the id, N or D for the speed, and the chip
        // number. Id 0x12345 at double speed, chip 1, gives /z80_2345_D_1.bin.
        std::snprintf(name, sizeof name, "/z80_%04x_%c_%u.bin", description->id & 0xFFFF,
                      speed == 0 ? 'N' : 'D', chip);
        void* file = nullptr;
        // A file that cannot be opened is skipped. The whole 8192-byte buffer is written, whatever
        // the image length.
        if (OpenNewCorvathFileWrite((hostFolder + name).c_str(), &file, true) != ERRVAL_OK) return;
        u32 done = 0;
        WriteCorvathFile(file, set->chips[chip].code, ALG_CODE_BUFFER_SIZE, &done);
        OsCloseHandle(file);
      });
    }
  }
}
