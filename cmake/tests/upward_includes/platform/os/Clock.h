#pragma once
#include "platform/os/Types.h"
#include "foundation/CorvathList.h"
