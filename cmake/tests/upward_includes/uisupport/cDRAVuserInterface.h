#pragma once
#include "DRAV/interface/cCommand.h"
#include "DRAV/System/cDRAV.h"
#include "remote/ui/cPanelModel.h"
