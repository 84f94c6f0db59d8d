#pragma once
// The description of an algorithm that a plug-in returns from GetAlgorithmStruct: its
// identity, its parameter table, its chip programs and routing for each speed, the
// conversions of older stored parameter layouts and the typed parameter views.
// A description lives in its loaded plug-in and is writable: the core writes the
// generated Z80 images into its chip records and edits its chip program sources.
#include "DRAV/Algorithm/ALG_CHIP_PROGRAM.h"
#include "DRAV/Parameter/PARAMETER_INIT_STRUCT.h"
#include "platform/os/Types.h"

class cAlgorithm;

using ALGORITHM_FACTORY = cAlgorithm* (*)();

constexpr u32 ALG_SPEEDS = 2;  // index 0 normal speed, 1 double speed
constexpr u32 ALG_ROUTING_CHIPS = 4;
constexpr u32 ALG_ROUTING_SLOTS = 8;
constexpr u32 ALG_ROUTING_EMPTY = 255;

// The chips' program set of one speed.
struct ALG_PROGRAM_SET {
  double leadingValue;  // read by the outside libraries
  u32 filterCount;
  u32 hipassFilterCount;
  u32 voiceFilterCount;
  u32 delayCount;
  u32 voiceCount;
  u32 widthCount;
  u32 coefficientCount;       // plain coefficients
  u32 totalCoefficientCount;  // plain coefficients followed by two per width
  u32 doubleSpeedMark;        // 0 normal set, 1 double set
  u32 zero;
  double one;
  u32 chipCount;
  ALG_CHIP_PROGRAM* chips;  // chipCount consecutive records
};

// A chip's DSP microcode: plane p of instruction i lies at planes + p * planeStride + i.
struct ALG_CHIP_SOURCE {
  u16 word0;
  u16 planeStride;
  u8* planes;
};

struct ALG_CHIP_SOURCE_SET {
  u32 count;
  ALG_CHIP_SOURCE** sources;  // one per chip of the speed's program set
};

// The chips' input and output codes of one speed, placed into the card mixer when the
// algorithm starts, and each chip's extension kernel (null: none).
struct ALG_ROUTING_RECORD {
  u32 inputs[ALG_ROUTING_CHIPS][ALG_ROUTING_SLOTS];
  u32 outputs[ALG_ROUTING_CHIPS][ALG_ROUTING_SLOTS];
  const void* extensionKernels[ALG_ROUTING_CHIPS];
};

enum ALG_CONVERSION_KIND : u32 {
  CONVERSION_COPY = 0,
  CONVERSION_POWER_LAW = 1,
};

struct ALG_CONVERSION_ENTRY {
  u32 oldIndex;
  u32 newIndex;
  u32 kind;  // ALG_CONVERSION_KIND
  double factor;
};

// Converts parameter lists stored under family versions up to upToVersion.
struct ALG_CONVERSION_RECORD {
  u32 upToVersion;
  u32 entryCount;
  ALG_CONVERSION_ENTRY* entries;  // in increasing order of old index
};

// The parameters that a typed parameter number addresses (PARAMETER_TYPE).
struct ALG_PARAMETER_VIEW {
  u32 parameterType;
  u32 count;
  u32* indices;
};

struct ALG_INIT_STRUCT {
  u32 reserved;
  u32 family;
  u32 id;
  u32 familyVersion;
  const char* name;
  u32 unread6;
  ALGORITHM_FACTORY factory;
  u32 kind;           // must equal the partition's kind; kind 0 applies the routing records
  u32 partitionType;  // PARTITION_TYPE
  u32 generatorOptions[2];
  u32 reserved11[2];
  u32 pluginData[2];
  u32 parameterCount;
  PARAMETER_INIT_STRUCT* parameterTable;
  u32 unread15[2];
  ALG_CHIP_SOURCE_SET** chipSources;  // two pointers: normal, double speed
  ALG_ROUTING_RECORD* routing[ALG_SPEEDS];
  u8 available[ALG_SPEEDS];
  u32 conversionCount;
  ALG_CONVERSION_RECORD* conversions;
  u32 viewCount;  // 0 to 2
  ALG_PARAMETER_VIEW* views;
  ALG_PROGRAM_SET* programSets[ALG_SPEEDS];
};
