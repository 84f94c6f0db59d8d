// Any file as a stored program, checked as a bank load checks it: it passes with its name
// and comment terminated and the file in the current form (an old one converted, its
// program object unchanged), or it fails with the slot empty and the file as it was.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Presets/PresetFiles.h"
#include "DRAV/Presets/PresetProgramFile.h"
#include "DRAV/Presets/iPresetLibraryOwner.h"
#include "platform/os/DriveMap.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// Converts by copying the program object unchanged; family 0x100 for id 0x105 only.
class cConvertingOwner : public iPresetLibraryOwner {
 public:
  void SignalAllLeds(u8) override {}
  void SetBootPartition(char) override {}
  void SetCurrentSessionDirty(bool) override {}
  // Any id but 0x105 gets 0xFFFFFFFF, the value for an id that no loaded algorithm has, so a
  // fuzzed old file can reach both the known and the unknown family path.
  u32 GetAlgorithmFamily(u32 id) override { return id == 0x105 ? 0x100 : 0xFFFFFFFF; }
  // Copies every byte from the source's position to its end into the destination unchanged, so a
  // converted file's object must equal the input's bytes behind its old preamble, which the check
  // near the end relies on.
  ERRVAL ConvertProgramObject(cCorvathFileStruct* source, cCorvathFileStruct* destination) override {
    const u32 rest = source->GetSize() - source->GetPosition();
    // An old file that ends right behind its preamble converts to one with no object, and nothing
    // is read or written.
    if (rest == 0) return 0;
    std::vector<u8> object(rest);
    const ERRVAL read = source->Read(object.data(), rest);
    // A read failure is passed on before anything is written, so the conversion fails instead of
    // writing a partial object.
    return read != 0 ? read : destination->Write(object.data(), rest);
  }
  ERRVAL CheckProgramReference(u32, u32) override { return 0; }
  ERRVAL CheckBankReference(u32) override { return 0; }
  ERRVAL RewriteProgramReferences(u32, u32, u32, u32) override { return 0; }
  bool CheckStoredCards(SYSTEM_STATE*) override { return false; }
  void DefaultSystemState(SYSTEM_STATE* state) override { SetSystemStateDefaults(state); }
  ERRVAL SaveSystemConfig(const SYSTEM_STATE*) override { return 0; }
  void SendFloppyNotice(DATABASE_RESPONSE_TYPE, u32, u32) override {}
  void RecordFloppyJob(const FLOPPY_JOB_RECORD&) override {}
  void SendBankChange(u32, bool) override {}
};

std::vector<u8> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}

// Reads a little-endian u32 at the given offset, so the caller must hold at least at + 4 bytes;
// for example, bytes 0x12 0x00 0x00 0x00 give 18.
u32 Word(const std::vector<u8>& bytes, size_t at) {
  return static_cast<u32>(bytes[at]) | static_cast<u32>(bytes[at + 1]) << 8 |
         static_cast<u32>(bytes[at + 2]) << 16 | static_cast<u32>(bytes[at + 3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built once per process: the platform root is set to the scratch folder, so the F: paths handed
  // to TestProgramFile below name files in this folder.
  static const std::string folder = [] {
    const std::string root = FuzzScratchFolder() + "/presets";
    std::filesystem::create_directories(root + "/F/Bank");
    OsSetPlatformRoot(root);
    return root + "/F/Bank";
  }();
  const std::vector<u8> input(data, data + size);
  {
    std::ofstream out(folder + "/000.pre", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // A temporary file left by an earlier input would otherwise fail the check below that a success
  // leaves none behind.
  std::filesystem::remove(folder + "/Preset.tmp");
  cConvertingOwner owner;
  PresetInfoStructure slot{};
  // The slot starts valid, so a failure must actively empty it.
  slot.valid = 1;
  const ERRVAL result = TestProgramFile(&owner, &slot, "F:\\Bank\\000.pre", "F:\\Bank\\Preset.tmp");
  const std::vector<u8> after = ReadAll(folder + "/000.pre");
  // A failed test must leave the file byte for byte as the fuzzer wrote it.
  if (result != 0) {
    FUZZ_CHECK(slot.valid == 0);
    FUZZ_CHECK(after == input);
    return 0;
  }
  FUZZ_CHECK(slot.valid == 1);
  FUZZ_CHECK(strnlen(slot.info.name, sizeof slot.info.name) <= PRESET_NAME_LENGTH);
  FUZZ_CHECK(strnlen(slot.info.comment, sizeof slot.info.comment) <= PRESET_COMMENT_LENGTH);
  // This also keeps the word reads at 0 and 4 and the object comparison below inside the file.
  FUZZ_CHECK(after.size() >= PRESET_OBJECT_OFFSET);
  FUZZ_CHECK(Word(after, 0) == PRESET_FILE_MAGIC && Word(after, 4) == PRESET_FILE_VERSION);
  const u32 version = Word(input, 4);
  // The input's own version decides where its object began: older versions have it behind the
  // shorter old preamble, current ones where the new file has it.
  const size_t objectAt = version < PRESET_FILE_VERSION ? OLD_PRESET_OBJECT_OFFSET : PRESET_OBJECT_OFFSET;
  FUZZ_CHECK(std::vector<u8>(after.begin() + PRESET_OBJECT_OFFSET, after.end()) ==
             std::vector<u8>(input.begin() + static_cast<std::ptrdiff_t>(objectAt), input.end()));
  FUZZ_CHECK(!std::filesystem::exists(folder + "/Preset.tmp"));
  return 0;
}
