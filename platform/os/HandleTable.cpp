#include "platform/os/HandleTable.h"

#include <cerrno>
#include <cstdint>
#include <shared_mutex>
#include <unordered_map>

namespace {

// Every wait, signal and release looks its handle up, so lookups share the lock and only
// creating and closing a handle takes it alone: threads that wake at the same moment do
// not queue behind one another here.
struct HandleTable {
  std::shared_mutex lock;
  std::unordered_map<std::uintptr_t, std::shared_ptr<cOsObject>> objects;
  std::uintptr_t nextKey = 0x10000;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // lives until the process ends
  return *table;
}

thread_local u32 tLastError = 0;

}  // namespace

OsWaitResult cOsObject::Wait(u32) {
  OsSetLastError(EINVAL);
  return OsWaitResult::Failed;
}

void* OsRegisterHandle(std::shared_ptr<cOsObject> object) {
  HandleTable& table = Table();
  std::unique_lock<std::shared_mutex> guard(table.lock);
  std::uintptr_t key = table.nextKey;
  table.nextKey += 8;  // keys are never reused
  table.objects.emplace(key, std::move(object));
  return reinterpret_cast<void*>(key);
}

std::shared_ptr<cOsObject> OsLookupHandle(void* handle) {
  if (handle == nullptr || handle == OS_INVALID_HANDLE) return nullptr;
  HandleTable& table = Table();
  std::shared_lock<std::shared_mutex> guard(table.lock);
  auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return found == table.objects.end() ? nullptr : found->second;
}

bool OsCloseHandle(void* handle) {
  std::shared_ptr<cOsObject> object;  // released after the table lock
  {
    HandleTable& table = Table();
    std::unique_lock<std::shared_mutex> guard(table.lock);
    auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (handle == nullptr || found == table.objects.end()) {
      OsSetLastError(EBADF);
      return false;
    }
    object = std::move(found->second);
    table.objects.erase(found);
  }
  return true;
}

OsWaitResult OsWait(void* handle, u32 ms) {
  std::shared_ptr<cOsObject> object = OsLookupHandle(handle);
  if (!object) {
    OsSetLastError(EBADF);
    return OsWaitResult::Failed;
  }
  return object->Wait(ms);
}

u32 OsGetLastError() { return tLastError; }
void OsSetLastError(u32 error) { tLastError = error; }
