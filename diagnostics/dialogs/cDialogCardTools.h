#pragma once
// The Tools dialogs' way to the card tools: bare tool objects of the console's card
// commands (made without keyword or table entry, used only for their operations) on the
// console's one card object. It provides the tools that exist: the Z80 and 56k peeks and
// pokes.
#include "diagnostics/card/CardMemoryTools.h"
#include "diagnostics/card/Z80MemoryTools.h"
#include "diagnostics/dialogs/iDiagDialogTools.h"

class cDialogCardTools : public iDiagDialogTools {
 public:
  cDialogCardTools(cDiagConsole& console, cReverbCard* card);

  bool Provides(DiagToolGroup group) const override { return group == DiagToolGroup::Memory; }
  void PeekZ80(const DIAG_MEMORY_ACCESS& access, std::string* capture) override;
  void PokeZ80(const DIAG_MEMORY_ACCESS& access, std::string* capture) override;
  void Peek56k(const DIAG_MEMORY_ACCESS& access, std::string* capture) override;
  void Poke56k(const DIAG_MEMORY_ACCESS& access, std::string* capture) override;

  // The tools of the other dialogs are not there (Provides says so); nothing calls these.
  u8 ReadClockControl() override { return 0; }
  u8 ReadClockVersion() override { return 0; }
  void WriteClockControl(u8) override {}
  void SetCMixHostRegister(s32, s32, u32, u32) override {}
  u32 GetCMixHostRegister(s32, s32, u32) override { return 0; }
  void SetCMixPortModes(s32, s32) override {}
  void SendSerialAudio(const DIAG_SERIAL_PATH&, u32) override {}
  u32 ReceiveSerialAudio(const DIAG_SERIAL_PATH&) override { return 0; }
  u32 GetAesRegister(u32) override { return 0; }
  void SetAesRegister(u32, u32) override {}
  u32 ReadAdf(s32, s32, u32) override { return 0; }
  void WriteAdf(s32, s32, u32, u32) override {}
  void SetDramTarget(s32, s32, s32) override {}
  bool RunDramPass() override { return false; }
  void PokeDramField(const char*, u32) override {}
  u32 PeekDramField(const char*) override { return 0; }
  void Delay(u32) override {}

 private:
  cPeekZ80 mPeekZ80;
  cPokeZ80 mPokeZ80;
  cPeek56k mPeek56k;
  cPoke56k mPoke56k;
};
