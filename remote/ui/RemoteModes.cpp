/*
 * Holds the remote's modes, each with its own LED, status text and pages built by MakeModePages.
 * cModeBase does the shared work: Create builds the VPage and every page and makes page 0 current;
 * Enter lights the LED, draws the tabs and activates the current page; Exit undoes this. Keys,
 * faders and ticks go to the VPage first when the mode has one, then to the current page. The
 * program, edit, control, machine and register modes differ in LED, text and kind, and some
 * override the order of Exit steps, how a soft key picks a page, or how the Store key is handled.
 */
#include "remote/ui/RemoteModes.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "remote/ui/cVPage.h"

namespace {

// LED numbers, one for each mode, lit while that mode is entered.
enum MODE_LED : u16 {
  LED_PROGRAM_MODE = 5,
  LED_EDIT_MODE = 7,
  LED_MACHINE_MODE = 8,
  LED_REGISTER_MODE = 9,
  LED_CONTROL_MODE = 11,
};

bool IsVPageMode(const cRemoteMode* mode) {
  return mode != nullptr && mode->Kind() == MODE_KIND_VPAGE;
}

// In a key record, data[1] is the key code and data[2] its state (KEY_PRESSED or KEY_RELEASED).
bool Pressed(const LINK_RECEIVED_RECORD& record) { return record.data[2] == KEY_PRESSED; }
bool Released(const LINK_RECEIVED_RECORD& record, u8 key) {
  return record.data[1] == key && record.data[2] == KEY_RELEASED;
}

}  // namespace

cModeBase::cModeBase(const REMOTE_UI_CONTEXT& context, REMOTE_MODE_ID id, REMOTE_MODE_KIND kind,
                     u16 led, const char* statusText)
    : cRemoteMode(context, kind), mId(id), mLed(led), mStatusText(statusText) {
  for (auto& page : MakeModePages(id, context)) mAddPage(std::move(page));
}

void cModeBase::mVPageKey(const LINK_RECEIVED_RECORD& record) {
  if (mHasVPage()) mContext.vpage->Key(record);
}

// Tells the VPage whether the next mode also has one, so it can end differently when moving from
// one VPage mode to another.
void cModeBase::mVPageExit(cRemoteMode* next) {
  if (mHasVPage()) mContext.vpage->Exit(IsVPageMode(next));
}

void cModeBase::Create() {
  if (mHasVPage()) mContext.vpage->Create();
  for (u32 i = 0; i < PageCount(); ++i) Page(i)->Create();
  // Page 0 is current from creation on, which Enter and OnKey rely on to reach a page.
  mCurrent = Page(0);
}

void cModeBase::Enter(cRemoteMode* previous) {
  SetLed(mLed, LED_ON);
  SetStatusText(mStatusText);
  for (u32 i = 0; i < PageCount(); ++i) Page(i)->DrawTab();
  if (mHasVPage()) mContext.vpage->Enter(IsVPageMode(previous));
  if (mCurrent != nullptr) mCurrent->Activate();
}

void cModeBase::Exit(cRemoteMode* next) {
  SetLed(mLed, LED_OFF);
  if (mId == MODE_PROGRAM || mId == MODE_REGISTER) SetLed(LED_BANK_BROWSER, LED_OFF);
  mVPageExit(next);
  for (u32 i = 0; i < PageCount(); ++i) Page(i)->ClearTab();
  if (mCurrent != nullptr) mCurrent->Deactivate();
}

// Every key reaches the VPage first; a soft key may then switch the page, and the page that is
// current afterwards gets the key.
u32 cModeBase::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled) {
  mVPageKey(record);
  mSelectPageBySoftKey(record, PageCount());
  return mCurrent == nullptr ? 0 : mCurrent->OnKey(record, handled, 0);
}

u32 cModeBase::OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled) {
  return mCurrent == nullptr ? 0 : mCurrent->OnKeyboardKey(record, handled, 0);
}

u32 cModeBase::OnFader(const LINK_RECEIVED_RECORD& record) {
  // With a VPage, faders go only to it: a VPage result of 0 is reported as handled (1).
  if (mHasVPage()) return mContext.vpage->Fader(record) == 0 ? 1 : 0;
  return mCurrent == nullptr ? 0 : mCurrent->OnFader(record);
}

void cModeBase::OnSignal(const cAsyncMsg& message) {
  for (u32 i = 0; i < PageCount(); ++i) Page(i)->OnSignal(message);
}

// A tick goes to the VPage or to the current page, never to both.
void cModeBase::OnTick() {
  if (mHasVPage()) {
    mContext.vpage->Tick();
  } else if (mCurrent != nullptr) {
    mCurrent->OnTick();
  }
}

cProgramMode::cProgramMode(const REMOTE_UI_CONTEXT& context)
    : cModeBase(context, MODE_PROGRAM, MODE_KIND_VPAGE, LED_PROGRAM_MODE, "Program Mode") {}

// Program mode gives signals to its VPage before its pages see them.
void cProgramMode::OnSignal(const cAsyncMsg& message) {
  if (mHasVPage()) mContext.vpage->Signal(message);
  cModeBase::OnSignal(message);
}

