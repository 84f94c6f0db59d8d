// The names of the chip's registers as the viewer shows them.
#include <cstdio>

#include "microviewer/CChipImage.h"

namespace {
std::string Format(const char* format, const char* text, u32 number) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, text, number);
  return buffer;
}
}  // namespace

std::string CChipImage::GetRegisterName(u32 index) {
  // Even indices are labelled CMX and odd ones TERV. For example, 65 gives "[TERV(out)s01]" and 80
  // gives "[CMX(in)s16]".
  const char* label = index % 2 == 0 ? "CMX" : "TERV";
  if (index <= 31) return Format("%s%d", "c", index);
  if (index <= 63) return Format("%s%d", "x", index - 32);
  if (index <= 79) return Format("[%s(out)s%02d]", label, index - 64);
  if (index <= 95) return Format("[%s(in)s%02d]", label, index - 64);
  if (index <= 99) return Format("%s%d", "Peak", index - 96);
  if (index <= 101) return Format("%s%d", "Dlmu", index - 100);
  // Indices from 102 to one million print as "ADF" followed by the full index. Larger ones give an
  // empty name.
  if (index <= 1000000) return Format("%s%d", "ADF", index);
  return {};
}
