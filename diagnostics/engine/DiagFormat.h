#pragma once
// printf-style formatting into a string, for the console's texts.
#include <string>

std::string DiagFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
