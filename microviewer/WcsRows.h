#pragma once
// The rows of the step list: the disassembly view and the hex view of one step.
#include "microviewer/ChipRecords.h"
#include "microviewer/RowParts.h"

ListRow DisassemblyRow(const WcsStep& step, bool selected);
ListRow HexRow(const WcsStep& step, bool selected);
// The coefficient part of a step's arithmetic ("1.0 * ", "-64/256 * ", "d3(17/256) * ").
std::string CoefficientText(const WcsStep& step);
