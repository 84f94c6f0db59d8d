#pragma once
// Internal to the platform layer: the process-wide table behind every handle. A handle is
// a key into this table, never a pointer, so a closed or made-up handle is simply not
// found and every operation on it fails at once.
#include "platform/os/Handles.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

// Base of every object a handle can name.
class cOsObject {
 public:
  virtual ~cOsObject() = default;
  // The default: this kind of object cannot be waited on.
  virtual OsWaitResult Wait(u32 ms);
};

void* OsRegisterHandle(std::shared_ptr<cOsObject> object);
std::shared_ptr<cOsObject> OsLookupHandle(void* handle);

template <class T>
std::shared_ptr<T> OsLookupHandleAs(void* handle) {
  return std::dynamic_pointer_cast<T>(OsLookupHandle(handle));
}

// Waits on cv until ready() holds or ms have passed (OS_INFINITE: no limit).
template <class Ready>
bool OsWaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, u32 ms, Ready ready) {
  if (ms == OS_INFINITE) {
    cv.wait(lock, ready);
    return true;
  }
  return cv.wait_for(lock, std::chrono::milliseconds(ms), ready);
}
