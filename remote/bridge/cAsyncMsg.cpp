/*
 * Copies the poster's text into the message, keeping at most ASYNC_TEXT_MAX characters.
 */
#include "remote/bridge/cAsyncMsg.h"

#include <cstring>

cAsyncTextMsg::cAsyncTextMsg(cRemoteBridge* owner, const char* source)
    : cAsyncMsg(ASYNC_TEXT_MESSAGE, owner) {
  // A null source leaves the message with an empty text.
  text[0] = '\0';
  if (source != nullptr) {
    std::strncpy(text, source, ASYNC_TEXT_MAX);
    // strncpy writes no terminating zero when the source fills all ASYNC_TEXT_MAX characters, so
    // one is set here.
    text[ASYNC_TEXT_MAX] = '\0';
  }
}
