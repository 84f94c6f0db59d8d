/*
 * Passes the I/O manager's events on to the system object. Each handler does one of three things:
 * hands the value to a cDRAV method, stores it in the system database and then sends an
 * asynchronous response to the attached user interfaces, or does both through one broadcast call.
 * The database is written before the response goes out, so a user interface that reads it on
 * receipt finds the new value. The sink holds only the cDRAV pointer it was built with, so that
 * object must outlive it.
 */
#include "DRAV/System/cDRAVioSink.h"

#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/cDSPunit.h"

// Mutes (or releases) every channel of every unit's card mixer for the I/O manager's reason.
void cDRAVioSink::MuteUnits(bool mute) {
  // The unit count is read again on each pass, and an index for which FindUnit gives null is
  // skipped rather than stopping the loop.
  for (u32 i = 0; i < mDRAV->GetUnitCount(); ++i)
    if (cDSPunit* unit = mDRAV->FindUnit(i)) unit->RequestMute(MUTE_IO_MANAGER, mute);
}

void cDRAVioSink::SampleRateChanged(u32 rate) { mDRAV->SetSampleRate(rate); }

void cDRAVioSink::JitterChanged(bool jitter) { mDRAV->BroadcastJitter(jitter); }

// The lock state is stored first and then broadcast under RESPONSE_CLOCK_LOCK as 1 or 0.
void cDRAVioSink::LockChanged(bool locked) {
  mDRAV->GetSystemDatabase()->SetLockStatus(locked);
  mDRAV->BroadcastValue(RESPONSE_CLOCK_LOCK, locked ? 1 : 0);
}

// Packs both flags into bytes 0 and 1 of one response; for example, first true and second false
// gives bytes 1, 0.
void cDRAVioSink::DoublespeedMatch(bool first, bool second) {
  cAsynchronousDatabaseResponse response(RESPONSE_DOUBLESPEED_MATCH);
  response.SetByte(0, first ? 1 : 0);
  response.SetByte(1, second ? 1 : 0);
  mDRAV->SendToUIs(&response);
}

void cDRAVioSink::AESValidChanged(u32 index, u32 receiverMask) {
  constexpr u32 kAESInputs = 3;
  // Only indices 0 to 2 are handled; an index of 3 or more makes no database change and sends no
  // response.
  if (index >= kAESInputs) return;
  // The database keeps only the low 8 bits of the mask, while the response below carries the full
  // word.
  mDRAV->GetSystemDatabase()->SetAESValid(index, static_cast<u8>(receiverMask));
  cAsynchronousDatabaseResponse response(RESPONSE_AES_VALID);
  response.SetWord(0, index);
  response.SetWord(1, receiverMask);
  mDRAV->SendToUIs(&response);
}

void cDRAVioSink::WordclockSourceChanged(u32 source, bool doubleSpeed) {
  // The raw source is cast as given, and the response echoes it as a word with double speed sent
  // as 1 or 0.
  mDRAV->GetSystemDatabase()->SetWordclockSource(static_cast<WORD_CLOCK_SOURCE>(source),
                                                 doubleSpeed);
  cAsynchronousDatabaseResponse response(RESPONSE_WORDCLOCK_SOURCE);
  response.SetWord(0, source);
  response.SetWord(1, doubleSpeed ? 1 : 0);
  mDRAV->SendToUIs(&response);
}
