#pragma once
// One pass file of a machine ("TProg_", "TMut_" or "TPar_"): started empty, then
// appended to record by record; its size is the offset of the next record.
#include "platform/os/Types.h"

#include <string>
#include <vector>

class cPassFile {
 public:
  cPassFile() = default;
  ~cPassFile() { Close(); }
  cPassFile(const cPassFile&) = delete;
  cPassFile& operator=(const cPassFile&) = delete;

  // Truncates or creates the file and keeps it open for appending.
  ERRVAL Start(const std::string& path);
  // 11 when the file is not open.
  ERRVAL Append(const void* bytes, u32 count);
  void Close();
  bool IsOpen() const { return mHandle != nullptr; }
  u32 Size() const { return mSize; }

 private:
  void* mHandle = nullptr;
  u32 mSize = 0;
};

// Whole-file reads and writes of the machine's files.
ERRVAL ReadWholeFile(const std::string& path, std::vector<u8>* bytes);
ERRVAL WriteWholeFile(const std::string& path, const std::vector<u8>& bytes);
