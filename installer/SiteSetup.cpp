// SiteSetup: installs the mainframe software from the install disc onto the system
// partition that is not running.
#include "installer/SiteInstaller.h"

int main(int argc, char** argv) { return RunSiteSetup(argc, argv); }
