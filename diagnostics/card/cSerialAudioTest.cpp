/*
 * Tests the serial audio routes of one card. RunTest opens and checks the card, loads the standard
 * code, and runs RunPass the requested number of times, stopping at the first failed pass. Each
 * pass sets up the AES board, then sends kTestWord over every card route and, while the AES path
 * is usable, every AES route, one channel at a time, comparing what comes back. SetRoute loads the
 * route and channel into members before each SendSerialData and ReceiveSerialData call.
 */
#include "diagnostics/card/cSerialAudioTest.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/engine/DiagFormat.h"

namespace {

// This id is handed to each cCardTestPass of this test.
constexpr u32 kFailureId = 12;
constexpr u32 kTestWord = 0x555555;
// The delay passed to m_Delay before reading on an AES route.
constexpr u32 kAesSettle = 500;
// A board version below this clears the AES path.
constexpr u8 kAesFirstRecentVersion = 3;
// These are offsets from the AES slot's address: 0x01 goes to the control register, 0x1C to the
// octal select.
constexpr u32 kAesControl = 0x20;
constexpr u32 kAesOctalSelect = 0x80;

}  // namespace

cSerialAudioTest::cSerialAudioTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cSerialAudioTool(console, commandLine, card, "SERIALAUDIOTEST", "SerialAudioTest CardID",
                       "ReverbCard\\SerialAudioTest.htm", 1) {}

s32 cSerialAudioTest::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  m_QuietOutput("SerialAudioTest: ");
  m_StartProgressTimer();
  // RunTest reports its outcome through its own output, and the handler returns 0 either way.
  RunTest(card, DiagRepeatCount(*m_CommandLine, 1));
  m_StopProgressTimer();
  return 0;
}

