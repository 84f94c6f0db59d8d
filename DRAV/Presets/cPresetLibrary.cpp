#include "DRAV/Presets/cPresetLibrary.h"

#include "foundation/CorvathLog.h"

namespace {
constexpr ERRVAL kNoItem = 5;
constexpr ERRVAL kOutOfRange = 6;
constexpr ERRVAL kFloppyQueueFailed = 407;

ERRVAL NoFloppyThread() {
  ErrorMessage(kFloppyQueueFailed, "Can't talk to flippy dosk!");
  return kFloppyQueueFailed;
}
}  // namespace

ERRVAL cPresetLibrary::Startup(const char*, const char*, cDRAV*) { return 0; }

ERRVAL cPresetLibrary::GetBankData(u32, BankDataStructure*, u32, u32) { return kNoItem; }
ERRVAL cPresetLibrary::NameBank(u32, const char*, u32) { return kNoItem; }
ERRVAL cPresetLibrary::CommentBank(u32, const char*, u32) { return kNoItem; }
ERRVAL cPresetLibrary::CopyBank(u32, u32, u32, u32, u32) { return kNoItem; }
ERRVAL cPresetLibrary::DeleteProgram(u32, u32, u32, u8) { return kOutOfRange; }
ERRVAL cPresetLibrary::ClearBank(u32, u32) { return kOutOfRange; }
bool cPresetLibrary::GetPresetInfo(u32, u32, u32, u32, PresetInfoStructure*) { return false; }

ERRVAL cPresetLibrary::RequestFloppyFormat() { return NoFloppyThread(); }
ERRVAL cPresetLibrary::RequestFloppyFlush() { return NoFloppyThread(); }
ERRVAL cPresetLibrary::RequestFloppyLoad() { return NoFloppyThread(); }
