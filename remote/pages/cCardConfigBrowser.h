#pragma once
// The configuration browser of a DSP-card page, with the page's captions.
#include "remote/widgets/cConfigBrowser.h"

class cCardConfigBrowser : public cConfigBrowser {
 public:
  using cConfigBrowser::cConfigBrowser;

  void Create() override {
    cConfigBrowser::Create();
    SetNumberCaption(0, "#");
    SetNameCaption(0, "CONFIGURATIONS");
  }
};
