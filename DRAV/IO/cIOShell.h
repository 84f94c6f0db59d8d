#pragma once
// The shell between a machine's algorithm and the card's buses: three parameters per
// channel (gain, X and Y pan position) from which it computes the channel x bus matrix
// of mixer coefficients and writes it through its shell mixer. An input shell feeds the
// buses into the algorithm's inputs, an output shell the algorithm's outputs onto the
// buses; five-channel output layouts also encode the channels into an Lt/Rt pair.
#include "DRAV/IO/ShellLayouts.h"
#include "DRAV/Parameter/cParameterOwner.h"
#include "platform/os/Types.h"

class cShellMixer;
class iAlgorithmPartition;
class iParameterSystem;

class cIOShell : public cParameterOwner {
public:
  static constexpr u32 MAX_CHANNELS = 16;
  static constexpr u32 PAN_POSITIONS = 101;  // positions 0 to 100
  static constexpr u32 MAX_SPEAKERS = 8;
  // A pan position as a fraction of the position range (1/101, kept as the pan law
  // and the Lt/Rt encoding have always used it).
  static constexpr double POSITION_FRACTION = 0.0099009901;

  ~cIOShell() override = default;

  // Fills the owner fields from the machine; the shell's object tag is a new tag.
  void SetOwner(iParameterSystem* system, iAlgorithmPartition* partition, u32 unit);
  // The shell's mixer link: what its parameters bind to.
  void* GetLocalData() override;
  // Gives every channel the pan weights of its default positions, so that a channel
  // whose pan rows are placeholders still reaches its buses.
  virtual void InitHook();
  // Writes the coefficients of every dirty channel; the first failure is returned.
  virtual ERRVAL Run();

  // Each channel whose bus equals an earlier channel's shares that channel's row.
  void AssignBusses(const u32 busses[SHELL_MAX_BUSSES]);
  void BuildParameterMap();
  bool IsInput() const { return mType->isInput != 0; }
  void SetGain(u32 channel, double coefficient);
  void PanX(u32 channel, u32 position);
  void PanY(u32 channel, u32 position);
  void MarkAllDirty();

  static void ComputePanGain(u32 position, u32 speakers, double* weights);
  static void InitTables();

  const SHELL_TYPE_ROW* GetType() const { return mType; }
  const SHELL_BUS_LAYOUT* GetLayout() const { return mLayout; }
  u32 GetChannelCount() const { return mType->channels; }
  // Rows and columns of the shell's block in the card mixer.
  u32 GetRowCount() const;
  u32 GetColumnCount() const;
  bool BussesShared() const { return mBussesShared != 0; }
  u32 GetBusAssignment(u32 row) const { return mAssignment[row]; }
  // Table indices of the parameters that are not placeholders, in order.
  u32 GetParameterMap(u32* indices, u32 capacity) const;

protected:
  cIOShell(cShellMixer* mixer, const SHELL_TYPE_ROW* type, const SHELL_BUS_LAYOUT* layout);

  // Writes channel c's coefficient for layout bus b: (c, b) into an input shell's block,
  // (b, c) into an output shell's.
  virtual ERRVAL mWrite(u32 channel, u32 bus, double gain) = 0;
  // Writes what a channel adds beyond its layout buses (the output's Lt/Rt pair).
  virtual ERRVAL mWriteExtra(u32 channel);

  struct CHANNEL {
    u8 dirty;
    double gain;
    double xFront[SHELL_MAX_BUSSES];
    double xRear[SHELL_MAX_BUSSES];
    double yFront;
    double yRear;
    double x;  // position fractions
    double y;
  };

  double mCoefficient(u32 channel, u32 bus) const;
  bool mIsLtRtBus(u32 bus) const;

  cShellMixer* mMixer;
  const SHELL_TYPE_ROW* mType;
  const SHELL_BUS_LAYOUT* mLayout;
  CHANNEL mChannels[MAX_CHANNELS];
  u32 mAssignment[SHELL_MAX_BUSSES];
  u8 mBussesShared;
  u8 mDirty;
  u32 mParameterMap[3 * SHELL_MAX_BUSSES];
  u32 mMapCount;

private:
  ERRVAL mRunShared();
};
