#pragma once
// Records from the remote, built as the serial reader delivers them (payload, length and
// zeros after it), for tests that dispatch without a line.
#include "remote/link/LinkRecords.h"

LINK_RECEIVED_RECORD KeyRecord(u8 key, u8 state);
LINK_RECEIVED_RECORD FaderRecord(u8 fader, u8 position);
LINK_RECEIVED_RECORD JoystickRecord(u8 x, u8 y);
LINK_RECEIVED_RECORD TimerRecord(u8 id);
LINK_RECEIVED_RECORD KeyboardRecord(u8 virtualKey, u8 state);
