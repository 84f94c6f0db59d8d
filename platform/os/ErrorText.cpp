/*
 * Turns a last-error value into text: the platform's two own codes first, else strerror.
 */
#include "platform/os/ErrorText.h"

#include <cstring>

std::string OsErrorText(u32 error) {
  if (error == OS_ERROR_NOT_A_FILE) return "not a regular file";
  if (error == OS_ERROR_NOT_OWN_FILE) return "a link, not a file of its own";
  return std::strerror(static_cast<int>(error));
}
