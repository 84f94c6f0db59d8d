#pragma once
// What tells the NAME page from its twin, the INFO page: objects, captions, lengths, texts and
// the few behaviours in which they differ.
#include "platform/os/Types.h"

struct REGISTER_TEXT_KIND {
  const char* tab;
  u8 registerEntry, registerBox, bankEntry, bankBox;
  const char* registerCaption;
  const char* bankCaption;
  const char* boxCaption;
  u32 registerMax, bankMax;
  bool comment;  // the page edits comments (INFO), not names
  const char* registerStatus;
  const char* bankStatus;
  const char* optionsEnabled;
  const char* optionsDisabled;
  const char* restoreItem;
  const char* saveItem;
  const char* bankUpdated;
  bool restoreWhenStoreEnds;
  bool closePopupOnLeave;
  u32 moreLabelDraw;
};

extern const REGISTER_TEXT_KIND NAME_PAGE_KIND;
extern const REGISTER_TEXT_KIND INFO_PAGE_KIND;
