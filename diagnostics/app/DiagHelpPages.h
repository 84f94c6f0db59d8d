#pragma once
// The help pages shipped with the console (built in from diagnostics/help). The program
// writes each page that is missing into the help folder at start-up, so a new system drive
// has them; pages already there (a site's own) stay as they are.
#include <string>

// Writes the missing pages into folder (a drive path); the number of pages written.
unsigned InstallDiagHelpPages(const std::string& folder);
