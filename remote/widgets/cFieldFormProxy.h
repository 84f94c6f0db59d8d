#pragma once
// The base of the forms whose proxies move their own highlighted field with the arrow keys
// (automation setup and drop-in times): the highlighted field is cached (none, 255, at the
// start), each arrow moves it by the form's map and sends it with draw 1, and every arrow lets
// the page go on (answers 0). With no field highlighted the arrows do nothing.
#include "remote/widgets/FieldArrowMap.h"
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cObjectProxy.h"

class cFieldFormProxy : public cObjectProxy {
 public:
  // What an arrow does to a field number beyond the map (other than none).
  enum class BEYOND_MAP { STAYS, BECOMES_NONE };

  void ResetCaches() override;
  ERRVAL SetField(u32 draw, u16 field);
  u16 Field() const { return mFieldShown; }

  u32 OnArrowLeft() override { return mMove(FORM_ARROW_LEFT); }
  u32 OnArrowRight() override { return mMove(FORM_ARROW_RIGHT); }
  u32 OnArrowUp() override { return mMove(FORM_ARROW_UP); }
  u32 OnArrowDown() override { return mMove(FORM_ARROW_DOWN); }

 protected:
  cFieldFormProxy(cLinkSender* sender, u8 type, u8 id, cRemotePage* owner, u32 index,
                  const FIELD_ARROW_MAP& moves, u16 fieldCommand, BEYOND_MAP beyond);
  // Called after a changed field was sent, with the same draw flag.
  virtual ERRVAL mFieldChanged(u32 /*draw*/, u16 /*field*/) { return 0; }

 private:
  u32 mMove(FORM_ARROW arrow);

  const FIELD_ARROW_MAP& mMoves;
  OBJECT_COMMAND_FORM mFieldForm;
  BEYOND_MAP mBeyond;
  cValueCache<u16> mField{FORM_NO_FIELD};
  u16 mFieldShown = FORM_NO_FIELD;
};
