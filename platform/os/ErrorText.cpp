#include "platform/os/ErrorText.h"

#include <cstring>

std::string OsErrorText(u32 error) {
  if (error == OS_ERROR_NOT_A_FILE) return "not a regular file";
  return std::strerror(static_cast<int>(error));
}
