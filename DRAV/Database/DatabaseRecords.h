#pragma once
// The records the control core hands to the system database. Each setter copies one of
// them under the database mutex; names given as pointers must live as long as the core
// (they point into the algorithm plug-ins or the I/O manager's card table).
#include "platform/os/Types.h"

#include "DRAV/interface/iDRAVsystemDatabase.h"

// One I/O card or DSP-card link as a unit sees it.
struct IOCardEntry {
  IO_CARD_IDENTIFIER id;
  char name[16];
  char longName[65];
};

// The I/O manager's choice tables: the backplane's input and output cards, the direct
// card and, per DSP unit, the input choices (every input card, then every other DSP card).
struct IOCardTable {
  static constexpr u32 kMaxInputCards = 3;
  static constexpr u32 kMaxOutputCards = 4;
  static constexpr u32 kMaxUnits = 3;
  static constexpr u32 kMaxUnitChoices = kMaxInputCards + kMaxUnits - 1;

  u32 inputCardCount;
  IOCardEntry inputCards[kMaxInputCards];
  u32 outputCardCount;
  IOCardEntry outputCards[kMaxOutputCards];
  IOCardEntry directCard;
  u32 unitCount;
  u32 unitChoiceCount[kMaxUnits];
  IOCardEntry unitChoices[kMaxUnits][kMaxUnitChoices];
};

// One row of the algorithm table.
struct DatabaseAlgorithmEntry {
  u32 id;
  u8 normalSpeed;  // available at normal speed
  u8 doubleSpeed;  // available at double speed
  PARTITION_TYPE type;
  const char* name;
};

// One partition group as the configuration pages list it.
struct DatabasePartitionGroup {
  PARTITION_GROUP id;
  u32 machineCount;
  PARTITION_TYPE machineTypes[4];
  char name[33];
  char description[101];
  PartitionGroupInformation information;
  u8 firstMask;
  u8 secondMask;
  u8 available;
  u8 machineMasks[MAX_PARTITIONS_PER_UNIT];  // the unit inputs each machine takes
};

// A unit's I/O block: its partitioning and its current input and output selection.
struct DatabaseUnitIO {
  u32 machineCount;
  PARTITION_GROUP groupId;  // -1 while unpartitioned
  UNIT_INPUT_REQUEST inputs;
  UNIT_OUTPUT_REQUEST outputs;
};

// The running algorithm of a partition as the database reports it. Parameter names are
// read at parameterNames + index * parameterNameStride (rows of the plug-in's table).
struct DatabaseAlgorithmView {
  const char* name;  // null: no algorithm loaded
  s32 id;
  u32 version;
  u32 parameterCount;
  const char* parameterNames;
  u32 parameterNameStride;
};

// A partition's state block, copied from the partition whenever it changes.
struct DatabasePartitionState {
  static constexpr u32 kMaxShellParameters = 64;
  static constexpr u32 kParameterTypes = 2;
  static constexpr u32 kMaxTypedParameters = 256;
  static constexpr u32 kSoftRowSlots = 10;
  static constexpr u32 kAlgorithmLoadFamily = 16383;  // bank of an algorithm load

  u32 tag;
  PARTITION_TYPE type;
  u32 algorithmTag;
  s32 bank;    // -1 none; 16383 an algorithm load without a program
  s32 preset;  // -1 none
  u8 compareMode;
  u8 compareEnabled;
  u8 mute;
  u8 globalMix;
  u8 globalIO;
  DatabaseAlgorithmView algorithm;
  u32 inputParameterCount;
  u16 inputParameterIds[kMaxShellParameters];
  char inputParameterNames[kMaxShellParameters][9];
  u32 outputParameterCount;
  u16 outputParameterIds[kMaxShellParameters];
  char outputParameterNames[kMaxShellParameters][9];
  SOFT_ROW_SLOT softRows[kSoftRowSlots];
  u32 typedParameterCount[kParameterTypes];
  u16 typedParameterIds[kParameterTypes][kMaxTypedParameters];
};
