/*
 * Keeps open forms as a stack of pointers with the last one active. Modal forms run as nested
 * waits on the loop, and input lines posted from any thread are applied on the loop thread.
 * Opening, closing and applying a line all call onChange.
 */
#include "platform/ui/cFormDesk.h"

#include "platform/os/Handles.h"
#include "platform/ui/FormInput.h"

#include <algorithm>

namespace {

constexpr u32 kInputLine = 1;

}  // namespace

cFormDesk::cFormDesk(cUiLoop& loop) : mLoop(loop) { mLoop.AddTarget(FORM_DESK_TARGET, this); }

cFormDesk::~cFormDesk() { mLoop.RemoveTarget(FORM_DESK_TARGET); }

bool cFormDesk::Open(cForm& form) {
  if (IsOpen(form)) return false;
  // Each opened form's messages become desk message boxes titled with the form's title.
  form.SetMessageSink([this, &form](const std::string& text) { MessageBox(text, form.Title()); });
  mWindows.push_back(&form);
  Changed();
  return true;
}

void cFormDesk::Close(cForm& form) {
  const auto found = std::find(mWindows.begin(), mWindows.end(), &form);
  if (found == mWindows.end()) return;
  mWindows.erase(found);
  Changed();
}

bool cFormDesk::IsOpen(const cForm& form) const {
  return std::find(mWindows.begin(), mWindows.end(), &form) != mWindows.end();
}

u32 cFormDesk::RunModal(cForm& form) {
  if (!Open(form)) return FORM_CANCEL;
  mModals.push_back({&form, false, FORM_CANCEL});
  // Entries are found by depth, not pointer; a nested RunModal pushes above and erases its own
  // entry before this one resumes.
  const std::size_t depth = mModals.size();
  while (!mModals[depth - 1].ended && !mLoop.QuitRequested()) mLoop.WaitMessage(OS_INFINITE);
  const u32 code = mModals[depth - 1].ended ? mModals[depth - 1].code : FORM_CANCEL;
  mModals.erase(mModals.begin() + static_cast<std::ptrdiff_t>(depth - 1));
  Close(form);
  return code;
}

void cFormDesk::EndModal(cForm& form, u32 code) {
  // Ending a form that is not running modally does nothing.
  for (Modal& modal : mModals) {
    if (modal.form == &form) {
      modal.ended = true;
      modal.code = code;
    }
  }
}

cForm* cFormDesk::Active() const { return mWindows.empty() ? nullptr : mWindows.back(); }

void cFormDesk::MessageBox(const std::string& text, const std::string& title) {
  const std::string line = title.empty() ? text : title + ": " + text;
  mMessages.push_back(line);
  if (mMessageSink) mMessageSink(line);
}

void cFormDesk::PostInput(std::string line) {
  {
    // The lock guards only the queue; each line gets one post and is applied later on the loop
    // thread.
    std::lock_guard<std::mutex> hold(mInputLock);
    mInput.push_back(std::move(line));
  }
  mLoop.Post(FORM_DESK_TARGET, kInputLine);
}

void cFormDesk::OnUiMessage(const UI_MESSAGE& message) {
  if (message.id != kInputLine) return;
  std::string line;
  {
    std::lock_guard<std::mutex> hold(mInputLock);
    if (mInput.empty()) return;
    line = std::move(mInput.front());
    mInput.pop_front();
  }
  Input(line);
}

void cFormDesk::Input(const std::string& line) {
  // The program's own handler sees the line first and may consume it.
  if (onInputLine && onInputLine(line)) return;
  cForm* form = Active();
  std::string reply;
  if (form == nullptr) {
    reply = "no form is open";
  } else if (!ApplyFormInput(*form, line, &reply)) {
    // A failed line that gives no reply of its own reports "not done: LINE".
    if (reply.empty()) reply = "not done: " + line;
  }
  if (!reply.empty() && mReplySink) mReplySink(reply);
  Changed();
}

void cFormDesk::Changed() {
  if (onChange) onChange();
}
