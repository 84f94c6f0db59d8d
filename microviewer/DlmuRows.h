#pragma once
// The rows of the DLMU status list: one slot in the pitch or the coefficient format.
#include "microviewer/ChipRecords.h"
#include "microviewer/RowParts.h"

inline constexpr const char* DLMU_LIST_HEADER =
    " Slot        Coefficient      (hex)            Step                Goal      (hex) ";

ListRow DlmuRow(const DlmuSlot& slot, bool pitch, bool selected);
