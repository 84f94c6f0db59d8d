#pragma once
// What fuzz targets share: a property check that aborts with the failed condition (so
// libFuzzer saves the input and the replay fails), a reader that splits the fuzz input
// into the pieces a target needs, and a private scratch folder for targets that need files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "fuzz property failed: %s (%s:%d)\n", #condition, __FILE__, \
                   __LINE__);                                                            \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

// Takes bytes off the front of the input; past the end it gives zeros and empty pieces.
class FuzzInput {
public:
  FuzzInput(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

  bool Empty() const { return mSize == 0; }
  size_t Left() const { return mSize; }

  uint8_t Byte() {
    if (mSize == 0) return 0;
    --mSize;
    return *mData++;
  }

  // At most n bytes as a string.
  std::string Bytes(size_t n) {
    if (n > mSize) n = mSize;
    std::string piece(reinterpret_cast<const char*>(mData), n);
    mData += n;
    mSize -= n;
    return piece;
  }

  // The rest of the input.
  std::string Rest() { return Bytes(mSize); }

private:
  const uint8_t* mData;
  size_t mSize;
};

// A folder of its own for the process (under /dev/shm when there is one, so that the many
// file writes of a fuzz run stay in memory), removed when the process ends.
const std::string& FuzzScratchFolder();
