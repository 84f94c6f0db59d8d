// Calls into Groundwork, so the program needs the library at run time.
#include "foundation/CorvathLog.h"

int main() { return CorvathPrintf("%s", ""); }
