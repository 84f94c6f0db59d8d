/*
 * Turns the log's recorded open problem into one printable line, or empty when there is none.
 */
#include "foundation/CorvathLogNotice.h"

#include "foundation/CorvathLog.h"

std::string CorvathLogProblemNotice() {
  std::string reason;
  if (!GetCorvathLogProblem(&reason)) return "";
  return std::string("The log ") + LOG_FILE_PATH + " cannot be written (" + reason + "); running without it\n";
}
