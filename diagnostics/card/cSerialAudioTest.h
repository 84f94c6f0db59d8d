#pragma once
// SERIALAUDIOTEST: sends a known word over every serial route of a card, on all eight
// channels, and, with an AES board of a recent version, over the six routes through it.
#include "diagnostics/card/SerialAudioRoutes.h"
#include "diagnostics/card/cSerialAudioTool.h"

class cSerialAudioTest : public cSerialAudioTool {
 public:
  cSerialAudioTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  ERRVAL RunTest(u16 card, u32 repeats);

 private:
  ERRVAL RunPass();
  ERRVAL AesSetup();
  ERRVAL CheckRoute(const SERIAL_ROUTE& route, bool throughAes);
  void SetRoute(const SERIAL_ROUTE& route, u8 channel);
};
