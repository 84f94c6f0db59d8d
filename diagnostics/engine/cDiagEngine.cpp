/*
 * Serves as the loop's DIAG_VIEW_TARGET while it is alive: typed characters go to the line editor,
 * and progress-timer ticks go to the root.
 */
#include "diagnostics/engine/cDiagEngine.h"

// Members are built in declaration order, so mCommandLine exists before mRoot takes its address.
cDiagEngine::cDiagEngine(cDiagConsole& console)
    : mConsole(console), mRoot(console, &mCommandLine), mLineEditor(console, mRoot) {
  mConsole.Loop().AddTarget(DIAG_VIEW_TARGET, this);
}

cDiagEngine::~cDiagEngine() { mConsole.Loop().RemoveTarget(DIAG_VIEW_TARGET); }

void cDiagEngine::OnUiMessage(const UI_MESSAGE& message) {
  if (message.id == DIAG_VIEW_CHAR) mLineEditor.OnChar(static_cast<char>(message.wParam));
}

void cDiagEngine::OnUiTimer(u32 timerId) {
  if (timerId == DIAG_PROGRESS_TIMER) mRoot.m_ProgressDot();
}
