/*
 * Sets the box's caption once at creation and, each time the box is shown, rebuilds the body from
 * the version callback; hiding leaves the body as it was.
 */
#include "remote/pages/cRevisionBox.h"

namespace {

constexpr u32 DRAW_LATER = 0;

}  // namespace

cRevisionBox::cRevisionBox(cLinkSender* sender, u8 id, const char* caption,
                           std::function<std::string()> version)
    : cMultiLineText(sender, id), mCaption(caption), mVersion(std::move(version)) {}

void cRevisionBox::Create() {
  cMultiLineText::Create();
  SetCaption(DRAW_LATER, mCaption);
}

void cRevisionBox::Show(bool shown) {
  if (shown) SetBody(DRAW_LATER, ("Rev:  " + mVersion()).c_str());
  cMultiLineText::Show(shown);
}
