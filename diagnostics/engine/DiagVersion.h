#pragma once
// The console's version and the program's build date and time ("Aug  6 2002", "12:57:33").
#include <string>

constexpr int DIAG_VERSION_MAJOR = 1;
constexpr int DIAG_VERSION_MINOR = 12;

// "Version 1.12 <date> <time>", without a line end.
std::string DiagVersionText();

// Replaces the build stamp (tests); empty texts restore the program's own.
void SetDiagBuildStamp(const std::string& date, const std::string& time);
