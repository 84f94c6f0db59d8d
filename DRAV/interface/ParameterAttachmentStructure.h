#pragma once
// The records through which the core reports one parameter to a user interface. The user
// interface owns an attachment record and keeps it alive while attached; the core's
// partition thread writes it and sets `changed`, the user interface polls and clears it.
#include "platform/os/Types.h"

struct ParameterInfoStructure {
  char shortName[9];   // 8 characters and a terminator
  char longName[17];   // 16 characters and a terminator
  s16 maximum;         // the maximum in force
  s16 minimum;
  u32 flagBit0;
  u8 flagBit4;
  u32 flags;           // the row's whole flag word
  s16 centreValue;
  u8 isSlave;          // the row names a master
  u32 masterIndex;
};

struct ParameterStateStructure {
  s16 value;
  double compositeValue;
  u8 changedSinceStored;  // the value differs from the one last stored or restored
};

struct ParameterAttachmentStructure {
  u8 attached;  // 1 while the parameter holds the record; cleared on detach
  // The parameter's address, filled by the attach command; user interfaces copy it into
  // every later command about this parameter.
  u32 ownerClass;
  u32 unit;
  u32 partitionIndex;
  u32 partitionTag;
  u32 algorithmTag;
  u32 objectTag;
  u32 objectIndex;
  u32 parameterIndex;
  ParameterInfoStructure info;
  u32 originatorTag;  // client tag of the user interface that attached the record
  u32 driverTag;      // made fresh at attach time
  u8 spare;
  u8 changed;         // set by the core at every notification that changes something
  u8 movedByMaster;
  u8 ownMove;         // the change came from this user interface, or from the core itself
  u8 thisDriver;      // the change came through this very record, or its move was refused
  u16 buttonIncrement;
  ParameterStateStructure state;
  char shortDisplay[9];
  char longDisplay[39];
  double masterScale;
  u16 masterPercent;  // 100 for a parameter that is no slave
};
