#pragma once
// The system messages exchanged with the remote's own software.
#include "platform/os/Types.h"

// Mainframe to remote.
enum CSYS_MESSAGE : u16 {
  CSYS_VREBOOT = 2,
  CSYS_REQUEST_FIRMWARE_VERSION = 3,
  CSYS_REQUEST_BOOT_PREFERENCE = 4,
  CSYS_DISPLAY_TEXT = 5,
  CSYS_BEGIN_TEXT = 6,
  CSYS_RUN_APP = 7,
  CSYS_ARE_YOU_THERE = 9,
  CSYS_DOWNLOAD_SOFTWARE = 10,
  CSYS_DOWNLOAD_BOOT_ROM = 11,
  CSYS_KEEP_ALIVE = 13,
};

// Remote to mainframe.
enum PSYS_MESSAGE : u8 {
  PSYS_I_AM_HERE = 1,
  PSYS_FIRMWARE_VERSION = 2,     // data: u8 major, u8 minor, u8 letter, u8 build
  PSYS_PREFER_CBOOT_APP = 3,
  PSYS_PREFER_CBOOT_MENU = 4,
  PSYS_MENU_SELECTION_DATA = 5,  // data: u8 button code, u8 scan code
  PSYS_REBOOTED = 6,
  PSYS_APP_RUNNING = 7,
  PSYS_REQUEST_BOOT_INSTRUCTION = 8,
  PSYS_REQUEST_SHUTDOWN = 9,
  PSYS_APP_REBOOTED = 10,
};
