#pragma once
// The system object as partitions see it: parameter support, notifications, the system
// database's partition records and the automation master state.
#include "DRAV/Partition/iPartitionSystem.h"

class cDRAV;

class cDRAVpartitionLink final : public iPartitionSystem {
 public:
  explicit cDRAVpartitionLink(cDRAV* drav) : mDRAV(drav) {}

  u32 CreateParameterTag() override;
  double Sine(u32 degrees) override;
  double Cosine(u32 degrees) override;
  double GetCoefficientDB(s32 index) override;
  u8 GetShortCoefficientDB(s32 index) override;
  void GetDisplayDB(s32 index, char* text) override;
  void GetLongDisplayDB(s32 index, char* text) override;
  bool GetDoublespeed() override;
  u32 GetSampleRate() override;

  void SendNotification(cAsynchronousDatabaseResponse* response) override;
  void StorePartitionState(u32 unit, u32 partition, const DatabasePartitionState& state) override;
  void StorePartitionMute(u32 unit, u32 partition, bool mute) override;
  u32 GetAutomationMasterState() override;

 private:
  cDRAV* mDRAV;
};
