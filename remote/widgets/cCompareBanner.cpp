/*
 * A text box fixed to the compare banner's style and text. It forwards compare switching to the
 * panel model and shows or hides itself from asynchronous program-change and machine-change
 * signals.
 */
#include "remote/widgets/cCompareBanner.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/cPanelModel.h"

namespace {

constexpr u16 BANNER_STYLE = 5;

}  // namespace

void cCompareBanner::Create() {
  cTextBox::Create();
  // Style 5 and the fixed text are set on part 0 right after the base object is created.
  SetStyle(0, BANNER_STYLE);
  SetText(0, COMPARE_BANNER_TEXT);
}

// The banner itself sends nothing here; the panel model carries out the switch.
ERRVAL cCompareBanner::SetCompare(bool on) { return mPanel.SetCompare(on); }

u32 cCompareBanner::OnSignal(const cAsyncMsg& message) {
  if (message.Type() == ASYNC_PROGRAM_CHANGE) {
    // The downcast relies on the type tag just checked.
    const auto& change = static_cast<const cAsyncProgramChangeMsg&>(message);
    // Program changes for other unit and partition pairs leave the banner as it is.
    if (mPanel.IsCurrentMachine(change.unit, change.partition)) {
      Show(change.mode == PROGRAM_CHANGE_COMPARE_ON);
    }
  } else if (message.Type() == ASYNC_MACHINE_CHANGE) {
    // After a machine change the banner follows the stored compare mode of the new current
    // partition.
    Show(mPanel.CurrentPartitionCompareMode());
  }
  return 0;
}
