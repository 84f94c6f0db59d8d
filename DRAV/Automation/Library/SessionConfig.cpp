/*
 * Zeroes every byte, which leaves the notes empty and terminated, then sets the default name and
 * TIMECODE_RATE_30.
 */
#include "DRAV/Automation/Library/SessionConfig.h"

#include "DRAV/interface/TerminatedText.h"

#include <cstring>

void InitSessionConfig(SESSION_CONFIG* config) {
  std::memset(config, 0, sizeof *config);
  CopyTerminated(config->summary.name, sizeof config->summary.name, "New Session");
  config->rate = TIMECODE_RATE_30;
}
