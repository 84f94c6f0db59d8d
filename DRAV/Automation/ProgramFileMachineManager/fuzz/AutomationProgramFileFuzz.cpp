// Any bytes as an automation program file (one can come from a floppy): the check gives
// 0, 2 or 4; a file it takes can be played to its end, frame by frame, without reading
// past it, and merging a pass over part of it gives a file the check takes again (or a
// merge failure).
#include "DRAV/Automation/ProgramFileMachineManager/PassMerge.h"
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFile.h"
#include "DRAV/Files/LittleEndian.h"
#include "platform/enums/Errval.h"
#include "tests/fuzz/FuzzCheck.h"

#include <vector>

namespace {
std::vector<u8> Mark(u32 kind, u32 time, u32 offset) {
  std::vector<u8> record(AUTOMATION_EVENT_SIZE, 0);
  record[0] = static_cast<u8>(kind);
  PutTime24(&record[4], time);
  PutLittleU32(&record[10], offset);
  return record;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<u8> file(data, data + size);
  const ERRVAL checked = CheckProgramFile(file);
  FUZZ_CHECK(checked == 0 || checked == ERRVAL_FILE_TRUNCATED || checked == ERRVAL_VERSION);
  if (checked != 0) return 0;

  const PROGRAM_FILE_HEADER header = GetHeader(file.data());
  PARAMETER_FRAME frame;
  for (u32 i = 0; i < header.programCount; ++i) {
    const AUTOMATION_EVENT event = GetEvent(&file[PROGRAM_FILE_HEADER_SIZE + AUTOMATION_EVENT_SIZE * i]);
    u32 next = 0;
    for (u32 at = event.frameOffset; at < file.size(); at = next) {
      FUZZ_CHECK(GetFrame(file, at, &frame, &next) == 0);
      FUZZ_CHECK(next > at && next <= file.size());
      if (frame.time >= event.end) break;
    }
  }

  // A pass over ticks 10 to 20 that wrote nothing but one frame.
  std::vector<u8> program = Mark(RECORD_PUNCH_IN, 10, 0x80000000u);
  const std::vector<u8> out = Mark(RECORD_PUNCH_OUT, 20, 0);
  program.insert(program.end(), out.begin(), out.end());
  std::vector<u8> mute = Mark(RECORD_PUNCH_IN, 10, 0);
  mute.insert(mute.end(), out.begin(), out.end());
  std::vector<u8> parameters;
  frame = {12, 1, {{3, 7}}};
  AppendFrame(parameters, frame);
  std::vector<u8> merged;
  const ERRVAL result = MergePass(file, {&program, &mute, &parameters}, true, &merged);
  FUZZ_CHECK(result == 0 || result == ERRVAL_MERGE_EMPTY || result == ERRVAL_MERGE_ORDER);
  if (result == 0) FUZZ_CHECK(CheckProgramFile(merged) == 0);
  return 0;
}
