#pragma once
// The print function the DSP-card library writes into the console with.
#include <string>

class cLineEditor;
class cUiLoop;

extern "C" {
// Formats at most 1055 characters; a text that begins with a line feed is dropped (0).
// Otherwise the text and "\r\n" are echoed to every console. A call from another thread
// than the console's is posted to it and appears when its loop pumps.
int DIAGPRINTF_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Stores a display function, which nothing calls.
void DIAGPRINTF_SetDisplayFunct(void* function);
}

// The console DIAGPRINTF_Printf writes to, and its loop; called on the console's thread.
// Null detaches.
void SetDiagPrintConsole(cLineEditor* lineEditor, cUiLoop* loop);
// The loop target that echoes texts posted from other threads.
inline constexpr const char* DIAG_PRINT_TARGET = "DiagPrint";
