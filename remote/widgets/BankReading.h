#pragma once
// Reads a bank for the current machine's partition type (the current set of registers). The
// buffer is cleared first, so a bank that cannot be read shows empty names and slots.
#include "DRAV/interface/PresetRecords.h"

class cPanelModel;

ERRVAL ReadBank(cPanelModel& panel, u32 bank, BankDataStructure* data);

// A bank's name or a slot's text copied bounded and terminated (the stored fields need not be).
template <size_t N>
void CopyField(char (&to)[N], const char* from, size_t fieldSize) {
  size_t length = 0;
  while (length < fieldSize && length + 1 < N && from[length] != '\0') ++length;
  for (size_t i = 0; i < length; ++i) to[i] = from[i];
  to[length] = '\0';
}
