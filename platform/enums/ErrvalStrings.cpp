// Stable names of the ERRVAL values, for log lines.
#include "platform/enums/Enums.h"

#include "platform/enums/Errval.h"

namespace {

struct ErrvalName {
  ERRVAL code;
  const char* name;
};

// In list order, so a value with two names (0x20000) yields the first.
constexpr ErrvalName kErrvalNames[] = {
#define ORVEX_ERRVAL_NAME(name, value) {value, #name},
    ORVEX_ERRVAL_LIST(ORVEX_ERRVAL_NAME)
#undef ORVEX_ERRVAL_NAME
};

}  // namespace

const char* FindErrvalString(ERRVAL code) {
  if (SystemErrorOfErrval(code) != 0) return "ERRVAL_SYSTEM_ERROR";
  for (const ErrvalName& row : kErrvalNames) {
    if (row.code == code) return row.name;
  }
  return "ERRVAL_UNKNOWN";
}
