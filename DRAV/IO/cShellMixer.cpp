/*
 * Ties one shell to a card mixer. BuildShell makes the input or output shell and its parameters,
 * and every gain the shell writes passes through SetCoefficient, which maps a block row to its
 * assigned card bus and a column to an offset from the first column. Startup must come before
 * BuildShell, since it supplies the owner, unit, partition and direction. The block is zeroed with
 * its old size before a shell is replaced or the mixer is destroyed.
 */
#include "DRAV/IO/cShellMixer.h"
#include "DRAV/Partition/MachineDescriptorWords.h"

#include "DRAV/Files/FileObjectType.h"
#include "DRAV/IO/cInputShell.h"
#include "DRAV/IO/cOutputShell.h"
#include "DRAV/Mixer/cCardMixer.h"
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"

cShellMixer::cShellMixer(cCardMixer* cardMixer)
    : mShell(nullptr), mRows(0), mColumns(0), mFirstColumn(0), mBusses(), mIsInput(0),
      mCardMixer(cardMixer), mDRAV(nullptr), mUnit(0), mPartition(nullptr) {
  // Until AssignBusses runs, row n uses bus n.
  for (u32 row = 0; row < SHELL_MAX_BUSSES; ++row) mBusses[row] = row;
}

cShellMixer::~cShellMixer() {
  // Zeroing uses the current rows and columns, so the card keeps no stale gains.
  mZeroBlock();
  delete mShell;
}

ERRVAL cShellMixer::Startup(iParameterSystem* system, u32 unit, iAlgorithmPartition* partition,
                            bool isInput) {
  mDRAV = system;
  mUnit = unit;
  mPartition = partition;
  mIsInput = isInput ? 1 : 0;
  cIOShell::InitTables();
  return 0;
}

ERRVAL cShellMixer::BuildShell(u32 shellType, const u32* description,
                               PARAMETER_AUTOMATION_SLOT* automation, u8* changedFlag) {
  const SHELL_TYPE_ROW* type = FindShellType(shellType);
  // A shell type whose direction differs from the one Startup set is refused.
  if (type == nullptr || description == nullptr || (type->isInput != 0) != IsInput()) {
    return ERRVAL_OUT_OF_RANGE;
  }
  const SHELL_BUS_LAYOUT* layout = FindShellBusLayout(description[SD_BUS_LAYOUT]);
  if (layout == nullptr) return ERRVAL_OUT_OF_RANGE;
  // Input shells take their rows from the type's channels and their columns from the layout's
  // buses; output shells take the reverse.
  const u32 rows = type->isInput ? type->channels : layout->busCount;
  const u32 columns = type->isInput ? layout->busCount : type->channels;
  const u32 firstColumn = description[SD_FIRST_COLUMN];
  // firstColumn is checked first, so the subtraction cannot wrap.
  if (rows > cCardMixer::kRows || firstColumn > cCardMixer::kColumns ||
      columns > cCardMixer::kColumns - firstColumn) {
    return ERRVAL_OUT_OF_RANGE;
  }

  // The old block is zeroed before the new sizes replace mRows and mColumns.
  mZeroBlock();
  delete mShell;
  mShell = IsInput() ? static_cast<cIOShell*>(new cInputShell(this, type, layout))
                     : static_cast<cIOShell*>(new cOutputShell(this, type, layout));
  mRows = rows;
  mColumns = columns;
  mFirstColumn = firstColumn;
  mShell->SetOwner(mDRAV, mPartition, mUnit);
  mShell->AssignBusses(mBusses);
  ERRVAL err = mShell->BuildParameterList(type->parameterCount, type->parameters, automation,
                                          changedFlag);
  // InitParameterList runs only after a successful build. InitHook and the map are built either
  // way, and the first error is returned.
  if (err == 0) err = mShell->InitParameterList();
  mShell->InitHook();
  mShell->BuildParameterMap();
  return err;
}

