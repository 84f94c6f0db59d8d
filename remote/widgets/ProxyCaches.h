#pragma once
// What a proxy last sent for one command, so that a value equal to it is not sent again.
// Each cache starts at, and is reset to, the value a freshly created object shows; a cache
// without such a value holds nothing, so its next value is always sent.
#include "platform/os/Types.h"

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
    char cut[N + 1];
    const size_t length = text == nullptr ? 0 : strnlen(text, N);
    if (length != 0) std::memcpy(cut, text, length);
    cut[length] = '\0';
    if (std::strcmp(cut, mText) == 0) return nullptr;
    std::memcpy(mText, cut, length + 1);
    return mText;
  }
  const char* Text() const { return mText; }

 private:
  char mText[N + 1] = {};
};
