/*
 * Card access that wraps a single card object.
 */
#include "diagnostics/app/cReverbCardAccess.h"

#include "diagnostics/app/DiagPrintf.h"

// The card object gets the console's print function and the card count.
cReverbCardAccess::cReverbCardAccess(u32 cards) : mCard(&DIAGPRINTF_Printf, cards) {}
