#pragma once
// The viewer library's one export, and the sheets it has opened in this process.
#include <memory>
#include <vector>

#include "microviewer/CTerviSheet.h"

// Opens another viewer sheet on the given card interface and registers the calling process
// (the first interface a process registers serves all of its sheets). Returns 0 at once.
extern "C" int MICROLISTER_Startup(iFennocStandard* card);

// The sheets open in this process, oldest first, for the user-interface loop that shows them;
// closing a sheet takes it out.
std::vector<CTerviSheet*> OpenMicroListerSheets();
void CloseMicroListerSheet(CTerviSheet* sheet);
