/*
 * Holds the serial-audio route tables and the map from a Dorazadov port and channel to its ADF
 * location. Each route names the sending device and port, the receiving device and port, and one
 * channel to skip. SerialAdfLocation is a pure lookup in kSerialAdfMap.
 */
#include "diagnostics/card/SerialAudioRoutes.h"

// The first row sends from device 2 (CMix 3) port 0 to device 3 (Dorazadov 1) port 0; no route
// here skips a channel.
const SERIAL_ROUTE SERIAL_CARD_ROUTES[12] = {
    {"Testing CMix 3 to Dorazadov 1:\r", 2, 0, 3, 0, -1},
    {"Testing CMix 3 to Dorazadov 2:\r", 2, 1, 4, 0, -1},
    {"Testing CMix 3 to Dorazadov 3:\r", 2, 2, 5, 0, -1},
    {"Testing CMix 3 to Dorazadov 4:\r", 2, 3, 6, 0, -1},
    {"Testing Dorazadov 1 to CMix 3:\r", 3, 0, 2, 4, -1},
    {"Testing Dorazadov 2 to CMix 3:\r", 4, 0, 2, 5, -1},
    {"Testing Dorazadov 3 to CMix 3:\r", 5, 0, 2, 6, -1},
    {"Testing Dorazadov 4 to CMix 3:\r", 6, 0, 2, 7, -1},
    {"Testing Dorazadov 1 to Dorazadov 2:\r", 3, 1, 4, 1, -1},
    {"Testing Dorazadov 2 to Dorazadov 1:\r", 4, 1, 3, 1, -1},
    {"Testing Dorazadov 3 to Dorazadov 4:\r", 5, 1, 6, 1, -1},
    {"Testing Dorazadov 4 to Dorazadov 3:\r", 6, 1, 5, 1, -1},
};

// Every route goes from device 1 to device 0; only the last one skips a channel, channel 3.
const SERIAL_ROUTE SERIAL_AES_ROUTES[6] = {
    {"Testing CMix 2 port 8 to CMix 1 port 2 through the AES card:\r", 1, 8, 0, 2, -1},
    {"Testing CMix 2 port 9 to CMix 1 port 3 through the AES card:\r", 1, 9, 0, 3, -1},
    {"Testing CMix 2 port 2 to CMix 1 port 10 through the AES card:\r", 1, 2, 0, 10, -1},
    {"Testing CMix 2 port 3 to CMix 1 port 0 through the AES card:\r", 1, 3, 0, 0, -1},
    {"Testing CMix 2 port 10 to CMix 1 port 11 through the AES card:\r", 1, 10, 0, 11, -1},
    {"Testing CMix 2 port 11 to CMix 1 port 1 through the AES card:\r", 1, 11, 0, 1, 3},
};

namespace {

// [receiving][port 0 or other][channel]
constexpr u8 kSerialAdfMap[2][2][8] = {
    {{0x4E, 0x40, 0x42, 0x44, 0x46, 0x48, 0x4A, 0x4C}, {0x4F, 0x41, 0x43, 0x45, 0x47, 0x49, 0x4B, 0x4D}},
    {{0x52, 0x54, 0x56, 0x58, 0x5A, 0x5C, 0x5E, 0x50}, {0x53, 0x55, 0x57, 0x59, 0x5B, 0x5D, 0x5F, 0x51}},
};

}  // namespace

// The first index is 0 for sending and 1 for receiving. Every port other than 0 shares the second
// set, and the channel is masked to 0-7, so channel 9 reads the same entry as channel 1.
u8 SerialAdfLocation(bool sending, u8 port, u8 channel) {
  return kSerialAdfMap[sending ? 0 : 1][port == 0 ? 0 : 1][channel & 7];
}
