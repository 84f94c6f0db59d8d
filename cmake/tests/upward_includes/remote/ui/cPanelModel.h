#pragma once
#include "uisupport/cDRAVuserInterface.h"
#include "DRAV/interface/cCommand.h"
