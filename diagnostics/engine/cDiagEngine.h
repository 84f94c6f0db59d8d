#pragma once
// The diagnostics console's engine on the user-interface loop: the command line, the
// command tree and the line editor, reached through the loop target DIAG_VIEW_TARGET
// (typed characters, the progress timer).
#include "diagnostics/engine/cCommandRoot.h"
#include "diagnostics/engine/cLineEditor.h"

class cDiagEngine : public iUiTarget {
 public:
  explicit cDiagEngine(cDiagConsole& console);
  ~cDiagEngine() override;
  cDiagEngine(const cDiagEngine&) = delete;
  cDiagEngine& operator=(const cDiagEngine&) = delete;

  void OnUiMessage(const UI_MESSAGE& message) override;
  void OnUiTimer(u32 timerId) override;

  cDiagConsole& Console() { return mConsole; }
  cCommandRoot& Root() { return mRoot; }
  cLineEditor& LineEditor() { return mLineEditor; }

 private:
  cDiagConsole& mConsole;
  cCommandLine mCommandLine;
  cCommandRoot mRoot;
  cLineEditor mLineEditor;
};
