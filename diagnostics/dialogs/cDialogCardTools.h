#pragma once
// The Tools dialogs' way to the card tools: bare tool objects of the console's card
// commands (made without keyword or table entry, used only for their operations) on the
// console's one card object: the Z80 and 56k peeks and pokes, the clock and AES board
// tools, the CMIX host-register tool, the serial audio tool, the ADF tool and the DRAM tool.
#include "diagnostics/card/CardMemoryTools.h"
#include "diagnostics/card/IOBoardTools.h"
#include "diagnostics/card/Z80MemoryTools.h"
#include "diagnostics/card/cCMixHostRegisterTool.h"
#include "diagnostics/card/cDorazadovAdfTool.h"
#include "diagnostics/card/cDorazadovDramTool.h"
#include "diagnostics/card/cSerialAudioTool.h"
#include "diagnostics/dialogs/iDiagDialogTools.h"

class cDialogCardTools : public iDiagDialogTools {
 public:
  cDialogCardTools(cDiagConsole& console, cReverbCard* card);

  bool Provides(DiagToolGroup group) const override;
  void PeekZ80(const DIAG_MEMORY_ACCESS& access, std::string* capture) override;
  void PokeZ80(const DIAG_MEMORY_ACCESS& access, std::string* capture) override;
  void Peek56k(const DIAG_MEMORY_ACCESS& access, std::string* capture) override;
  void Poke56k(const DIAG_MEMORY_ACCESS& access, std::string* capture) override;

  u8 ReadClockControl() override;
  u8 ReadClockVersion() override;
  void WriteClockControl(u8 value) override;
  void SetCMixHostRegister(s32 card, s32 block, u32 reg, u32 value) override;
  u32 GetCMixHostRegister(s32 card, s32 block, u32 reg) override;
  u32 GetAesRegister(u32 reg) override;
  void SetAesRegister(u32 reg, u32 value) override;
  u32 ReadAdf(s32 card, s32 chip, u32 location) override;
  void WriteAdf(s32 card, s32 chip, u32 location, u32 data) override;
  void SetCMixPortModes(s32 card, s32 block) override;
  void SendSerialAudio(const DIAG_SERIAL_ROUTE& route, u32 value) override;
  u32 ReceiveSerialAudio(const DIAG_SERIAL_ROUTE& route) override;
  void SetDramTarget(s32 card, s32 chip, s32 z80) override;
  bool RunDramPass() override;
  void PokeDramField(const char* field, u32 value) override;
  u32 PeekDramField(const char* field) override;
  void Delay(u32 steps) override;

 private:
  cPeekZ80 mPeekZ80;
  cPokeZ80 mPokeZ80;
  cPeek56k mPeek56k;
  cPoke56k mPoke56k;
  cIOBoardTool mClockBoard;
  cIOAESBdTool mAesBoard;
  cCMixHostRegisterTool mCMix;
  cDorazadovAdfTool mAdf;
  cSerialAudioTool mSerial;
  cDorazadovDramTool mDram;
  u8 mDramChip = 0;

  // Takes the route into the serial tool's fields.
  void TakeRoute(const DIAG_SERIAL_ROUTE& route);
};
