#pragma once
// Input lines that drive a form without a screen (the headless mode and its tests):
//   type ID TEXT     sets a field's text (the rest of the line, may be empty)
//   click ID         presses a button, clicks a check box or radio button
//   choose ID INDEX  chooses an entry of a pick list or a row of a list
//   spin ID STEP     steps a spin (a hex field's value) by STEP
//   show             describes the form (DescribeForm) in the reply
#include "platform/ui/cForm.h"

#include <string>

// False when the line is no such input or the control refused it; reply gets a
// description of what went wrong, or the form for "show".
bool ApplyFormInput(cForm& form, const std::string& line, std::string* reply);

// The form as text lines: the title in brackets, then one line per control with its id
// ("-" after the id when disabled): fields "ID LABEL: TEXT", check boxes "ID [x] LABEL",
// radio buttons "ID (*) LABEL", pick lists "ID LABEL: <CHOICE>", buttons "ID <LABEL>",
// output boxes "ID LABEL:" and their text lines indented by two blanks, lists "ID LABEL:"
// and their rows ("> " before the selected one).
std::string DescribeForm(const cForm& form);
