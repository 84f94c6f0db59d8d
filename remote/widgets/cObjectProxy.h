#pragma once
// The base of every proxy of an object on the remote's screen. The proxy is made for one
// object id; Create resets its caches to what a freshly created object shows and sends the
// create record with the layer and positions of the object catalogue (the object stays
// hidden until Show). Each type describes its commands as a table of part forms and sends
// them through mSend; object commands always wait for room on the first send queue.
#include "remote/ui/cRemoteElement.h"
#include "remote/widgets/DrawForms.h"
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cFixedRecord.h"
#include "remote/widgets/RemoteObjectCatalogue.h"

// How one part of an object command is laid out on the wire.
enum class PART_FORM : u8 {
  NONE,      // empty part
  U8,
  U16,
  U32,
  TEXT,      // the text and its terminating zero
  TIMER_ID,  // the object id and a zero byte
  RECORD,    // a fixed-width record (cFixedRecord), sent by mSendRecord
};

struct OBJECT_COMMAND_FORM {
  u16 command;
  PART_FORM part1;
  PART_FORM part2;
};

class cObjectProxy : public cRemoteElement {
 public:
  cObjectProxy(cLinkSender* sender, u8 type, u8 id, cRemotePage* owner = nullptr, u32 index = 0);

  // Resets the caches (ResetCaches) and creates the object.
  void Create() override;
  void Show(bool shown) override;
  ERRVAL Destroy();
  // The caches agree with a freshly created, empty object again.
  virtual void ResetCaches() {}

  u8 Type() const { return mType; }

 protected:
  // Sends the create record of the object from the catalogue; ERRVAL_NOT_FOUND (nothing sent)
  // for an id the catalogue does not hold for this type.
  ERRVAL mCreateObject();
  // Sends one command; a text part takes `text` (cut to fit one record), the other parts
  // their value.
  ERRVAL mSend(const OBJECT_COMMAND_FORM& form, u32 part1 = 0, u32 part2 = 0,
               const char* text = nullptr);
  // The focus command of the types that show focus: (u16 draw, u16 focused). Answers 0: the
  // focus is never refused.
  u32 mSendFocus(u16 command, u32 draw, u32 focused);
  // Sends a command whose second part is a fixed-width record.
  template <u16 N>
  ERRVAL mSendRecord(const OBJECT_COMMAND_FORM& form, u32 part1, const cFixedRecord<N>& record) {
    return mSendBytes(form, part1, record.Data(), N);
  }
  // Sends a text command only when the text (cut to the cache) differs from the one kept.
  template <u32 N>
  ERRVAL mSendText(cTextCache<N>& cache, const OBJECT_COMMAND_FORM& form, u32 part1,
                   const char* text) {
    const char* changed = cache.Changes(text);
    return changed == nullptr ? 0 : mSend(form, part1, 0, changed);
  }

 private:
  ERRVAL mSendBytes(const OBJECT_COMMAND_FORM& form, u32 part1, const u8* bytes, u16 size);

  u8 mType;
};
