#pragma once
// A form (a dialog) as a model: its title and controls with their values, what the user
// does to them (Type, Click, Choose) and what the program reads and sets. The model runs
// without a screen, so tests drive it; a front end draws it and turns keys into the same
// user actions. The values stay when the form's window closes.
#include "platform/ui/FormControl.h"
#include "platform/ui/iFormListener.h"

#include <functional>
#include <string>
#include <vector>

class cForm {
 public:
  explicit cForm(std::string title, iFormListener* listener = nullptr);

  const std::string& Title() const { return mTitle; }
  void SetTitle(std::string title) { mTitle = std::move(title); }
  void SetListener(iFormListener* listener) { mListener = listener; }

  // Building, in the order the controls are shown.
  void AddText(u32 id, std::string label, std::string text = "", u32 maxLength = 0);
  void AddHex(u32 id, std::string label, std::string text);
  // A hex field with a spin control that steps its value within minimum to maximum.
  void AddHexSpin(u32 id, std::string label, std::string text, s32 minimum, s32 maximum);
  void AddDecimal(u32 id, std::string label, s32 value, s32 minimum, s32 maximum);
  void AddCheck(u32 id, std::string label, bool checked = false);
  void AddRadio(u32 id, std::string label, u32 group, bool checked = false);
  void AddPick(u32 id, std::string label, std::vector<std::string> choices, s32 selection = -1);
  void AddButton(u32 id, std::string label);
  void AddOutput(u32 id, std::string label, std::string text = "");
  void AddList(u32 id, std::string label);

  // What the user does; false (and nothing happens) for a missing or disabled control or a
  // control of another kind.
  bool Type(u32 id, const std::string& text);  // fields: the new text, cut to the limit
  bool Click(u32 id);                          // buttons, check boxes, radio buttons
  bool Choose(u32 id, s32 index);              // pick lists and lists
  bool Spin(u32 id, s32 step);                 // a spin: the value stepped, in upper-case hex

  // What the program reads and sets (no notification).
  const std::vector<FORM_CONTROL>& Controls() const { return mControls; }
  const FORM_CONTROL* Control(u32 id) const;
  std::string Text(u32 id) const;
  void SetText(u32 id, const std::string& text);
  // Appends to an output box (a tool's captured text).
  void AppendText(u32 id, const std::string& text);
  bool Checked(u32 id) const;
  void SetChecked(u32 id, bool checked);
  s32 Selection(u32 id) const;
  void SetSelection(u32 id, s32 index);
  void SetRows(u32 id, std::vector<FORM_ROW> rows);
  bool Enabled(u32 id) const;
  void Enable(u32 id, bool enabled);

  // A decimal field's value within its range. Otherwise the range message is shown, the
  // focus goes to the field and the result is false.
  bool ReadDecimal(u32 id, s32* value);
  // A hexadecimal field: its leading hex digits (none: 0), kept to 32 bits.
  u32 ReadHex(u32 id) const;
  // "Enter a number from MIN to MAX."
  static std::string RangeMessage(s32 minimum, s32 maximum);

  // Where messages of the form go (the desk's message box); the last one is kept.
  void SetMessageSink(std::function<void(const std::string&)> sink) { mMessageSink = std::move(sink); }
  void ShowMessage(const std::string& text);
  const std::string& LastMessage() const { return mLastMessage; }

  // The control that has the keyboard (an index into Controls()).
  std::size_t FocusIndex() const { return mFocus; }
  void SetFocusIndex(std::size_t index);
  void Focus(u32 id);
  u32 FocusedId() const;

 private:
  FORM_CONTROL* Find(u32 id);
  FORM_CONTROL& Add(u32 id, FormControlKind kind, std::string label);

  std::string mTitle;
  iFormListener* mListener;
  std::vector<FORM_CONTROL> mControls;
  std::size_t mFocus = 0;
  std::function<void(const std::string&)> mMessageSink;
  std::string mLastMessage;
};
