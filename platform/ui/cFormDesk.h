#pragma once
// The windows of a program's forms on its user-interface loop: modeless forms open and
// close, a modal form runs the loop until it ends, the top window has the keyboard, and
// message boxes become lines outside the consoles. Headless, forms are driven by input
// lines (see FormInput.h) that any thread posts and the loop applies in order.
#include "platform/ui/cForm.h"
#include "platform/ui/cUiLoop.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

inline constexpr const char* FORM_DESK_TARGET = "FormDesk";

class cFormDesk : public iUiTarget {
 public:
  explicit cFormDesk(cUiLoop& loop);
  ~cFormDesk() override;
  cFormDesk(const cFormDesk&) = delete;
  cFormDesk& operator=(const cFormDesk&) = delete;

  // Shows a modeless form on top; false when its window is open already.
  bool Open(cForm& form);
  // Closes a form's window (modeless or modal); its values stay.
  void Close(cForm& form);
  bool IsOpen(const cForm& form) const;
  // Shows the form and runs the loop until EndModal, or until the program ends
  // (FORM_CANCEL). Returns the end code.
  u32 RunModal(cForm& form);
  void EndModal(cForm& form, u32 code);
  // The window with the keyboard, or null.
  cForm* Active() const;
  const std::vector<cForm*>& Windows() const { return mWindows; }

  // A message box: one line "TITLE: TEXT" to the message sink.
  void MessageBox(const std::string& text, const std::string& title = "");
  void SetMessageSink(std::function<void(const std::string&)> sink) { mMessageSink = std::move(sink); }
  const std::vector<std::string>& Messages() const { return mMessages; }

  // Any thread: queues an input line; the loop applies it to the active form, or hands it
  // to onInputLine first (a program's own verbs, such as its menu), which answers true
  // when it took the line. Replies (and "show") go to the reply sink.
  void PostInput(std::string line);
  // Loop thread: applies an input line at once.
  void Input(const std::string& line);
  std::function<bool(const std::string&)> onInputLine;
  void SetReplySink(std::function<void(const std::string&)> sink) { mReplySink = std::move(sink); }
  // Called after every change of the windows, for a front end to redraw.
  std::function<void()> onChange;

  void OnUiMessage(const UI_MESSAGE& message) override;

 private:
  struct Modal {
    cForm* form;
    bool ended;
    u32 code;
  };
  void Changed();

  cUiLoop& mLoop;
  std::vector<cForm*> mWindows;
  std::vector<Modal> mModals;
  std::function<void(const std::string&)> mMessageSink;
  std::function<void(const std::string&)> mReplySink;
  std::vector<std::string> mMessages;
  std::mutex mInputLock;
  std::deque<std::string> mInput;
};
