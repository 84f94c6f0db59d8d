/*
 * Forwards each call of the partition-facing system interface to the cDRAV object it was built
 * with, and holds no state beyond that pointer, so that object must outlive the link. Parameter
 * tags, trigonometry, dB lookups, speed and sample rate come straight from cDRAV. Notifications go
 * to its broadcast to the UIs, and partition state, mute and the automation master state go
 * through its system database.
 */
#include "DRAV/Partition/cDRAVpartitionLink.h"

#include "DRAV/System/cDRAV.h"

u32 cDRAVpartitionLink::CreateParameterTag() { return mDRAV->CreateParameterTag(); }
double cDRAVpartitionLink::Sine(u32 degrees) { return mDRAV->Sine(degrees); }
double cDRAVpartitionLink::Cosine(u32 degrees) { return mDRAV->Cosine(degrees); }
double cDRAVpartitionLink::GetCoefficientDB(s32 index) { return mDRAV->GetCoefficientDB(index); }
u8 cDRAVpartitionLink::GetShortCoefficientDB(s32 index) {
  return mDRAV->GetShortCoefficientDB(index);
}
void cDRAVpartitionLink::GetDisplayDB(s32 index, char* text) { mDRAV->GetDisplayDB(index, text); }
void cDRAVpartitionLink::GetLongDisplayDB(s32 index, char* text) {
  mDRAV->GetLongDisplayDB(index, text);
}
bool cDRAVpartitionLink::GetDoublespeed() { return mDRAV->GetDoublespeed(); }
u32 cDRAVpartitionLink::GetSampleRate() { return mDRAV->GetSampleRate(); }

void cDRAVpartitionLink::SendNotification(cAsynchronousDatabaseResponse* response) {
  mDRAV->SendToUIs(response);
}

// Replaces the database's record for this unit and partition index; cPartition::StoreState calls
// it with a state it has just filled.
void cDRAVpartitionLink::StorePartitionState(u32 unit, u32 partition,
                                             const DatabasePartitionState& state) {
  mDRAV->GetSystemDatabase()->SetPartitionState(unit, partition, state);
}

void cDRAVpartitionLink::StorePartitionMute(u32 unit, u32 partition, bool mute) {
  mDRAV->GetSystemDatabase()->SetPartitionMute(unit, partition, mute);
}

// The system database mirrors the automation engine's master state.
u32 cDRAVpartitionLink::GetAutomationMasterState() {
  return static_cast<u32>(mDRAV->GetSystemDatabase()->GetMasterState());
}
