/*
 * Keeps an algorithm family's modules in order, with the member carrying the family id first, and
 * reads the family version from that first member.
 */
#include "DRAV/Algorithm/cAlgorithmFamily.h"

u32 cAlgorithmFamily::GetVersion() const {
  const cAlgorithmModule* first = FirstModule();
  return first != nullptr ? first->GetDescription()->familyVersion : 0;
}

void cAlgorithmFamily::Insert(cAlgorithmModule* module) {
  const u32 id = module->GetDescription()->id;
  if (id == mId) {
    mModules.ListInsertFirst(module);
    return;
  }
  for (cAlgorithmModule* member = FirstModule(); member != nullptr; member = member->Next()) {
    const u32 memberId = member->GetDescription()->id;
    // Members carrying the family id are passed over, and a member with an equal id keeps its
    // place ahead of the newcomer.
    if (memberId != mId && memberId > id) {
      mModules.ListInsertBefore(module, member);
      return;
    }
  }
  mModules.ListInsertLast(module);
}
