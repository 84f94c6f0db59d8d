/*
 * Writes each built-in help page under a folder, creating the folders a page name needs. It opens
 * pages with CreateNew, so a page that is already there is left as it is, and it counts only the
 * pages written in full.
 */
#include "diagnostics/app/DiagHelpPages.h"

#include "diagnostics/app/DiagHelpPageData.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

unsigned InstallDiagHelpPages(const std::string& folder) {
  unsigned written = 0;
  OsCreateFolder(folder);
  for (const DIAG_HELP_PAGE& page : kDiagHelpPages) {
    const std::string name = page.name;
    const std::size_t lastFolder = name.rfind('\\');
    // For the page "a\b.htm" this creates folder\a before the file is opened.
    if (lastFolder != std::string::npos) OsCreateFolder(folder + "\\" + name.substr(0, lastFolder));
    const std::string path = folder + "\\" + name;
    void* file = OsOpenFile(path, OsFileAccess::Write, OsFileShare::None, OsFileDisposition::CreateNew);
    if (file == nullptr) continue;  // there already (or the folder cannot be written)
    u32 done = 0;
    // A short write is not counted, but the partly written file stays.
    if (OsWriteFile(file, page.bytes, page.size, &done) && done == page.size) ++written;
    OsCloseHandle(file);
  }
  return written;
}
