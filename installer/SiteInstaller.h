#pragma once
// The installer run: checks, the five batch files, the flushes and the results in the
// ring log. Lines for the user go to standard output, flushed after each, so that the
// boot console reading the output through a pipe shows each step as it starts.

constexpr int SITE_EXIT_INSTALLED = 0;  // also with a warning after the new system was in place
constexpr int SITE_EXIT_NOT_WINDOWS_NT = 1;
constexpr int SITE_EXIT_FAILED = 2;  // target refused, or a step did not run or a copy failed

// The program: `SiteSetup [--root DIR] [TARGET]`; --help tells the rest.
int RunSiteSetup(int argc, char** argv);
