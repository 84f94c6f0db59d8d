#pragma once
#include "platform/os/Types.h"
