#pragma once
// A revision box of the System Information page: its caption, and at every showing the body
// "Rev:  %s" with the version text read afresh (the remote's firmware or the mainframe's).
#include "remote/widgets/cMultiLineText.h"

#include <functional>
#include <string>

class cRevisionBox : public cMultiLineText {
 public:
  cRevisionBox(cLinkSender* sender, u8 id, const char* caption, std::function<std::string()> version);

  void Create() override;
  void Show(bool shown) override;

 private:
  const char* mCaption;
  std::function<std::string()> mVersion;
};
