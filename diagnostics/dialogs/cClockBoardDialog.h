#pragma once
// "IO Clock Board Tool": a modal dialog over the clock board's control register on card 0.
// Opening it reads the register and the version byte; each check box and radio button
// writes the register at once (read, change its bits, clear bit 0, write) and shows the
// value written. TESTMODE cannot be read back: a click writes bit 0 as its box says in
// that one write.
#include "diagnostics/dialogs/iDiagDialogTools.h"
#include "platform/ui/cFormDesk.h"

constexpr u32 CLOCK_VERSION = 1029, CLOCK_OSC_DRIVES_BNC = 1030, CLOCK_SEL_1X_CLKMODE = 1031,
              CLOCK_WORD_48K = 1032, CLOCK_WORD_44K = 1033, CLOCK_WORD_BNC = 1034, CLOCK_WORD_SLOT = 1035,
              CLOCK_PREVIEW_BNC = 1037, CLOCK_PREVIEW_SLOT = 1038, CLOCK_PWCLK_EN = 1039, CLOCK_XTAL_EN = 1040,
              CLOCK_TESTMODE = 1041, CLOCK_CURRENT = 1043;

class cClockBoardDialog : public iFormListener {
 public:
  cClockBoardDialog(cFormDesk& desk, iDiagDialogTools& tools);

  // Reads the board, runs the dialog until OK or Cancel.
  void Run();
  cForm& Form() { return mForm; }
  // Shows the board's state in the controls.
  void Load();

  void OnFormCommand(cForm& form, u32 id) override;

 private:
  // Reads the register, keeps the bits outside mask, sets bits, clears bit 0 unless
  // testMode, writes and shows the value.
  void Write(u8 mask, u8 bits, bool testMode = false);

  cFormDesk& mDesk;
  iDiagDialogTools& mTools;
  cForm mForm;
};
