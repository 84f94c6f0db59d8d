#pragma once
// The card and I/O-board tools that the Tools dialogs drive, each as the dialog uses it.
// The tools themselves are the console's tool commands; an adapter over them implements
// this. Text a tool writes goes to the consoles and, where a capture is given, into it.
#include "platform/os/Types.h"

#include <string>

// Where a Z80 or 56k memory tool reads or writes.
struct DIAG_MEMORY_ACCESS {
  s32 card;
  s32 z80;      // Z80 tools
  s32 bank;     // Z80 tools
  s32 space;    // 56k tools: memory space 0 to 2
  s32 count;    // bytes (Z80) or words (56k)
  u32 address;  // Z80: the low 16 bits
  u32 data;     // poke tools: the byte (Z80) or word (56k)
};

// A serial audio route: card, channel, and the sending and receiving device and port (the
// tool checks the two ends against each other on either operation).
struct DIAG_SERIAL_ROUTE {
  s32 card;
  s32 channel;
  s32 sendDevice;
  s32 sendPort;
  s32 receiveDevice;
  s32 receivePort;
};

// The tools by the dialogs that use them.
enum class DiagToolGroup { Memory, ClockBoard, CMix, SerialAudio, Aes, Adf, Dram };

class iDiagDialogTools {
 public:
  virtual ~iDiagDialogTools() = default;

  // False for tools that are not there: their dialogs then run nothing.
  virtual bool Provides(DiagToolGroup group) const = 0;

  virtual void PeekZ80(const DIAG_MEMORY_ACCESS& access, std::string* capture) = 0;
  virtual void PokeZ80(const DIAG_MEMORY_ACCESS& access, std::string* capture) = 0;
  virtual void Peek56k(const DIAG_MEMORY_ACCESS& access, std::string* capture) = 0;
  virtual void Poke56k(const DIAG_MEMORY_ACCESS& access, std::string* capture) = 0;

  // The I/O clock board on card 0: its control register and version byte.
  virtual u8 ReadClockControl() = 0;
  virtual u8 ReadClockVersion() = 0;
  virtual void WriteClockControl(u8 value) = 0;

  virtual void SetCMixHostRegister(s32 card, s32 block, u32 reg, u32 value) = 0;
  virtual u32 GetCMixHostRegister(s32 card, s32 block, u32 reg) = 0;
  // The port modes of every input of a CMIX block (0 to 2).
  virtual void SetCMixPortModes(s32 card, s32 block) = 0;

  // Sends the value from the route's send device and port; receives on its receive end.
  virtual void SendSerialAudio(const DIAG_SERIAL_ROUTE& route, u32 value) = 0;
  virtual u32 ReceiveSerialAudio(const DIAG_SERIAL_ROUTE& route) = 0;

  // The AES board's registers 0 to 12 (card 0).
  virtual u32 GetAesRegister(u32 reg) = 0;
  virtual void SetAesRegister(u32 reg, u32 value) = 0;

  virtual u32 ReadAdf(s32 card, s32 chip, u32 location) = 0;
  virtual void WriteAdf(s32 card, s32 chip, u32 location, u32 data) = 0;

  // The DRAM tool: its target, one pass of its checks and DRAM setup, the fields of the
  // DRAM test program's parameter block by name, and the busy wait.
  virtual void SetDramTarget(s32 card, s32 chip, s32 z80) = 0;
  virtual bool RunDramPass() = 0;
  virtual void PokeDramField(const char* field, u32 value) = 0;
  virtual u32 PeekDramField(const char* field) = 0;
  virtual void Delay(u32 steps) = 0;
};
