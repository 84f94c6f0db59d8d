/*
 * Builds the System Information page from two revision boxes and the messages box, showing all
 * three on activation and hiding them on deactivation. Digit keys pick a kept message to view.
 * Every text message signal is stored and viewed, whether or not the page is active.
 */
#include "remote/pages/cSystemInfoPage.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"

cSystemInfoPage::cSystemInfoPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex),
      mRemoteRevision(context.sender, OBJECT_REVISION_BOX_1, "Vexil2 REV",
                      [panel = context.panel] { return panel->FirmwareVersionText(); }),
      mMainframeRevision(context.sender, OBJECT_REVISION_BOX_2, "Orvex REV",
                         [panel = context.panel] { return panel->SystemVersionText(); }),
      mMessages(context.sender) {}

void cSystemInfoPage::Create() {
  mRemoteRevision.Create();
  mMainframeRevision.Create();
  mMessages.Create();
}

void cSystemInfoPage::Activate() {
  SelectTab();
  mRemoteRevision.Show(true);
  mMainframeRevision.Show(true);
  mMessages.Show(true);
}

void cSystemInfoPage::Deactivate() {
  mRemoteRevision.Show(false);
  mMainframeRevision.Show(false);
  mMessages.Show(false);
}

u32 cSystemInfoPage::DrawTab() {
  SetTabLabel("SYSTEM");
  return 0;
}

u32 cSystemInfoPage::ClearTab() {
  SetTabLabel("");
  return 0;
}

void cSystemInfoPage::Selected() { SetStatusText("System Information"); }

// Digit 1 shows the oldest message kept, digit 0 the tenth.
u32 cSystemInfoPage::OnKey(const LINK_RECEIVED_RECORD& record, u32, u32) {
  const u8 key = record.data[1];
  if (record.data[0] == REMOTE_KEY && record.data[2] == KEY_PRESSED && key >= KEY_DIGIT_0 &&
      key <= KEY_DIGIT_9) {
    // Digit 3 gives (3 + 10 - 1) % 10 = 2, the third-oldest message. The key is not consumed,
    // because 0 is returned either way.
    mMessages.ViewPosition((key - KEY_DIGIT_0 + SYSTEM_MESSAGES - 1) % SYSTEM_MESSAGES);
  }
  return 0;
}

void cSystemInfoPage::OnSignal(const cAsyncMsg& message) {
  if (message.Type() == ASYNC_TEXT_MESSAGE) {
    // true views the new message as soon as it is stored.
    mMessages.AddMessage(true, static_cast<const cAsyncTextMsg&>(message).text);
  }
}
