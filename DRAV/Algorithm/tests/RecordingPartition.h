#pragma once
// A machine (partition) that records every chip command an algorithm or a shell sends it,
// with the bytes, and can fail a chosen call.
#include <string>
#include <vector>

#include "DRAV/Algorithm/iAlgorithmPartition.h"
#include "DRAV/Parameter/tests/ParameterPartitionDouble.h"
#include "platform/enums/Errval.h"

struct CHIP_CALL {
  std::string what;  // "dsp", "ext", "download" or a hook's name
  u32 chip;
  std::vector<u8> bytes;
};

class RecordingPartition : public ParameterPartitionDouble<iAlgorithmPartition> {
public:
  RecordingPartition(u32 tag, u32 index) : mTag(tag), mIndex(index) {}

  u32 GetPartitionTag() override { return mTag; }
  u32 GetPartitionIndex() override { return mIndex; }

  ERRVAL DSPcommand(u32 chip, const u8* bytes, u32 length) override {
    return mRecord("dsp", chip, bytes, length);
  }
  ERRVAL ExtensionDSPcommand(u32 chip, const void* bytes, u32 length) override {
    return mRecord("ext", chip, static_cast<const u8*>(bytes), length);
  }
  ERRVAL DownloadChip(u32 chip, u16 address, const u8* data, u32 length) override {
    std::vector<u8> head = {static_cast<u8>(address), static_cast<u8>(address >> 8),
                            static_cast<u8>(length), data[0]};
    return mRecord("download", chip, head.data(), static_cast<u32>(head.size()));
  }

  std::vector<CHIP_CALL> log;
  int failAtCall = -1;  // the n-th call (from 0) fails with failure
  ERRVAL failure = ERRVAL_FENNOC_COMMAND_TIMEOUT;
  int calls = 0;

private:
  ERRVAL mRecord(const char* what, u32 chip, const u8* bytes, u32 length) {
    log.push_back({what, chip, std::vector<u8>(bytes, bytes + length)});
    return calls++ == failAtCall ? failure : 0;
  }

  u32 mTag;
  u32 mIndex;
};
