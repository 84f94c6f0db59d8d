/*
 * Two RAM tests of a mixer block share cCMixRamTest, each set up by its own CMIX_RAM_TEST_ROW:
 * keyword, texts, failure id, control value, first word, word count and write path. A pass
 * prepares the block, then writes and compares each of four patterns over the row's word range. A
 * final write stores each word's own address, which is then compared. Any error or mismatch stops
 * the pass at once.
 */
#include "diagnostics/card/CMixRamTests.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/card/cReverbCard.h"
#include "diagnostics/engine/DiagFormat.h"

namespace {

// Each pattern is written over the whole range and compared before the next one is written.
constexpr u32 kPatterns[] = {0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000};
constexpr u32 kSettle = 30000;

}  // namespace

// This row covers 768 words from word 0 and writes through the card-memory call.
const CMIX_RAM_TEST_ROW DIAG_CMIX_DSP_RAM_TEST = {
    "CMIXDSPRAMTEST", "CMixDspRamTest CardId CMixId [NumRepeats]", "ReverbCard\\CMixDspRamTest.htm",
    "CMix DSP RAM Test: ", 13, 0x21, 0, 768, false};
// This row covers 255 words from word 0x300 and writes its patterns through the mixer's own memory
// call.
const CMIX_RAM_TEST_ROW DIAG_CMIX_PING_PONG_RAM_TEST = {
    "CMIXPINGPONGRAMTEST", "CMixPingPongRamTest CardId CMixId [NumRepeats]", "ReverbCard\\CMixPingPongRamTest.htm",
    "CMix Ping Pong RAM Test: ", 15, 0x00, 0x300, 255, true};

// Blocks lie downward from block 0: word 5 of block 2 is at FENN_CMIX_RAM_BLOCK_0 - 2 *
// FENN_CMIX_RAM_STRIDE + 5.
u32 CMixMemoryAddress(u16 block, u32 word) { return FENN_CMIX_RAM_BLOCK_0 - FENN_CMIX_RAM_STRIDE * block + word; }

cCMixRamTest::cCMixRamTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card,
                           const CMIX_RAM_TEST_ROW& row)
    : cDiagCommand(console, commandLine, row.keyword, row.usage, row.helpPath, DIAG_FUNCTION, 2), mRow(row) {
  m_CardObject = card;
}

s32 cCMixRamTest::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u16 block = static_cast<u16>(DiagDecimal(Token(2)));
  m_QuietOutput(mRow.title);
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 2), [&](u32) { RunPass(card, block); });
  return 0;
}

ERRVAL cCMixRamTest::RunPass(u16 card, u16 block) {
  cCardTestPass pass(*this, mRow.failureId);
  if (!PrepareBlock(card, block)) return ERRVAL_UNDEFINED;
  for (u32 pattern : kPatterns) {
    if (!WritePattern(card, block, pattern) || !Compare(card, block, pattern, false)) return ERRVAL_UNDEFINED;
  }
  if (!WriteAddresses(card, block) || !Compare(card, block, 0, true)) return ERRVAL_UNDEFINED;
  return pass.Passed();
}

// The block is made ready in order: the engine is disabled, then registers 0x7F, 0x7D and 0x7B are
// written, and the code waits before any RAM access. The first failing step reports its own
// message and ends the pass.
bool cCMixRamTest::PrepareBlock(u16 card, u16 block) {
  if (!DiagCardOpen(m_CardObject)) {
    m_QuietOutput("Error - card is not open\r");
    return false;
  }
  if (!CheckCardId(*this, card, true)) return false;
  if (block >= FENN_CMIX_BLOCKS) {
    m_QuietOutput("CMIX ID must be 0, 1 or 2\r");
    return false;
  }
  cReverbCard& board = *m_CardObject;
  if (const ERRVAL error = board.EnableCMIXEngine(card, 0)) {
    m_QuietOutput("Error disabling word clock\r");
    m_OutputErrval(error);
    return false;
  }
  const struct {
    u16 reg;
    u8 value;
    const char* failure;
  } writes[] = {{0x7F, mRow.control, "Error disabling the CMIX DSP\r"},
                {0x7D, 0x00, "Error disabling the CMIX DSP engine\r"},
                {0x7B, 0x10, "Error setting the CMIX Test Control Register\r"}};
  for (const auto& write : writes) {
    if (const ERRVAL error = board.WriteCMIXRegister(card, block, write.reg, write.value)) {
      m_QuietOutput(write.failure);
      m_OutputErrval(error);
      return false;
    }
  }
  // The settle delay runs only after all three writes succeed.
  m_Delay(kSettle);
  return true;
}

bool cCMixRamTest::WritePattern(u16 card, u16 block, u32 pattern) {
  for (u32 word = mRow.first; word < mRow.first + mRow.words; ++word) {
    const u32 address = CMixMemoryAddress(block, word);
    // The ping-pong RAM takes the mixer's own memory call, with block-relative addresses.
    const ERRVAL error = mRow.mixerPatterns ? m_CardObject->WriteCMIXMemory(card, block, word, pattern)
                                            : m_CardObject->WriteCardMemory(card, 0, address, pattern);
    if (error != ERRVAL_OK) {
      m_QuietOutput(DiagFormat("Error poking address 0x%08X on card %d\r", address, card));
      m_OutputErrval(error);
      return false;
    }
  }
  return true;
}

// Each word receives its own card address as data, whatever the row's write path. Compare then
// masks both sides the same way.
bool cCMixRamTest::WriteAddresses(u16 card, u16 block) {
  for (u32 word = mRow.first; word < mRow.first + mRow.words; ++word) {
    const u32 address = CMixMemoryAddress(block, word);
    if (const ERRVAL error = m_CardObject->WriteCardMemory(card, 0, address, address)) {
      m_QuietOutput(DiagFormat("Error poking address 0x%08X with address as data on card %d\r", address, card));
      m_OutputErrval(error);
      return false;
    }
  }
  return true;
}

// Reads always go through the card-memory call at the card address, including for the ping-pong
// row, whose patterns were written with block-relative words.
bool cCMixRamTest::Compare(u16 card, u16 block, u32 pattern, bool addressAsData) {
  for (u32 word = mRow.first; word < mRow.first + mRow.words; ++word) {
    const u32 address = CMixMemoryAddress(block, word);
    u32 read = 0;
    if (const ERRVAL error = m_CardObject->ReadCardMemory(card, 0, address, &read)) {
      m_QuietOutput(DiagFormat("Error peeking address 0x%08X on card %d\r", address, card));
      m_OutputErrval(error);
      return false;
    }
    // Mixer words are 24 bits (the card may hand them back sign-extended).
    const u32 expected = addressAsData ? address & FENN_MAX_ADDRESS : pattern;
    if ((read & FENN_MAX_ADDRESS) != expected) {
      m_QuietOutput(DiagFormat("Error: wrote %02X, read %02X back at address 0x%08X on card %d\r", expected,
                               read & FENN_MAX_ADDRESS, address, card));
      return false;
    }
  }
  return true;
}
