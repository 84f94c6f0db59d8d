#pragma once
// The SERIAL table's commands on the console's command port (COM2 until moved):
// SERIALSEND sends bytes, SERIALTEST tests a port with a loop-back plug, SERIALSETPORT
// selects the command port. Each refuses a port that the terminal or the remote uses.
#include "diagnostics/engine/cDiagTest.h"
#include "diagnostics/serial/cDiagSerialPort.h"

class cCommandTable;

class cSerialSendCommand : public cDiagCommand {
 public:
  cSerialSendCommand(cDiagConsole& console, cCommandLine* line, diag::cSerialPort& port);
  s32 m_LocalCommandHandler() override;

 private:
  diag::cSerialPort& mPort;
};

class cSerialTestCommand : public cDiagTest {
 public:
  cSerialTestCommand(cDiagConsole& console, cCommandLine* line, diag::cSerialPort& port);
  s32 m_LocalCommandHandler() override;

 private:
  void mPass();
  diag::cSerialPort* m_Port;
};

class cSerialSetPortCommand : public cDiagCommand {
 public:
  cSerialSetPortCommand(cDiagConsole& console, cCommandLine* line, diag::cSerialPort& port);
  s32 m_LocalCommandHandler() override;

 private:
  diag::cSerialPort& mPort;
};

// The three commands, added to the SERIAL table in the table's order.
class cSerialCommands {
 public:
  cSerialCommands(cDiagConsole& console, cCommandLine* line, cCommandTable& table, diag::cSerialPort& port);

 private:
  cSerialSendCommand mSend;
  cSerialTestCommand mTest;
  cSerialSetPortCommand mSetPort;
};