ERRVAL cSerialAudioTest::RunTest(u16 card, u32 repeats) {
  // The id stands from the first check on, so a card that cannot be tested is reported.
  cCardTestPass start(*this, kFailureId);
  m_CardIndex = card;
  if (!DiagCardOpen(m_CardObject)) {
    m_QuietOutput("Error - card is not open\r");
    return ERRVAL_UNDEFINED;
  }
  if (!CheckCardId(*this, card, true) || Card().LoadCode(card) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  start.Passed(false);
  // A repeat count of 0 runs no pass yet still prints Passed.
  for (u32 pass = 0; pass < repeats; ++pass) {
    if (RunPass() != ERRVAL_OK) return ERRVAL_UNDEFINED;
  }
  m_QuietOutput("Passed.\r");
  return ERRVAL_OK;
}

ERRVAL cSerialAudioTest::RunPass() {
  cCardTestPass pass(*this, kFailureId);
  if (AesSetup() != ERRVAL_OK) return ERRVAL_UNDEFINED;
  for (const SERIAL_ROUTE& route : SERIAL_CARD_ROUTES) {
    if (CheckRoute(route, false) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  }
  // AesSetup sets this to 0 for a missing or old board, so only the card routes then run.
  if (m_AesPath != 0) {
    for (const SERIAL_ROUTE& route : SERIAL_AES_ROUTES) {
      if (CheckRoute(route, true) != ERRVAL_OK) return ERRVAL_UNDEFINED;
    }
  }
  return pass.Passed(false);
}

ERRVAL cSerialAudioTest::AesSetup() {
  // The AES path is assumed until a missing board or an old version clears it; a backplane error
  // leaves it at 1 but fails the pass.
  m_AesPath = 1;
  const u16 card = m_CardIndex;
  if (const ERRVAL error = Card().SetIOMaster(card)) {
    m_Output(DiagFormat("Error: %d selecting card %d as the IO Master\r", error, card));
    m_OutputErrval(error);
    return ERRVAL_UNDEFINED;
  }
  const u16 slot = Card().GetIOCardAddress(card, IO_BOARD_AES);
  if (slot == DIAG_NO_IO_CARD) {
    // Without the board its routes are skipped, as for an old one.
    m_Output("Error: no IO AES board found\r");
    m_AesPath = 0;
    return ERRVAL_OK;
  }
  u8 id = 0;
  // The slot's identity byte is read again for its version, since GetIOCardAddress returns only
  // the address.
  if (const ERRVAL error = Card().ReadIOBackplane(card, slot, &id)) {
    m_Output(DiagFormat("Error: %d reading the AES card rev\r", error));
    m_OutputErrval(error);
    return ERRVAL_UNDEFINED;
  }
  // For example, id 0x32 has version 2, so the AES routes are skipped, yet the board is still
  // configured below.
  if ((id & 0x0F) < kAesFirstRecentVersion) {
    m_QuietOutput("Attention!! System contains AES card with old ROM version.\r");
    m_AesPath = 0;
  }
  // Control is written first, then octal select, and the first failed write stops the setup.
  for (const auto& [offset, value] : {std::pair<u32, u8>{kAesControl, 0x01}, {kAesOctalSelect, 0x1C}}) {
    // A board in slot 1 (0x200) gets its writes at 0x220 and 0x280.
    if (const ERRVAL error = Card().WriteIOBackplane(card, slot + offset, value)) {
      m_Output(DiagFormat("Error: %d writing to the IO AES board Control Register\r", error));
      m_OutputErrval(error);
      return ERRVAL_UNDEFINED;
    }
  }
  return ERRVAL_OK;
}

void cSerialAudioTest::SetRoute(const SERIAL_ROUTE& route, u8 channel) {
  m_SendDevice = route.sendDevice;
  m_SendPort = route.sendPort;
  m_ReceiveDevice = route.receiveDevice;
  m_ReceivePort = route.receivePort;
  m_Channel = channel;
  // The written word is reset to the test word for every channel.
  m_AdfWritten = kTestWord;
}

ERRVAL cSerialAudioTest::CheckRoute(const SERIAL_ROUTE& route, bool throughAes) {
  m_QuietOutput("\r");
  m_QuietOutput(route.heading);
  for (u8 channel = 0; channel < CMIX_CHANNELS; ++channel) {
    // The route's skipped channel is not tested; the others run in order.
    if (channel == route.skippedChannel) continue;
    SetRoute(route, channel);
    if (SendSerialData() != ERRVAL_OK) {
      // On AES routes, a failed send or receive returns without this message.
      if (!throughAes) {
        m_QuietOutput(DiagFormat("Error Setting Data on device %d port %d chan %d\r", m_SendDevice, m_SendPort, channel));
      }
      return ERRVAL_UNDEFINED;
    }
    // Only AES routes wait kAesSettle before the read.
    if (throughAes) m_Delay(kAesSettle);
    if (ReceiveSerialData() != ERRVAL_OK) {
      if (!throughAes) {
        m_QuietOutput(
            DiagFormat("Error Getting Data on device %d port %d chan %d\r", m_ReceiveDevice, m_ReceivePort, channel));
      }
      return ERRVAL_UNDEFINED;
    }
    // The AES board passes the word on halved.
    const u32 expected = throughAes ? kTestWord >> 1 : kTestWord;
    // 0x555555 shifted right by one is 0x2AAAAA, the value expected on an AES route.
    if (m_AdfRead != expected) {
      m_QuietOutput("Failed!\r");
      m_QuietOutput(DiagFormat("Sent - %06X on device %d port %d chan %d\r", expected, m_SendDevice, m_SendPort, channel));
      m_QuietOutput(
          DiagFormat("Received - %06X on device %d port %d chan %d\r", m_AdfRead, m_ReceiveDevice, m_ReceivePort, channel));
      return ERRVAL_UNDEFINED;
    }
    // Messages are pumped after each channel that matched.
    m_PumpMessages();
  }
  return ERRVAL_OK;
}
