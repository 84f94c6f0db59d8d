#pragma once
// What the system database's source files share: the lock that guards each read and write,
// the values that stand for "none", and the copy of a found text.
#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "DRAV/interface/TerminatedText.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"

namespace system_database {

constexpr u32 kNoParameter = 65535;
constexpr IO_CARD_IDENTIFIER kNoCard = static_cast<IO_CARD_IDENTIFIER>(259);

// Copies a text the database holds into the caller's buffer, or an empty text when there
// is none (ERRVAL_NOT_FOUND).
inline ERRVAL CopyFound(const char* found, char* text, u32 size) {
  CopyTerminated(text, size, found ? found : "");
  return found ? ERRVAL_OK : ERRVAL_NOT_FOUND;
}

template <class T>
T Invalid() {
  return static_cast<T>(-1);
}

}  // namespace system_database

class cDRAVinternalSystemDatabase::cLock {
 public:
  explicit cLock(void* mutex) : mMutex(mutex), mHeld(WaitForCorvathMutex(mutex, CORVATH_INFINITE)) {}
  ~cLock() {
    if (mHeld) ReleaseCorvathMutex(mMutex);
  }
  cLock(const cLock&) = delete;
  cLock& operator=(const cLock&) = delete;

 private:
  void* mMutex;
  bool mHeld;
};

template <class T>
T cDRAVinternalSystemDatabase::mRead(const T& field) {
  cLock lock(mMutex);
  return field;
}

template <class T, class V>
void cDRAVinternalSystemDatabase::mWrite(T& field, V value) {
  cLock lock(mMutex);
  field = value;
}
