#pragma once
// Owns a platform file handle and closes it when the scope ends; the open wrappers fill
// it through Out().
#include "platform/os/Handles.h"

class cOpenFile {
 public:
  cOpenFile() = default;
  ~cOpenFile() {
    if (mHandle != nullptr) OsCloseHandle(mHandle);
  }
  cOpenFile(const cOpenFile&) = delete;
  cOpenFile& operator=(const cOpenFile&) = delete;
  void** Out() { return &mHandle; }
  void* Get() const { return mHandle; }

 private:
  void* mHandle = nullptr;
};
