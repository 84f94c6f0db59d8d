#pragma once
#include "DRAV/interface/cCommand.h"
#include "foundation/CorvathThread.h"
