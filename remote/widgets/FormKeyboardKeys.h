#pragma once
// The PC keyboard on the AUTO tab's forms: Return acts as Enter, the arrow keys as the
// remote's arrows and the digits (also on the number pad) as its digits.
#include "remote/link/LinkRecords.h"

// The remote key a keyboard key stands for, 0 for none.
u8 FormKeyOfKeyboard(u8 virtualKey);

// A pressed remote key record for the key a pressed keyboard key stands for; false for
// releases and other keys.
bool FormKeyRecord(const LINK_RECEIVED_RECORD& keyboard, LINK_RECEIVED_RECORD* key);
