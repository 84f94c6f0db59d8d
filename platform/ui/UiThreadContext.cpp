/*
 * Keeps one loop-and-desk pair per thread; every thread starts with both null.
 */
#include "platform/ui/UiThreadContext.h"

namespace {

thread_local UI_THREAD_CONTEXT gContext{nullptr, nullptr};

}  // namespace

void SetUiThreadContext(cUiLoop* loop, cFormDesk* desk) { gContext = UI_THREAD_CONTEXT{loop, desk}; }

UI_THREAD_CONTEXT UiThreadContext() { return gContext; }
