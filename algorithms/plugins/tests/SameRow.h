#pragma once
// Whether two table rows are equal in every field (texts by content, extra lists by their
// values).
#include <algorithm>
#include <cstring>

#include "DRAV/Parameter/PARAMETER_INIT_STRUCT.h"

inline bool SameRow(const PARAMETER_INIT_STRUCT& a, const PARAMETER_INIT_STRUCT& b) {
  return std::strcmp(a.shortName, b.shortName) == 0 && std::strcmp(a.longName, b.longName) == 0 &&
         a.flags == b.flags && a.maximum == b.maximum && a.minimum == b.minimum &&
         a.defaultValue == b.defaultValue && a.centreValue == b.centreValue && a.masterIndex == b.masterIndex &&
         a.factory == b.factory && a.elementIndex == b.elementIndex && a.extraCount == b.extraCount &&
         (a.extraCount == 0 || std::equal(a.extraList, a.extraList + a.extraCount, b.extraList));
}
