#pragma once
// Terminal keys on a form: Tab and Down move the focus forward, Up back (on a list they
// move its selected row); Space or Enter click a button, check box or radio button; Left
// and Right step a pick list or a spin; characters and Backspace edit a field; Escape clicks
// FORM_CANCEL. Returns false when the key did nothing.
#include "platform/ui/TerminalKey.h"
#include "platform/ui/cForm.h"

bool HandleFormKey(cForm& form, TerminalKey key, unsigned char character);
