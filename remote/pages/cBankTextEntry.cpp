/*
 * Edits the name or comment of the register bank that the panel is browsing, chosen by the kind's
 * comment flag, and shows that bank's stored text in a box next to the entry. mLoadedRow is the
 * row last read from the core and mEditedRow the row taken at the last Show; mSaved keeps the
 * typed text while the entry is hidden, so an edit comes back unchanged when the same row is shown
 * again. Save writes through the core and restores the stored text when the core refuses it.
 */
#include "remote/pages/cBankTextEntry.h"

#include "platform/enums/Errval.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/BankReading.h"
#include "remote/widgets/RegisterBanks.h"
#include "uisupport/cDRAVuserInterface.h"

#include <memory>
#include <string>

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;

}  // namespace

cBankTextEntry::cBankTextEntry(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner,
                               u32 index, const REGISTER_TEXT_KIND& kind)
    : cTextEntry(sender, kind.bankEntry, &panel, owner, index),
      mPanel(panel),
      mKind(kind),
      mBox(sender, kind.bankBox) {}

void cBankTextEntry::Create() {
  mBox.Create();
  mBox.SetCaption(DRAW_LATER, mKind.boxCaption);
  cTextEntry::Create();
  mShown = false;
  // -1 means no row has been read yet, so the first Show always reads from the core.
  mLoadedRow = mEditedRow = -1;
  mSaved.clear();
  SetCaption(DRAW_LATER, mKind.bankCaption);
  SetMaxLength(mKind.bankMax);
  SetActionRowAvailable(true, DRAW_LATER);
}

std::string cBankTextEntry::mReadBankText(u32 row) {
  auto data = std::make_unique<BankDataStructure>();
  ReadBank(mPanel, RegisterBankOfRow(row), data.get());
  char text[BANK_COMMENT_SIZE];
  // The kind's comment flag picks the field that is read into the buffer.
  if (mKind.comment) {
    CopyField(text, data->comment, sizeof data->comment);
  } else {
    CopyField(text, data->name, sizeof data->name);
  }
  return text;
}

void cBankTextEntry::Show(bool shown) {
  if (!shown) {
    // The typed text is kept only when the entry was actually shown.
    if (mShown) mSaved = Text();
    mShown = false;
  } else {
    mEditedRow = static_cast<s32>(mPanel.BrowsedRegisterRow());
    // Only a different bank row moves the cursor home and reloads the text and the box; the same
    // row reuses mSaved, so an edit in progress comes back.
    if (mEditedRow != mLoadedRow) {
      Home();
      mLoadedRow = mEditedRow;
      mSaved = mReadBankText(static_cast<u32>(mEditedRow));
      mBox.SetBody(DRAW, mSaved.c_str());
    }
    // The entry's text is set first, then the widget is told to draw it.
    SetText(mSaved.c_str(), DRAW_LATER);
    cTextEntryWidget::SetText(DRAW, Text());
    mShown = true;
  }
  cTextEntry::Show(shown);
  mBox.Show(shown);
}

void cBankTextEntry::Save() {
  if (mEditedRow < 0) return;
  const u32 bank = RegisterBankOfRow(static_cast<u32>(mEditedRow));
  const ERRVAL result = mKind.comment ? mPanel.Core().CommentBank(bank, Text(), REGISTER_CURRENT_SET)
                                      : mPanel.Core().NameBank(bank, Text(), REGISTER_CURRENT_SET);
  // 0 means stored. On failure the bank's stored text is shown again and the error appears under
  // the kind's status name followed by " Update".
  if (result == 0) return;
  // Not stored (a full or read-only drive): the entry shows the bank's text again.
  Restore();
  mPanel.ShowFailure((std::string(mKind.bankStatus) + " Update").c_str(), result, false);
}

void cBankTextEntry::Restore() {
  if (mEditedRow < 0) return;
  mSaved = mReadBankText(static_cast<u32>(mEditedRow));
  SetText(mSaved.c_str(), DRAW_LATER);
  cTextEntryWidget::SetText(DRAW, Text());
  Home();
}

u32 cBankTextEntry::OnSignal(const cAsyncMsg& message) {
  if (message.Type() != ASYNC_BANK_CHANGE || !mShown || mEditedRow < 0) return 0;
  // Only the box is updated from the core, so text being typed in the entry is kept.
  mBox.SetBody(DRAW, mReadBankText(static_cast<u32>(mEditedRow)).c_str());
  mPanel.SetStatusText(mKind.bankUpdated);
  Home();
  return 1;
}

u32 cBankTextEntry::OnJoystick(const LINK_RECEIVED_RECORD& record) {
  if (!mShown) return 0;
  PickWithJoystick(record);
  return 1;
}
