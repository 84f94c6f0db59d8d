#pragma once
// CMIXDSPRAMTEST and CMIXPINGPONGRAMTEST: a mixer block's DSP RAM (768 words) or ping-pong
// RAM (255 words) in test mode, with four patterns and the address as data. The block is
// left in test mode.
#include "diagnostics/engine/cDiagCommand.h"

struct CMIX_RAM_TEST_ROW {
  const char* keyword;
  const char* usage;
  const char* helpPath;
  const char* title;
  u32 failureId;
  u8 control;           // register 0x7F
  u32 first;            // first word, block-relative
  u32 words;
  bool mixerPatterns;   // patterns written through the mixer's memory call, not card memory
};

extern const CMIX_RAM_TEST_ROW DIAG_CMIX_DSP_RAM_TEST;
extern const CMIX_RAM_TEST_ROW DIAG_CMIX_PING_PONG_RAM_TEST;

// The card-memory address of a block's memory word.
u32 CMixMemoryAddress(u16 block, u32 word);

class cCMixRamTest : public cDiagCommand {
 public:
  cCMixRamTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card, const CMIX_RAM_TEST_ROW& row);
  s32 m_LocalCommandHandler() override;
  ERRVAL RunPass(u16 card, u16 block);

 private:
  bool PrepareBlock(u16 card, u16 block);
  bool WritePattern(u16 card, u16 block, u32 pattern);
  bool WriteAddresses(u16 card, u16 block);
  // Reads every word back; addressAsData compares with each word's own address.
  bool Compare(u16 card, u16 block, u32 pattern, bool addressAsData);

  const CMIX_RAM_TEST_ROW& mRow;
};
