#pragma once
// What a proxy last sent for one command, so that a value equal to it is not sent again.
// Each cache starts at, and is reset to, the value a freshly created object shows; a cache
// without such a value holds nothing, so its next value is always sent.
#include "platform/os/Types.h"

#include <array>
#include <cstring>
#include <optional>

template <class T>
class cValueCache {
 public:
  explicit cValueCache(std::optional<T> reset = std::nullopt) : mReset(reset), mValue(reset) {}
  void Reset() { mValue = mReset; }
  // True (and the value kept) when the value differs from the one last sent.
  bool Changes(T value) {
    if (mValue && *mValue == value) return false;
    mValue = value;
    return true;
  }

 private:
  std::optional<T> mReset;
  std::optional<T> mValue;
};

// A text of at most N characters. A longer text is cut to its first N before it is compared,
// kept and sent; the text is data, never a format.
template <u32 N>
class cTextCache {
 public:
  static constexpr u32 CAPACITY = N;
  void Reset() { mText[0] = '\0'; }
  // The cut text when it differs from the one kept (it is kept), else null.
  const char* Changes(const char* text) {
    const char* whole = text == nullptr ? "" : text;
    const size_t length = strnlen(whole, N);
    if (std::strncmp(whole, mText, length) == 0 && mText[length] == '\0') return nullptr;
    return mKeep(whole, length);
  }
  // As Changes, but the whole text is compared with the one kept: a text longer than N
  // never equals its kept beginning, so it is sent each time it is set.
  const char* ChangesUncut(const char* text) {
    const char* whole = text == nullptr ? "" : text;
    if (std::strcmp(whole, mText) == 0) return nullptr;
    return mKeep(whole, strnlen(whole, N));
  }
  const char* Text() const { return mText; }

 private:
  const char* mKeep(const char* text, size_t length) {
    std::memcpy(mText, text, length);
    mText[length] = '\0';
    return mText;
  }

  char mText[N + 1] = {};
};

// One value cache per row, cell, channel or voice, all with the same reset value. An index
// outside the caches changes nothing and is never sent.
template <class T, u32 COUNT>
class cValueCaches {
 public:
  explicit cValueCaches(std::optional<T> reset = std::nullopt) {
    mCaches.fill(cValueCache<T>(reset));
  }
  void Reset() {
    for (auto& cache : mCaches) cache.Reset();
  }
  bool Changes(u32 index, T value) { return index < COUNT && mCaches[index].Changes(value); }

 private:
  std::array<cValueCache<T>, COUNT> mCaches;
};

// One text cache of at most N characters per row, cell, channel or bar.
template <u32 N, u32 COUNT>
class cTextCaches {
 public:
  static constexpr u32 SIZE = COUNT;
  void Reset() {
    for (auto& cache : mCaches) cache.Reset();
  }
  // The cache of one index; the caller checks the index first.
  cTextCache<N>& operator[](u32 index) { return mCaches[index]; }

 private:
  std::array<cTextCache<N>, COUNT> mCaches;
};
