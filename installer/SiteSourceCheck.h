#pragma once
// The check of what the install takes from the disc and the running system (SITE_SOURCE,
// installer/SiteBatchFiles.h) before anything is changed.
#include "installer/SiteBatchFiles.h"

#include <string>

// What keeps one source from being copied whole, as the user is told it: "Can't find PATH",
// "PATH is empty" (a file of no bytes, or a folder tree without a file where files are
// needed) or "Can't read PATH: REASON" (a folder below it that cannot be listed, a file
// that cannot be opened for reading, a link that leads nowhere) or "Can't copy PATH: REASON"
// (a link that loops back to a folder above it, a name too long for the copy to write): the
// source is walked with the copy's own walk into its target. What the new system reads
// or starts is told when it would not serve: "PATH cannot be run: no execute permission for
// its owner" (a program whose copy the login that installs it could not run), "PATH is
// shorter than a firmware image header (64 bytes)", "PATH holds no algorithm module".
// Empty when there is none.
// The running system's user data that is not there is none: no problem.
std::string SiteSourceProblem(const SITE_SOURCE& source);

// True when source is the running system's user data and nothing is at its path: the
// install carries nothing from it and goes on.
bool SiteUserDataMissing(const SITE_SOURCE& source);
