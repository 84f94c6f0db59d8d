#pragma once
// The owner of a form hears what the user does with its controls.
#include "platform/os/Types.h"

class cForm;

class iFormListener {
 public:
  virtual ~iFormListener() = default;
  // A button was pressed, a box or radio button clicked, a pick list or list row chosen.
  virtual void OnFormCommand(cForm& form, u32 id) = 0;
  // The user changed the text of a field.
  virtual void OnFormEdit(cForm& form, u32 id) { (void)form; (void)id; }
};
