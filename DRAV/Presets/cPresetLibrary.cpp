#include "DRAV/Presets/cPresetLibrary.h"

#include "foundation/CorvathLog.h"
#include "foundation/Errval.h"

namespace {
ERRVAL NoFloppyThread() {
  ErrorMessage(ERRVAL_FLOPPY_QUEUE_FULL, "Can't talk to flippy dosk!");
  return ERRVAL_FLOPPY_QUEUE_FULL;
}
}  // namespace

ERRVAL cPresetLibrary::Startup(const char*, const char*, cDRAV*) { return 0; }

ERRVAL cPresetLibrary::GetBankData(u32, BankDataStructure*, u32, u32) { return ERRVAL_NOT_FOUND; }
ERRVAL cPresetLibrary::NameBank(u32, const char*, u32) { return ERRVAL_NOT_FOUND; }
ERRVAL cPresetLibrary::CommentBank(u32, const char*, u32) { return ERRVAL_NOT_FOUND; }
ERRVAL cPresetLibrary::CopyBank(u32, u32, u32, u32, u32) { return ERRVAL_NOT_FOUND; }
ERRVAL cPresetLibrary::DeleteProgram(u32, u32, u32, u8) { return ERRVAL_OUT_OF_RANGE; }
ERRVAL cPresetLibrary::ClearBank(u32, u32) { return ERRVAL_OUT_OF_RANGE; }
bool cPresetLibrary::GetPresetInfo(u32, u32, u32, u32, PresetInfoStructure*) { return false; }

ERRVAL cPresetLibrary::RequestFloppyFormat() { return NoFloppyThread(); }
ERRVAL cPresetLibrary::RequestFloppyFlush() { return NoFloppyThread(); }
ERRVAL cPresetLibrary::RequestFloppyLoad() { return NoFloppyThread(); }
