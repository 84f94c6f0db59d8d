#pragma once
// The algorithms of one family: one algorithm in several channel layouts. The member
// whose id is the family id comes first; the others follow in rising id order.
#include "DRAV/Algorithm/cAlgorithmModule.h"
#include "foundation/CorvathList.h"
#include "platform/os/Types.h"

class cAlgorithmFamily : public cListHanger {
 public:
  explicit cAlgorithmFamily(u32 id) : mId(id) {}
  ~cAlgorithmFamily() override { mModules.ListDeleteList(); }

  u32 GetId() const { return mId; }
  // The family version its members carry (the first member's).
  u32 GetVersion() const;
  // Places the module among the members in family order.
  void Insert(cAlgorithmModule* module);
  cAlgorithmModule* FirstModule() const {
    return static_cast<cAlgorithmModule*>(mModules.ListFirst());
  }
  u32 GetModuleCount() const { return mModules.GetCount(); }
  cAlgorithmFamily* Next() const { return static_cast<cAlgorithmFamily*>(ListNext()); }

 private:
  u32 mId;
  cList mModules;
};
