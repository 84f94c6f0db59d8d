#pragma once
// Kinds of object stored inside a file image; the header of each object names its kind.
#include "platform/os/Types.h"

enum FILE_OBJECT_TYPE : u32 {
  FILE_OBJECT_PROGRAM = 3,                 // a = algorithm id, b = partition type
  FILE_OBJECT_ALGORITHM_PARAMETERS = 6,    // a = parameter count
  FILE_OBJECT_SHELL_PARAMETERS = 7,        // a = parameter count
};
