#pragma once
// The I/O card configuration stored in the saved system state, against the cards present:
// the check at start (values a damaged or outdated file cannot be used with, and every
// unit's selections moved with their cards when the cards changed) and the default
// selections of a rebuilt file.
#include "DRAV/Database/DatabaseRecords.h"
#include "DRAV/State/SystemState.h"

// Corrects what the present cards cannot serve or a damaged file holds: a word-clock
// source above 4, or 3 / 4 without its AES card, becomes 1; a flywheel compensation
// outside -30 to 30 becomes 0; a safe mode other than 0 or 1 becomes 0. True when it
// changed anything.
bool CheckStoredSettings(SYSTEM_STATE* state, const IOCardTable& present);

// When the stored card configuration differs from the present one, moves every stored
// input and output selection of every unit record to its card's present position and
// stores the present configuration. True when it changed anything.
bool CheckStoredCards(SYSTEM_STATE* state, const IOCardTable& present);

// Stores the present configuration and gives every unit record of unit u one input and
// one output card for all eight entries: the present cards in the preference orders
// 1, 2, 5, 6, 7 (inputs) and 3, 4, 5, 6, 7 (outputs), unit u taking card u mod n; with no
// card the entries are off.
void SetDefaultCardSelections(SYSTEM_STATE* state, const IOCardTable& present);
