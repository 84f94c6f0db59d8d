#pragma once
// The user-interface loop and forms' desk that run on the calling thread, for a library
// that opens its windows on its caller's loop (as a windowed library did on the caller's
// message loop). The program that runs the loop sets them on its thread.
#include "platform/ui/cFormDesk.h"
#include "platform/ui/cUiLoop.h"

struct UI_THREAD_CONTEXT {
  cUiLoop* loop;
  cFormDesk* desk;
};

// Null pointers take the thread's context away.
void SetUiThreadContext(cUiLoop* loop, cFormDesk* desk);
// Both null when the thread runs no loop.
UI_THREAD_CONTEXT UiThreadContext();
