#include "foundation/CorvathList.h"
#include "platform/os/Clock.h"
