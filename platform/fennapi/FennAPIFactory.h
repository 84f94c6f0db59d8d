#pragma once
// The one way the host and the diagnostics console make the card library's object. Tests
// replace the factory to hand them a prepared simulated card (and keep a pointer to inspect it).
#include <functional>
#include <memory>

#include "platform/fennapi/cFennAPI.h"

using FennAPIFactory = std::function<std::unique_ptr<cFennAPI>(FENN_PRINTF print, u32 cardCount)>;

// Makes the card object for cardCount cards (the host's setting) with the installed factory;
// the default one runs the Z80s on z80ex and describes the card by <platform root>/simcard.conf.
std::unique_ptr<cFennAPI> CreateFennAPI(FENN_PRINTF print, u32 cardCount);
// Installs a factory; an empty one restores the default (a plain simulated card).
void SetFennAPIFactory(FennAPIFactory factory);
