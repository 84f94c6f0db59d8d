#pragma once
// Safe access to attachment records, which the core's partition threads write while user
// interfaces read them from their own threads. One process-wide lock guards every record:
// the core holds it (cAttachmentWriteLock) while it fills, flags, attaches or detaches a
// record; a reader takes a snapshot of what it shows, or reads and clears the change flags,
// in one step under the same lock. Header-only, so the core and every user interface share
// it without linking each other; the lock is one object in the process.
#include "DRAV/interface/ParameterAttachmentStructure.h"

#include <cstring>
#include <mutex>
#include <vector>

inline std::recursive_mutex& AttachmentRecordLock() {
  static std::recursive_mutex lock;
  return lock;
}

// A user interface whose refresh sleeps while nothing changes asks to be told of every
// write: wake(context) runs on the writing thread, under the record lock, so it only marks
// and signals and never waits.
using ATTACHMENT_WRITE_WAKE = void (*)(void* context);

namespace attachment_detail {
struct WRITE_WATCHER {
  ATTACHMENT_WRITE_WAKE wake;
  void* context;
};
inline std::vector<WRITE_WATCHER>& WriteWatchers() {
  static auto* watchers = new std::vector<WRITE_WATCHER>;  // lives until the process ends
  return *watchers;
}
}  // namespace attachment_detail

inline void WatchAttachmentWrites(ATTACHMENT_WRITE_WAKE wake, void* context) {
  std::lock_guard<std::recursive_mutex> hold(AttachmentRecordLock());
  attachment_detail::WriteWatchers().push_back({wake, context});
}

inline void UnwatchAttachmentWrites(void* context) {
  std::lock_guard<std::recursive_mutex> hold(AttachmentRecordLock());
  std::erase_if(attachment_detail::WriteWatchers(),
                [context](const attachment_detail::WRITE_WATCHER& w) { return w.context == context; });
}

// Held by the core for every write into attachment records; the watchers hear of the write
// as it ends, still under the lock.
class cAttachmentWriteLock {
 public:
  cAttachmentWriteLock() : mHold(AttachmentRecordLock()) {}
  ~cAttachmentWriteLock() {
    for (const attachment_detail::WRITE_WATCHER& w : attachment_detail::WriteWatchers()) {
      w.wake(w.context);
    }
  }
  cAttachmentWriteLock(const cAttachmentWriteLock&) = delete;
  cAttachmentWriteLock& operator=(const cAttachmentWriteLock&) = delete;

 private:
  std::lock_guard<std::recursive_mutex> mHold;
};

// What a user interface shows of one parameter.
struct PARAMETER_SNAPSHOT {
  bool attached;
  u32 ownerClass;
  u32 unit;
  u32 partitionIndex;
  u32 parameterIndex;
  s16 minimum;
  s16 maximum;
  s16 value;
  u32 flags;
  s16 centreValue;
  bool hasDefault;  // the centre value is the parameter's default
  u16 step;         // the step of one key press
  char shortName[sizeof(ParameterInfoStructure::shortName)];
  char longName[sizeof(ParameterInfoStructure::longName)];
  char shortDisplay[sizeof(ParameterAttachmentStructure::shortDisplay)];
  char longDisplay[sizeof(ParameterAttachmentStructure::longDisplay)];
};

// The flags of a change the core reported, read and cleared together.
struct ATTACHMENT_CHANGE {
  bool changed;     // something changed since the last take
  bool thisDriver;  // the change came through this record, or its move was refused
};

namespace attachment_detail {
template <std::size_t N>
void CopyTerminated(char (&to)[N], const char (&from)[N]) {
  std::memcpy(to, from, N);
  to[N - 1] = '\0';
}
}  // namespace attachment_detail

inline PARAMETER_SNAPSHOT SnapshotAttachment(const ParameterAttachmentStructure& record) {
  std::lock_guard<std::recursive_mutex> hold(AttachmentRecordLock());
  PARAMETER_SNAPSHOT snapshot{};
  snapshot.attached = record.attached != 0;
  snapshot.ownerClass = record.ownerClass;
  snapshot.unit = record.unit;
  snapshot.partitionIndex = record.partitionIndex;
  snapshot.parameterIndex = record.parameterIndex;
  snapshot.minimum = record.info.minimum;
  snapshot.maximum = record.info.maximum;
  snapshot.value = record.state.value;
  snapshot.flags = record.info.flags;
  snapshot.centreValue = record.info.centreValue;
  snapshot.hasDefault = record.info.flagBit4 != 0;
  snapshot.step = record.buttonIncrement;
  attachment_detail::CopyTerminated(snapshot.shortName, record.info.shortName);
  attachment_detail::CopyTerminated(snapshot.longName, record.info.longName);
  attachment_detail::CopyTerminated(snapshot.shortDisplay, record.shortDisplay);
  attachment_detail::CopyTerminated(snapshot.longDisplay, record.longDisplay);
  return snapshot;
}

inline bool IsAttachmentHeld(const ParameterAttachmentStructure& record) {
  std::lock_guard<std::recursive_mutex> hold(AttachmentRecordLock());
  return record.attached != 0;
}

inline ATTACHMENT_CHANGE TakeAttachmentChange(ParameterAttachmentStructure& record) {
  std::lock_guard<std::recursive_mutex> hold(AttachmentRecordLock());
  const ATTACHMENT_CHANGE change{record.changed != 0, record.thisDriver != 0};
  record.changed = 0;
  record.thisDriver = 0;
  return change;
}

// Clears the mark that the last change came from this user interface or the core itself.
inline void ClearAttachmentOwnMove(ParameterAttachmentStructure& record) {
  std::lock_guard<std::recursive_mutex> hold(AttachmentRecordLock());
  record.ownMove = 0;
}

// Reads and clears that mark in one step.
inline bool TakeAttachmentOwnMove(ParameterAttachmentStructure& record) {
  std::lock_guard<std::recursive_mutex> hold(AttachmentRecordLock());
  const bool ownMove = record.ownMove != 0;
  record.ownMove = 0;
  return ownMove;
}
