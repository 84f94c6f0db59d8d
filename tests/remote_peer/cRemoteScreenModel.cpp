/*
 * Replays records sent to the remote into a model of its screen: Apply routes each record by its
 * first byte to create (1), destroy (2), show (3) or object command (4), and counts each refusal.
 * Objects, the fixed screen's commands and running timers sit in three containers that create,
 * destroy and Clear keep in step, so a recreated or destroyed id keeps no timer. Queries search
 * command lists newest first. DueTimers only reports deadlines; ending a timer is left to
 * ExpireTimer.
 */
#include "tests/remote_peer/cRemoteScreenModel.h"

namespace {

// Little-endian u16 at offset at; callers check the size first, so at + 1 is inside r. E.g. bytes
// 10, 0 give 10.
u16 U16(const std::vector<u8>& r, size_t at) { return static_cast<u16>(r[at] | (r[at + 1] << 8)); }

// Little-endian value of at most the first four bytes: fewer bytes read as zero-extended, bytes
// past the fourth are ignored. E.g. F4 01 00 00 gives 0xF4 + 0x01 * 256 = 500.
u32 U32(const std::vector<u8>& bytes) {
  u32 value = 0;
  for (size_t i = 0; i < bytes.size() && i < 4; ++i) value |= u32{bytes[i]} << (8 * i);
  return value;
}

}  // namespace

bool cRemoteScreenModel::Apply(const std::vector<u8>& record, u32 nowTick) {
  const bool applied = mApply(record, nowTick);
  if (!applied) ++mErrors;
  return applied;
}

void cRemoteScreenModel::Clear() {
  mObjects.clear();
  mFixedScreen.clear();
  mTimers.clear();
}

bool cRemoteScreenModel::mApply(const std::vector<u8>& r, u32 nowTick) {
  // An empty record has no kind byte, so it is refused before r[0] is read.
  if (r.empty()) return false;
  switch (r[0]) {
    case 1: {
      // A create is exactly kind, id, type, p1 and four u16 values, 12 bytes; id 0 is refused
      // because mApplyCommand takes 0 as the fixed screen.
      if (r.size() != 12 || r[1] == 0) return false;
      const bool alive = mObjects.count(r[1]) != 0;
      PEER_OBJECT object;
      object.type = r[2];
      object.p1 = r[3];
      object.p2 = U16(r, 4);
      object.p3 = U16(r, 6);
      object.p4 = U16(r, 8);
      object.p5 = U16(r, 10);
      // Stored even when the id was alive, replacing the old object and its commands, yet the
      // result is then false, so the replacement counts as an error.
      mObjects[r[1]] = object;
      mTimers.erase(r[1]);
      return !alive;
    }
    case 2:
      // erase returns 0 for an unknown id, which refuses the record before its timer is touched.
      if (r.size() != 2 || mObjects.erase(r[1]) == 0) return false;
      mTimers.erase(r[1]);
      return true;
    case 3: {
      if (r.size() != 3) return false;
      auto found = mObjects.find(r[1]);
      if (found == mObjects.end()) return false;
      // Any nonzero byte means shown.
      found->second.shown = r[2] != 0;
      return true;
    }
    case 4:
      return mApplyCommand(r, nowTick);
    default:
      return false;
  }
}

bool cRemoteScreenModel::mApplyCommand(const std::vector<u8>& r, u32 nowTick) {
  // Eight header bytes: kind, id, command u16, size of part 1 u16, size of part 2 u16.
  if (r.size() < 8) return false;
  const u8 id = r[1];
  const size_t size1 = U16(r, 4);
  const size_t size2 = U16(r, 6);
  // Both parts must fill the record exactly, checked before any slicing; e.g. sizes 2 and 2 need
  // 12 bytes.
  if (r.size() != 8 + size1 + size2) return false;
  PEER_OBJECT_COMMAND command{U16(r, 2), {r.begin() + 8, r.begin() + 8 + size1},
                              {r.begin() + 8 + size1, r.end()}};
  // The fixed screen needs no create and never runs a timer.
  if (id == 0) {
    mFixedScreen.push_back(command);
    return true;
  }
  auto found = mObjects.find(id);
  if (found == mObjects.end()) return false;
  // Only command 1025 on a type-7 object touches the timer: period 0 stops it, any other restarts
  // it due at nowTick + period, e.g. 500 at tick 1000 is due at 1500. The command is recorded in
  // every case.
  if (found->second.type == PEER_TIMER_TYPE && command.command == PEER_TIMER_START) {
    const u32 period = U32(command.part1);
    if (period == 0) {
      mTimers.erase(id);
    } else {
      mTimers[id] = PEER_TIMER{period, nowTick + period};
    }
  }
  found->second.commands.push_back(std::move(command));
  return true;
}

std::optional<PEER_OBJECT> cRemoteScreenModel::Object(u8 id) const {
  auto found = mObjects.find(id);
  if (found == mObjects.end()) return std::nullopt;
  return found->second;
}

const std::vector<PEER_OBJECT_COMMAND>* cRemoteScreenModel::mCommandsOf(u8 id) const {
  // Id 0 always gives the fixed screen's list; an unknown id gives null, which the callers turn
  // into no value.
  if (id == 0) return &mFixedScreen;
  auto found = mObjects.find(id);
  return found == mObjects.end() ? nullptr : &found->second.commands;
}

std::optional<std::vector<u8>> cRemoteScreenModel::LastCommand(u8 id, u16 command) const {
  const std::vector<PEER_OBJECT_COMMAND>* list = mCommandsOf(id);
  if (list == nullptr) return std::nullopt;
  // Walking from the back makes the newest matching command win.
  for (auto it = list->rbegin(); it != list->rend(); ++it) {
    if (it->command == command) return it->part2;
  }
  return std::nullopt;
}

std::optional<std::vector<u8>> cRemoteScreenModel::LastCommandFor(
    u8 id, u16 command, const std::vector<u8>& part1) const {
  const std::vector<PEER_OBJECT_COMMAND>* list = mCommandsOf(id);
  if (list == nullptr) return std::nullopt;
  for (auto it = list->rbegin(); it != list->rend(); ++it) {
    if (it->command == command && it->part1 == part1) return it->part2;
  }
  return std::nullopt;
}

bool cRemoteScreenModel::IsTimerRunning(u8 id) const { return mTimers.count(id) != 0; }

std::optional<PEER_TIMER> cRemoteScreenModel::Timer(u8 id) const {
  auto found = mTimers.find(id);
  if (found == mTimers.end()) return std::nullopt;
  return found->second;
}

bool cRemoteScreenModel::ExpireTimer(u8 id) { return mTimers.erase(id) != 0; }

std::vector<u8> cRemoteScreenModel::DueTimers(u32 nowTick) const {
  std::vector<u8> due;
  for (const auto& [id, timer] : mTimers) {
    // The signed difference keeps the test right when the u32 tick wraps; a deadline equal to
    // nowTick is due.
    if (static_cast<s32>(nowTick - timer.deadlineTick) >= 0) due.push_back(id);
  }
  return due;
}
