/*
 * Any button other than 0 counts as 1; the image is reselected immediately.
 */
#include "microviewer/CTervConfig.h"

void CTervConfig::Click(Group group, u32 button) {
  mChecked[group] = button == 0 ? 0 : 1;
  mImage.SelectChip(mChecked[kCard], mChecked[kZ80], mChecked[kChip]);
}
