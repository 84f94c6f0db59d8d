#pragma once
// SERIALAUDIOTOOL and the two operations the serial-audio test and dialog share:
// SendSerialData sets up the sending device (a mixer block or a Dorazadov) and puts the
// word out on a channel; ReceiveSerialData sets up the receiving device and reads what
// arrived into m_AdfRead.
#include "diagnostics/card/cDorazadovAdfTool.h"

class cSerialAudioTool : public cDorazadovAdfTool {
 public:
  cSerialAudioTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card,
                   const char* keyword = "SERIALAUDIOTOOL",
                   const char* usage = "SerialAudioTool CardId DeviceID PortID ChanID Data",
                   const char* helpPath = "ReverbCard\\SerialAudioTool.htm", s32 count = 7);
  s32 m_LocalCommandHandler() override;

  // The route and the data: m_CardIndex, the send and receive device and port, m_Channel
  // and m_AdfWritten.
  ERRVAL SendSerialData();
  ERRVAL ReceiveSerialData();

  u8 m_SendDevice = 0;
  u8 m_SendPort = 0;
  u8 m_ReceiveDevice = 0;
  u8 m_ReceivePort = 0;
  u32 m_AesPath = 0;

 private:
  // The checks both operations make, on the given device and port.
  bool RouteValid(u8 device, u8 port);
  ERRVAL CMixSenderSteps();
  ERRVAL DorazadovSenderSteps();
  ERRVAL CMixReceiverSteps();
  ERRVAL DorazadovReceiverSteps();
  // Selects the Dorazadov of a serial device and sets up its serial ports.
  ERRVAL DorazadovSerialSetup(u8 device);
  ERRVAL DorazadovRunMode();
  // Clears a block's receive location in both halves (the block in configuration mode).
  ERRVAL ClearCMixReceive(u16 block);
  // Writes the step's failure line when the step failed; gives -1 then.
  ERRVAL Step(ERRVAL result, const char* failure);
};
