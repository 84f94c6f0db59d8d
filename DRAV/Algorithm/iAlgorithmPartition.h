#pragma once
// What an algorithm and the I/O shells need of the machine (partition) that runs them:
// the owner fields they copy, and the road of the algorithm's chip commands to the card.
// The partition implements it; tests use a recording double.
#include "DRAV/Parameter/iParameterPartition.h"
#include "platform/os/Types.h"

class iAlgorithmPartition : public iParameterPartition {
public:
  virtual u32 GetPartitionTag() = 0;
  virtual u32 GetPartitionIndex() = 0;

  // Chip commands; chip is a chip index of the machine. Each returns the card's result.
  virtual ERRVAL DSPcommand(u32 chip, const u8* bytes, u32 length) = 0;
  virtual ERRVAL ExtensionDSPcommand(u32 chip, const void* bytes, u32 length) = 0;
  // Writes length bytes of data into the chip's Z80 memory from address on.
  virtual ERRVAL DownloadChip(u32 chip, u16 address, const u8* data, u32 length) = 0;
};