cEditMode::cEditMode(const REMOTE_UI_CONTEXT& context)
    : cModeBase(context, MODE_EDIT, MODE_KIND_EDIT, LED_EDIT_MODE, "Edit Mode") {}

cControlMode::cControlMode(const REMOTE_UI_CONTEXT& context)
    : cModeBase(context, MODE_CONTROL, MODE_KIND_VPAGE, LED_CONTROL_MODE, "Control Mode") {}

// Control mode deactivates its page before it clears the tabs.
void cControlMode::Exit(cRemoteMode* next) {
  SetLed(mLed, LED_OFF);
  mVPageExit(next);
  // The page is deactivated before the tabs are cleared, the reverse of cModeBase::Exit.
  if (mCurrent != nullptr) mCurrent->Deactivate();
  for (u32 i = 0; i < PageCount(); ++i) Page(i)->ClearTab();
}

cMachineMode::cMachineMode(const REMOTE_UI_CONTEXT& context)
    : cModeBase(context, MODE_MACHINE, MODE_KIND_VPAGE, LED_MACHINE_MODE, "Machine Mode") {}

// Its one page is chosen by soft key without asking the page first.
u32 cMachineMode::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled) {
  mVPageKey(record);
  const u8 key = record.data[1];
  u32 switched = 0;
  // The page is chosen on press, and its index is key minus KEY_SOFT_FIRST: with one page, only
  // key 193 switches.
  if (record.data[0] == REMOTE_KEY && Pressed(record) && key >= KEY_SOFT_FIRST &&
      key < KEY_SOFT_FIRST + PageCount()) {
    switched = SwitchPage(Page(key - KEY_SOFT_FIRST));
  }
  return mCurrent == nullptr ? 0 : mCurrent->OnKey(record, handled, switched);
}

cRegisterMode::cRegisterMode(const REMOTE_UI_CONTEXT& context, iRegisterStore& store)
    : cModeBase(context, MODE_REGISTER, MODE_KIND_VPAGE, LED_REGISTER_MODE, "Register Mode"),
      mStore(store) {}

// When the mode was given a cNoRegisterStore, page 0 does the storing if it implements
// iRegisterStore; otherwise the given store is used.
iRegisterStore& cRegisterMode::mRegisterStore() {
  if (dynamic_cast<cNoRegisterStore*>(&mStore) == nullptr) return mStore;
  auto* page = dynamic_cast<iRegisterStore*>(Page(0));
  return page != nullptr ? *page : mStore;
}

void cRegisterMode::Enter(cRemoteMode* previous) {
  // Register mode always reopens on its first page, whichever page was current when it was left.
  mCurrent = Page(0);
  cModeBase::Enter(previous);
}

void cRegisterMode::Exit(cRemoteMode* next) {
  SetLed(mLed, LED_OFF);
  SetLed(LED_BANK_BROWSER, LED_OFF);
  // Leaving register mode also ends store mode.
  mContext.panel->SetStoreMode(false);
  mVPageExit(next);
  for (u32 i = 0; i < PageCount(); ++i) Page(i)->ClearTab();
  if (mCurrent != nullptr) mCurrent->Deactivate();
}

// The first Store press enters store mode and prepares the store, but not when the machine has no
// algorithm (ID -1). A later press stores the selection and leaves store mode only if
// StoreSelected returns true. Either way page 0 is shown.
u32 cRegisterMode::StoreRule() {
  cPanelModel& panel = *mContext.panel;
  if (!panel.StoreMode()) {
    if (panel.CurrentAlgorithmID() == -1) return 0;
    panel.SetStoreMode(true);
    mRegisterStore().PrepareStore();
    SetStatusText("Store (Press Store Again to Save)");
  } else if (mRegisterStore().StoreSelected()) {
    panel.SetStoreMode(false);
  }
  return SwitchPage(Page(0));
}

u32 cRegisterMode::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled) {
  mVPageKey(record);
  u32 switched = 0;
  if (record.data[0] == REMOTE_KEY) {
    // Releasing Register or Last Mode while already in this mode returns to page 0.
    if (Released(record, KEY_REGISTER) || Released(record, KEY_LAST_MODE)) {
      switched = SwitchPage(Page(0));
    } else if (Released(record, KEY_STORE)) {
      switched = StoreRule();
    } else {
      switched = mSelectPageBySoftKey(record, PageCount());
    }
  }
  return mCurrent == nullptr ? 0 : mCurrent->OnKey(record, handled, switched);
}

u32 cRegisterMode::OnJoystick(const LINK_RECEIVED_RECORD& record) {
  return mCurrent == nullptr ? 0 : mCurrent->OnJoystick(record);
}

void cRegisterMode::OnSignal(const cAsyncMsg& message) {
  // A machine change, or a program change on the current machine, cancels a store that is under
  // way.
  if (message.Type() == ASYNC_MACHINE_CHANGE) {
    mContext.panel->SetStoreMode(false);
  } else if (message.Type() == ASYNC_PROGRAM_CHANGE) {
    const auto& change = static_cast<const cAsyncProgramChangeMsg&>(message);
    if (mContext.panel->IsCurrentMachine(change.unit, change.partition)) {
      mContext.panel->SetStoreMode(false);
    }
  }
  cModeBase::OnSignal(message);
}
