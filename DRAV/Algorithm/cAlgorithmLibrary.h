#pragma once
// The algorithm plug-ins of the control core. At start-up the library loads every plug-in
// of the algorithm folder, groups the algorithms into families, builds every chip's Z80
// image for each speed an algorithm runs at, and keeps the algorithm table the system
// database serves. Afterwards it answers look-ups by id and by family without a lock:
// nothing changes while the system runs. Destroying the library unloads the plug-ins.
#include <array>
#include <string>
#include <vector>

#include "DRAV/Algorithm/ALG_INIT_STRUCT.h"
#include "DRAV/Database/DatabaseRecords.h"
#include "foundation/CorvathList.h"
#include "platform/os/Modules.h"
#include "platform/os/Types.h"

class cAlgorithmFamily;
class cZ80database;
struct PresetInfoStructure;

class cAlgorithmLibrary {
 public:
  // The algorithm table holds what the system database holds.
  static constexpr u32 MAX_ALGORITHMS = 64;
  static constexpr u32 NAME_LENGTH = 32;

  cAlgorithmLibrary() = default;
  ~cAlgorithmLibrary();
  cAlgorithmLibrary(const cAlgorithmLibrary&) = delete;
  cAlgorithmLibrary& operator=(const cAlgorithmLibrary&) = delete;

  // Loads the algorithm folder, generates the chip programs and fills the table. A failure
  // leaves the plug-ins loaded so far in place.
  ERRVAL LoadAlgorithms();
  // Takes a loaded module: its description joins its family. On any error the module is
  // unloaded (once).
  ERRVAL LoadAlgorithmModule(OS_MODULE module);
  // The node made for the module owns it from here: a refused description is unloaded.
  ERRVAL AddAlgorithm(OS_MODULE module, ALG_INIT_STRUCT* description);

  ALG_INIT_STRUCT* FindAlgorithm(u32 algorithmId) const;
  // The family of an algorithm; -1 when no algorithm has that id.
  s32 GetAlgorithmFamily(u32 algorithmId) const;
  // The member of the family that runs in that channel layout at that speed; -1 when none.
  s32 FindFamilyMember(u32 family, u32 partitionType, u8 doubleSpeed) const;
  // Whether the algorithm that a stored program names runs at the given speed.
  bool FindPresetAlgorithm(const PresetInfoStructure* preset, u32 partitionType,
                           u8 doubleSpeed) const;

  // The table rows, in family order; names point into the library's own cut copies.
  const DatabaseAlgorithmEntry* GetAlgorithmTable() const { return mTable.data(); }
  u32 GetAlgorithmCount() const { return static_cast<u32>(mTable.size()); }

 private:
  ERRVAL mLoadFolder(const std::string& folder);
  ERRVAL mGenerateChipPrograms(cZ80database* builder);
  void mDumpImages() const;
  void mFillTable();
  u32 mModuleCount() const;
  cAlgorithmFamily* mFindFamily(u32 family) const;
  cAlgorithmFamily* mFirstFamily() const;

  cList mFamilies;
  std::vector<DatabaseAlgorithmEntry> mTable;
  std::vector<std::array<char, NAME_LENGTH + 1>> mNames;
};
