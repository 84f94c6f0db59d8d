/*
 * Prints formatted text from the card library into the console's line editor. The console's own
 * thread echoes directly; other threads post a heap string to the console loop, whose target
 * echoes it and frees it. SetDiagPrintConsole sets up the loop, the target and the console's
 * thread id that this choice depends on.
 */
#include "diagnostics/app/DiagPrintf.h"

#include "diagnostics/engine/cLineEditor.h"
#include "platform/os/Handles.h"
#include "platform/ui/cUiLoop.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>

namespace {

constexpr std::size_t kPrintBuffer = 1056;
constexpr u32 kPrintText = 1;

// Echoes a text posted from another thread (wParam: a std::string it takes over).
class cPrintTarget : public iUiTarget {
 public:
  void OnUiMessage(const UI_MESSAGE& message) override {
    // The target owns the posted string and frees it whatever the message id.
    std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(message.wParam));
    if (message.id == kPrintText && lineEditor != nullptr) lineEditor->EchoText(*text);
  }
  cLineEditor* lineEditor = nullptr;
};

cPrintTarget gTarget;
std::atomic<cUiLoop*> gLoop{nullptr};
std::atomic<u32> gConsoleThread{0};
std::atomic<void*> gDisplayFunction{nullptr};

}  // namespace

void SetDiagPrintConsole(cLineEditor* lineEditor, cUiLoop* loop) {
  // The old loop is detached first, so a print made during the swap finds no loop and is dropped.
  if (cUiLoop* old = gLoop.exchange(nullptr)) old->RemoveTarget(DIAG_PRINT_TARGET);
  gTarget.lineEditor = lineEditor;
  gConsoleThread = OsCurrentThreadId();
  // With no line editor or no loop, gLoop stays null and every later print returns 0.
  if (lineEditor != nullptr && loop != nullptr) {
    loop->AddTarget(DIAG_PRINT_TARGET, &gTarget);
    gLoop = loop;
  }
}

extern "C" int DIAGPRINTF_Printf(const char* format, ...) {
  char buffer[kPrintBuffer];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  // A length below 0 means formatting failed, and the buffer is not read in that case.
  if (length < 0 || buffer[0] == '\n') return 0;
  const std::string text = std::string(buffer) + "\r\n";
  cUiLoop* loop = gLoop.load();
  if (loop == nullptr) return 0;
  if (OsCurrentThreadId() == gConsoleThread.load()) {
    gTarget.lineEditor->EchoText(text);
  } else {
    auto* posted = new std::string(text);
    // When the post fails, nobody else owns the string, so it is freed here.
    if (!loop->Post(DIAG_PRINT_TARGET, kPrintText, reinterpret_cast<std::uintptr_t>(posted))) delete posted;
  }
  // Returns the length of what was kept, so a 2000-character result returns 1055.
  return static_cast<int>(std::string(buffer).size());
}

extern "C" void DIAGPRINTF_SetDisplayFunct(void* function) { gDisplayFunction = function; }
