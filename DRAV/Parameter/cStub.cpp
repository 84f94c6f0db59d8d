/*
 * Gives the placeholder parameter an empty short display; creation returns null if allocation
 * fails.
 */
#include "DRAV/Parameter/cStub.h"

#include <new>

void cStub::FormatShortDisplay(char* text, s16) { text[0] = '\0'; }

cParameter* CreateStub() { return new (std::nothrow) cStub; }
