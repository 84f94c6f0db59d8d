#pragma once
// The check that the install never removes or writes what it copies from, nor the running
// system, by another road: a folder the batch files remove and fill again (SiteBatchTargets)
// is compared, as a place on disk after every link, with each source (SiteBatchSources) and
// each folder of the running system.
#include "installer/SiteBatchFiles.h"

#include <string>
#include <vector>

// One line for each target that is, holds or lies inside a source or a folder of the
// running system ("E:\Orvex is the same folder as D:\Orvex"); none when they are apart.
std::vector<std::string> SiteOverlapProblems(const INSTALL_PLACES& places);
