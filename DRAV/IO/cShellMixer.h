#pragma once
// The link between one shell of a machine and its card's mixer: the shell's block of
// mixer coefficients (rows on card buses, columns on the machine's algorithm lines), its
// mutes and bus assignment, and the shell's parameters as the partition runs, saves and
// restores them. Owns its shell.
#include "DRAV/IO/ShellLayouts.h"
#include "DRAV/Parameter/PARAMETER_AUTOMATION_SLOT.h"
#include "DRAV/Parameter/cParameterOwner.h"
#include "platform/os/Types.h"

class cCardMixer;
class cCorvathFileStruct;
class cIOShell;
class iAlgorithmPartition;
class iParameterSystem;

class cShellMixer {
public:
  // The card mixer's half that holds input shells' blocks, and output shells'.
  static constexpr u32 INPUT_HALF = 0;
  static constexpr u32 OUTPUT_HALF = 1;
  // Bus assignments settle this long after the old buses were muted and zeroed.
  static constexpr u32 BUS_SETTLE_MS = 100;

  explicit cShellMixer(cCardMixer* cardMixer);
  ~cShellMixer();  // zeroes the block's coefficients and deletes the shell
  cShellMixer(const cShellMixer&) = delete;
  cShellMixer& operator=(const cShellMixer&) = delete;

  ERRVAL Startup(iParameterSystem* system, u32 unit, iAlgorithmPartition* partition, bool isInput);
  // Creates the shell of a type with the machine's shell description and builds its
  // parameters (automation may be null). 6 for a type of the other direction, an
  // unknown type or layout, or a first column that leaves no room for the block.
  ERRVAL BuildShell(u32 shellType, const u32* description, PARAMETER_AUTOMATION_SLOT* automation,
                    u8* changedFlag);

  // Writes the coefficient of (bus of the row, first column + column); 6 outside the block.
  ERRVAL SetCoefficient(u32 row, u32 column, double gain);
  ERRVAL Mute(u32 reasons, u32 channelMask);
  ERRVAL Unmute(u32 reasons, u32 channelMask);
  // Mutes the channels, zeroes the block, lets it settle, takes the new bus numbers
  // (the shell re-assigns its rows) and unmutes.
  ERRVAL AssignBusses(const u32 busses[SHELL_MAX_BUSSES], u32 channelMask);

  ERRVAL SaveParameters(cCorvathFileStruct* file);
  ERRVAL RestoreParameters(cCorvathFileStruct* file);
  // Runs the dirty parameters, then writes the changed coefficients.
  ERRVAL Run(bool force, bool* ran);
  void RunMidiParameters();
  void RunTimecodeParameters(bool force);

  u32 GetParameterCount() const;
  void FetchParameterNames(SHORT_NAME* names);
  u32 GetParameterMap(u32* indices, u32 capacity) const;

  cIOShell* GetShell() const { return mShell; }
  bool IsInput() const { return mIsInput != 0; }
  u32 GetBus(u32 row) const { return row < SHELL_MAX_BUSSES ? mBusses[row] : 0; }
  u32 GetFirstColumn() const { return mFirstColumn; }
  u32 GetRowCount() const { return mRows; }
  u32 GetColumnCount() const { return mColumns; }

private:
  void mZeroBlock();

  cIOShell* mShell;
  u32 mRows;
  u32 mColumns;
  u32 mFirstColumn;
  u32 mBusses[SHELL_MAX_BUSSES];
  u8 mIsInput;
  cCardMixer* mCardMixer;
  iParameterSystem* mDRAV;
  u32 mUnit;
  iAlgorithmPartition* mPartition;
};
