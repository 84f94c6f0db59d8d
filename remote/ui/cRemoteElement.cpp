/*
 * Passes an event with the element's index to its page; 0 without a page.
 */
#include "remote/ui/cRemoteElement.h"

#include "remote/ui/cRemotePage.h"

u32 cRemoteElement::mReport(u32 event, u32 value, u32 extra) {
  return mOwner == nullptr ? 0 : mOwner->OnElementEvent(mIndex, event, value, extra);
}
