#pragma once
// The card commands in their tables: REVERBCARDTESTS (the card tests), REVERBCARDTOOLS
// (peeks, pokes, resets and the tools of the card tests) and IOTOOLS (the backplane boards),
// in table order, all working on the console's one card object.
#include "diagnostics/card/cReverbCard.h"
#include "diagnostics/engine/cCommandRoot.h"

#include <memory>
#include <vector>

class cReverbCardCommands {
 public:
  cReverbCardCommands(cDiagConsole& console, cCommandRoot& root, cReverbCard* card);
  ~cReverbCardCommands();
  cReverbCardCommands(const cReverbCardCommands&) = delete;
  cReverbCardCommands& operator=(const cReverbCardCommands&) = delete;

  // The command of a keyword in either table (for the tool dialogs), or null.
  cDiagCommand* Find(const char* keyword) const;

 private:
  template <typename T, typename... Args>
  T* Add(cCommandTable& table, Args&&... args);

  std::vector<std::unique_ptr<cDiagCommand>> mCommands;
};
