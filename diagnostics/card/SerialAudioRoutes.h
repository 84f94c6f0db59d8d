#pragma once
// The serial-audio routes the test checks and the serial-audio map of the Dorazadovs, as
// data. Devices 0 to 2 are mixer blocks 0 to 2 ("CMix 1" to "CMix 3"), 3 to 6 the
// Dorazadovs 1 to 4 (chip devices 0 to 3).
#include "platform/os/Types.h"

constexpr u8 SERIAL_DEVICES = 7;
constexpr u8 SERIAL_FIRST_DORAZADOV = 3;
constexpr u8 SERIAL_CHIP_PORTS = 2;

struct SERIAL_ROUTE {
  const char* heading;
  u8 sendDevice;
  u8 sendPort;
  u8 receiveDevice;
  u8 receivePort;
  s8 skippedChannel;  // -1: none
};

extern const SERIAL_ROUTE SERIAL_CARD_ROUTES[12];
// Through the AES board, from block 1 to block 0; the word arrives halved.
extern const SERIAL_ROUTE SERIAL_AES_ROUTES[6];

// The ADF location of a Dorazadov that holds a channel's word, sent or received on a port.
u8 SerialAdfLocation(bool sending, u8 port, u8 channel);
