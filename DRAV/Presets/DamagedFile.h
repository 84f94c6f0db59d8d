#pragma once
// A damaged file that the core replaces with defaults is first moved aside to
// "<path>.damaged" (".damaged.2", ".3", ... when taken: no earlier copy is ever replaced), so
// that a person can recover what it held, and the replacement is logged with the file's path.
#include <string>

// Moves the file at the path aside and logs it with what replaces it; false when there is
// no such file (nothing logged) or it cannot be moved (logged).
bool KeepDamagedFile(const std::string& path, const char* replacement);
