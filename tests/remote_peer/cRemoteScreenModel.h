#pragma once
// What the remote shows, as the mainframe built it: the objects it created (with their
// creation parameters, shown state and every command sent to them), the commands of the
// fixed screen (object 0) and the remote timers (type-7 objects, command 1025).
#include "platform/os/Types.h"

#include <map>
#include <optional>
#include <vector>

struct PEER_OBJECT_COMMAND {
  u16 command;
  std::vector<u8> part1;
  std::vector<u8> part2;
};

struct PEER_OBJECT {
  u8 type = 0;
  u8 p1 = 0;
  u16 p2 = 0, p3 = 0, p4 = 0, p5 = 0;
  bool shown = false;
  std::vector<PEER_OBJECT_COMMAND> commands;
};

struct PEER_TIMER {
  u32 periodMs = 0;     // 0: not running
  u32 deadlineTick = 0; // when it expires
};

constexpr u8 PEER_TIMER_TYPE = 7;
constexpr u16 PEER_TIMER_START = 1025;

class cRemoteScreenModel {
public:
  // Applies one record sent to the remote (kinds 1 to 4); false (and counted as an error)
  // for a malformed record, one that names an object that does not exist, or a create of an
  // id whose object is still alive (the new object replaces it). nowTick dates a started
  // timer.
  bool Apply(const std::vector<u8>& record, u32 nowTick);
  // Records that Apply refused.
  u32 Errors() const { return mErrors; }
  // The remote restarted: it forgets every object, command and timer.
  void Clear();

  bool HasObject(u8 id) const { return mObjects.count(id) != 0; }
  std::optional<PEER_OBJECT> Object(u8 id) const;
  const std::map<u8, PEER_OBJECT>& Objects() const { return mObjects; }
  const std::vector<PEER_OBJECT_COMMAND>& FixedScreenCommands() const { return mFixedScreen; }
  // Part 2 of the newest such command sent to an object (object 0: the fixed screen).
  std::optional<std::vector<u8>> LastCommand(u8 id, u16 command) const;
  // Part 2 of the newest such command whose part 1 is `part1` (a row, cell, column, fader or
  // LED), so that commands to different rows are told apart.
  std::optional<std::vector<u8>> LastCommandFor(u8 id, u16 command,
                                                const std::vector<u8>& part1) const;

  bool IsTimerRunning(u8 id) const;
  std::optional<PEER_TIMER> Timer(u8 id) const;
  // Ends a running timer (it is one-shot); false when it is not running.
  bool ExpireTimer(u8 id);
  // Timers whose deadline has passed at nowTick.
  std::vector<u8> DueTimers(u32 nowTick) const;

private:
  bool mApply(const std::vector<u8>& record, u32 nowTick);
  bool mApplyCommand(const std::vector<u8>& record, u32 nowTick);
  const std::vector<PEER_OBJECT_COMMAND>* mCommandsOf(u8 id) const;

  std::map<u8, PEER_OBJECT> mObjects;
  std::vector<PEER_OBJECT_COMMAND> mFixedScreen;
  std::map<u8, PEER_TIMER> mTimers;
  u32 mErrors = 0;
};
