// Any bytes as a ".mvx" automation program file: the check answers 0, 2 or 4; a file it
// accepts has every program event at a frame that reads (or at the file's end), and
// building a file again from the events and frames read out of it gives a file that passes
// the check and equals the original apart from the time-order index, which is rebuilt.
#include <vector>

#include "DRAV/Automation/ProgramFileMachineManager/ProgramFile.h"
#include "foundation/Errval.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<u8> file(data, data + size);
  const ERRVAL err = CheckProgramFile(file);
  FUZZ_CHECK(err == 0 || err == ERRVAL_FILE_TRUNCATED || err == ERRVAL_VERSION);
  if (err != 0) return 0;

  const PROGRAM_FILE_HEADER h = GetHeader(file.data());
  std::vector<AUTOMATION_EVENT> programs;
  std::vector<AUTOMATION_EVENT> mutes;
  for (u32 i = 0; i < h.programCount; ++i) {
    AUTOMATION_EVENT e = GetEvent(&file[PROGRAM_FILE_HEADER_SIZE + AUTOMATION_EVENT_SIZE * i]);
    FUZZ_CHECK(e.frameOffset >= h.frameOffset && e.frameOffset <= size);
    if (e.frameOffset < size) {
      PARAMETER_FRAME frame;
      u32 next = 0;
      FUZZ_CHECK(GetFrame(file, e.frameOffset, &frame, &next) == 0);
      FUZZ_CHECK(next > e.frameOffset && next <= size);
    }
    e.frameOffset -= h.frameOffset;
    programs.push_back(e);
  }
  for (u32 i = 0; i < h.muteCount; ++i) {
    mutes.push_back(GetEvent(&file[h.muteOffset + AUTOMATION_EVENT_SIZE * i]));
  }
  const std::vector<u8> frames(file.begin() + h.frameOffset, file.end());
  const std::vector<u8> rebuilt = BuildProgramFile(programs, mutes, frames);
  FUZZ_CHECK(CheckProgramFile(rebuilt) == 0);
  FUZZ_CHECK(rebuilt.size() == file.size());
  for (size_t b = 0; b < size; ++b) {
    if (b >= h.indexOffset && b < h.frameOffset) continue;
    FUZZ_CHECK(rebuilt[b] == file[b]);
  }
  return 0;
}
