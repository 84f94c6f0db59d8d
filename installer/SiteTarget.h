#pragma once
// Which drive the installer may install: only D or E, never the running system's drive,
// and nothing while the system drive is unknown. A wrong target would remove the running
// system's or the boot drive's folders.
#include <string>

// requested: the program's argument, else the development system's announced place,
// else "D:". systemDrive: the expanded "%SystemDrive%", empty when it could not be read.
// The target letter (upper case), or 0 when the target is refused.
char ChooseInstallTarget(const std::string& requested, const std::string& systemDrive);

// Why a target is refused, in short lines as the boot console shows them on the remote:
// the drive the running system is on and the targets that leaves. systemDrive as above.
std::string InstallTargetRefusal(const std::string& systemDrive);

// The source: the first CD-ROM drive from A to Z, else Z.
char FindInstallSource();
