/*
 * Keeps a page's focus and moves it between linked elements on the arrow keys, and writes the
 * page's tab through the fixed-screen sender at the page's own column. Each arrow method packs
 * three member pointers and a direction into an ARROW and hands it to mArrow, so one routine
 * serves all four directions. After SetInitialFocus, MoveFocus is the one place where mFocused
 * changes.
 */
#include "remote/ui/cRemotePage.h"

#include "remote/ui/RemoteKeys.h"
#include "remote/ui/iScreenHost.h"

namespace {

// The soft-key row that holds the page tabs; SetTabLabel writes at this row, with the page index
// as the column.
constexpr u8 TAB_ROW = 1;

}  // namespace

// One arrow key: the element's own handler, the neighbour it leads to, the neighbour's link
// back and the direction the focus moves in.
struct cRemotePage::ARROW {
  u32 (cRemoteElement::*handler)();
  cRemoteElement* (cRemoteElement::*neighbour)() const;
  // Called on the neighbour with the element the focus leaves, so the reverse arrow from the
  // neighbour leads back there.
  void (cRemoteElement::*backLink)(cRemoteElement*);
  u32 direction;
};

cRemotePage::cRemotePage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : mContext(context), mPageIndex(pageIndex), mFixedScreen(context.sender) {}

void cRemotePage::SetTabLabel(const char* text) {
  mFixedScreen.SoftKeyLabel(TAB_ROW, mPageIndex, text);
}

void cRemotePage::SelectTab() { mFixedScreen.SelectTab(mPageIndex); }

u32 cRemotePage::MoveFocus(cRemoteElement* element, u32 direction) {
  if (element == mFocused) return 0;
  if (element == nullptr) return 1;
  // The new element is asked first; a non-zero answer is a refusal, and then nothing changes on
  // either element.
  if (element->SetFocus(1, 1, direction) != 0) return 0;
  if (mFocused != nullptr) mFocused->SetFocus(1, 0, direction);
  mFocused = element;
  return 1;
}

void cRemotePage::SetInitialFocus(cRemoteElement* element) {
  // Unlike MoveFocus, the element that had the focus before is not told that it lost it.
  mFocused = element;
  if (element != nullptr) element->SetFocus(1, 1, FOCUS_INITIAL);
}

u32 cRemotePage::mArrow(const ARROW& arrow) {
  cRemoteElement* focused = mFocused;
  // A non-zero answer from the element's own arrow handler means it used the key itself, so the
  // focus stays where it is.
  if (focused == nullptr || (focused->*arrow.handler)() != 0) return 0;
  cRemoteElement* neighbour = (focused->*arrow.neighbour)();
  if (neighbour == nullptr) return 0;
  (neighbour->*arrow.backLink)(focused);
  return MoveFocus(neighbour, arrow.direction);
}

u32 cRemotePage::ArrowLeft() {
  return mArrow({&cRemoteElement::OnArrowLeft, &cRemoteElement::Left, &cRemoteElement::SetRight,
                 FOCUS_LEFT});
}

u32 cRemotePage::ArrowRight() {
  return mArrow({&cRemoteElement::OnArrowRight, &cRemoteElement::Right, &cRemoteElement::SetLeft,
                 FOCUS_RIGHT});
}

u32 cRemotePage::ArrowUp() {
  return mArrow(
      {&cRemoteElement::OnArrowUp, &cRemoteElement::Up, &cRemoteElement::SetDown, FOCUS_UP});
}

u32 cRemotePage::ArrowDown() {
  return mArrow({&cRemoteElement::OnArrowDown, &cRemoteElement::Down, &cRemoteElement::SetUp,
                 FOCUS_DOWN});
}

// The arrow handler's answer is dropped: true only says the key was an arrow, whether or not the
// focus moved.
bool cRemotePage::ArrowKey(u8 key) {
  switch (key) {
    case KEY_UP: ArrowUp(); return true;
    case KEY_LEFT: ArrowLeft(); return true;
    case KEY_RIGHT: ArrowRight(); return true;
    case KEY_DOWN: ArrowDown(); return true;
    default: return false;
  }
}

void cRemotePage::SetStatusText(const char* text) {
  if (mContext.host != nullptr) mContext.host->SetStatusText(text);
}
