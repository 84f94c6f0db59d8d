#pragma once
#include "foundation/CorvathList.h"
#include "DRAV/System/cDRAV.h"
