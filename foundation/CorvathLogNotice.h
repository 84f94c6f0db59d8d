#pragma once
// What a program that writes the ring log says once, after its first line, when the last
// open left the log closed (it cannot be opened, or a fresh one does not fit its drive).
#include <string>

// "The log C:\Corvath.log cannot be written (REASON); running without it\n"; "" when the log
// is open or was never opened.
std::string CorvathLogProblemNotice();