ERRVAL cShellMixer::SetCoefficient(u32 row, u32 column, double gain) {
  // Coefficients outside the block, or with no card mixer, are refused. Input shells write the
  // input half.
  if (row >= mRows || column >= mColumns || mCardMixer == nullptr) return ERRVAL_OUT_OF_RANGE;
  return mCardMixer->SetCoefficient(IsInput() ? INPUT_HALF : OUTPUT_HALF, mBusses[row],
                                    mFirstColumn + column, gain);
}

ERRVAL cShellMixer::Mute(u32 reasons, u32 channelMask) {
  if (mCardMixer == nullptr) return ERRVAL_OUT_OF_RANGE;
  return mCardMixer->RequestMute(reasons, channelMask, true);
}

ERRVAL cShellMixer::Unmute(u32 reasons, u32 channelMask) {
  if (mCardMixer == nullptr) return ERRVAL_OUT_OF_RANGE;
  return mCardMixer->RequestMute(reasons, channelMask, false);
}

ERRVAL cShellMixer::AssignBusses(const u32 busses[SHELL_MAX_BUSSES], u32 channelMask) {
  for (u32 row = 0; row < SHELL_MAX_BUSSES; ++row) {
    // Every bus is checked before anything is muted, so a bad entry changes nothing.
    if (busses[row] >= cCardMixer::kRows) return ERRVAL_OUT_OF_RANGE;
  }
  ERRVAL err = Mute(MUTE_SHELL_BUS, channelMask);
  // The zeros go to the old buses, since mBusses is replaced only afterwards.
  mZeroBlock();
  // The mute and the zeros reach the card before the new buses are written.
  OsSleep(BUS_SETTLE_MS);
  if (mShell != nullptr) mShell->AssignBusses(busses);
  for (u32 row = 0; row < SHELL_MAX_BUSSES; ++row) mBusses[row] = busses[row];
  const ERRVAL unmuted = Unmute(MUTE_SHELL_BUS, channelMask);
  // The first error wins, and the unmute is always attempted.
  return err != 0 ? err : unmuted;
}

void cShellMixer::mZeroBlock() {
  for (u32 row = 0; row < mRows; ++row) {
    // Errors of the single writes are ignored.
    for (u32 column = 0; column < mColumns; ++column) SetCoefficient(row, column, 0.0);
  }
}

ERRVAL cShellMixer::SaveParameters(cCorvathFileStruct* file) {
  if (mShell == nullptr) return ERRVAL_NOT_FOUND;
  return mShell->SaveParameterList(file, FILE_OBJECT_SHELL_PARAMETERS);
}

ERRVAL cShellMixer::RestoreParameters(cCorvathFileStruct* file) {
  if (mShell == nullptr) return ERRVAL_NOT_FOUND;
  return mShell->RestoreParameterList(file, FILE_OBJECT_SHELL_PARAMETERS);
}

ERRVAL cShellMixer::Run(bool force, bool* ran) {
  // Without a shell this returns 0 and leaves ran untouched.
  if (mShell == nullptr) return 0;
  const ERRVAL err = mShell->SystemRunParameterList(force, ran);
  const ERRVAL written = mShell->Run();
  // The coefficients are written even when running the parameters failed.
  return err != 0 ? err : written;
}

void cShellMixer::RunMidiParameters() {
  if (mShell != nullptr) mShell->RunMidiParameters();
}

void cShellMixer::RunTimecodeParameters(bool force) {
  if (mShell != nullptr) mShell->RunTimecodeParameters(force);
}

u32 cShellMixer::GetParameterCount() const {
  return mShell != nullptr ? mShell->GetParameterCount() : 0;
}

void cShellMixer::FetchParameterNames(SHORT_NAME* names) {
  if (mShell != nullptr) mShell->FetchParameterNames(names);
}

u32 cShellMixer::GetParameterMap(u32* indices, u32 capacity) const {
  return mShell != nullptr ? mShell->GetParameterMap(indices, capacity) : 0;
}
