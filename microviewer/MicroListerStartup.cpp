/*
 * Keeps the process-wide list of open sheets behind one mutex. Startup creates a sheet and
 * registers the card with the app. Only when the calling thread has both a UI loop and a desk does
 * it add a numbered window, whose close handler removes the sheet. Closing moves the entry out
 * under the lock and destroys it after the lock is released, window before sheet.
 */
#include "microviewer/MicroListerStartup.h"

#include "microviewer/CTerviSheetWindow.h"
#include "platform/ui/UiThreadContext.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace {
// A sheet and, when its caller runs a user-interface loop, its window (closed first).
struct OpenSheet {
  std::unique_ptr<CTerviSheet> sheet;
  std::unique_ptr<CTerviSheetWindow> window;
};

std::mutex gSheetsLock;
std::vector<OpenSheet>& Sheets() {
  static std::vector<OpenSheet> sheets;
  return sheets;
}
// The counter gives each window a unique target (MicroLister1, MicroLister2, and so on). It is
// only touched under gSheetsLock.
u32 gWindowsMade = 0;
}  // namespace

extern "C" int MICROLISTER_Startup(iFennocStandard* card) {
  // The sheet is created and the card registered before the lock is taken. Only the list and the
  // counter are guarded.
  OpenSheet open{std::make_unique<CTerviSheet>(TheMicroListerApp()), nullptr};
  TheMicroListerApp().Register(card);
  const UI_THREAD_CONTEXT context = UiThreadContext();
  std::lock_guard guard(gSheetsLock);
  if (context.loop != nullptr && context.desk != nullptr) {
    open.window = std::make_unique<CTerviSheetWindow>(*open.sheet, *context.loop, *context.desk,
                                                      "MicroLister" + std::to_string(++gWindowsMade));
    CTerviSheet* sheet = open.sheet.get();
    // The handler captures the raw sheet pointer rather than the entry, because the entry is moved
    // into the vector.
    open.window->onClosed = [sheet] { CloseMicroListerSheet(sheet); };
  }
  Sheets().push_back(std::move(open));
  return 0;
}

std::vector<CTerviSheet*> OpenMicroListerSheets() {
  std::lock_guard guard(gSheetsLock);
  std::vector<CTerviSheet*> open;
  for (const OpenSheet& sheet : Sheets()) open.push_back(sheet.sheet.get());
  return open;
}

void CloseMicroListerSheet(CTerviSheet* sheet) {
  OpenSheet closing;
  {
    std::lock_guard guard(gSheetsLock);
    auto& sheets = Sheets();
    const auto found = std::find_if(sheets.begin(), sheets.end(), [&](const OpenSheet& open) { return open.sheet.get() == sheet; });
    // An unknown or already closed sheet is ignored, so a second close does nothing.
    if (found == sheets.end()) return;
    // Moving the entry out under the lock lets its destruction run after the lock is released.
    closing = std::move(*found);
    sheets.erase(found);
  }
  closing.window.reset();  // off the desk and the loop before its sheet goes
}
