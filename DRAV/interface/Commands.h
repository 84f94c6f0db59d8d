#pragma once
// Every command record.
#include "DRAV/interface/AutomationCommands.h"
#include "DRAV/interface/PartitionCommands.h"
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/UnitCommands.h"
#include "DRAV/interface/cParameterCommand.h"
