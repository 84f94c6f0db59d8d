#pragma once
// What the program layer needs of the preset library: its lock, the stored programs'
// information, and the program objects in banks and in the temporary programs of each
// unit and partition. Every read and write is made holding the lock.
#include "platform/os/Types.h"

class cCorvathFileStruct;
struct PresetInfoStructure;

class iPartitionPrograms {
 public:
  // Grab waits up to 12000 ms (false after logging 25); TryGrab takes it only when free.
  virtual bool Grab() = 0;
  virtual bool TryGrab() = 0;
  virtual void Release() = 0;

  virtual bool GetPresetInfo(u32 bank, u32 program, u32 partitionType, u32 registerType,
                             PresetInfoStructure* info) = 0;
  // Readies an image for a program object: position behind the stored program's preamble.
  virtual void PrepareProgramBuffer(cCorvathFileStruct* image) = 0;
  virtual ERRVAL WriteProgram(u32 bank, u32 program, u32 registerType, u32 algorithmFamily,
                              u32 algorithmId, u32 familyVersion, const char* name,
                              const char* comment, cCorvathFileStruct* image, u8 confirmed,
                              u32 unit, u32 partition) = 0;
  // Reads a program object into the image, positioned at the object, its family version set.
  virtual ERRVAL ReadProgram(u32 bank, u32 program, u32 registerType, cCorvathFileStruct* image,
                             u32 partitionType) = 0;
  virtual ERRVAL WriteTempProgram(const char* prefix, u32 unit, u32 partition,
                                  cCorvathFileStruct* image) = 0;
  virtual ERRVAL ReadTempProgram(const char* prefix, u32 unit, u32 partition,
                                 cCorvathFileStruct* image) = 0;

 protected:
  ~iPartitionPrograms() = default;
};
