#include "diagnostics/remote/cRemoteLink.h"

#include "diagnostics/engine/DiagFormat.h"
#include "platform/os/Handles.h"
#include "remote/link/SystemMessages.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr u8 kRecallLine = 1;
constexpr u32 kNothingTyped = 0xFFFFFFFF;
constexpr u32 kF3 = 114;
// A menu-selection record: kind, id, button code, scan code.
constexpr u32 kKeyRecordLength = 4;
constexpr u32 kSystemRecordLength = 2;

struct BUTTON {
  u8 code;
  char typed;
};
constexpr BUTTON kButtons[] = {{8, '1'},  {9, '2'},  {10, '3'}, {16, '4'}, {17, '5'}, {18, '6'},
                               {24, '7'}, {25, '8'}, {26, '9'}, {33, '0'}, {36, '\r'}};
constexpr u8 kFunctionKeys[] = {0x05, 0x06, 0x04, 0x0C, 0x03, 0x0B, 0x83, 0x0A, 0x01, 0x09, 0x78, 0x07};

const boot::SERIAL_LINK_OPTIONS kDiagnosticsLink{1, LINK_READER_DIAGNOSTICS, false};

void NoConsoleLines(const char*) {}
}  // namespace

cRemoteLink::cRemoteLink(cDiagConsole& console, s32 portIndex, HOOKS hooks)
    : mConsole(console),
      mHooks(std::move(hooks)),
      mIndex(portIndex),
      mDispatchEvent(OsCreateEvent(false, false)),
      mPort(static_cast<PELLORANID>(portIndex), mDispatchEvent, NoConsoleLines, kDiagnosticsLink),
      mSender([this](const LINK_SEND_RECORD& record) { return mPort.TrySend(record) == 0; }, mHooks.report) {
  mConsole.Loop().AddTarget(DIAG_REMOTE_TARGET, this);
}

cRemoteLink::~cRemoteLink() {
  Stop();
  mConsole.Loop().RemoveTarget(DIAG_REMOTE_TARGET);
  OsCloseHandle(mDispatchEvent);
}

s32 cRemoteLink::Start() {
  if (mStarted) return 0;
  mRunning = true;
  mDispatcher = std::thread([this] { mDispatch(); });
  if (mPort.Start(nullptr) != 0) {
    // The dispatch thread started for this run ends with it.
    Stop();
    return -1;
  }
  mStarted = true;
  return 0;
}

void cRemoteLink::Stop() {
  mRunning = false;
  OsSetEvent(mDispatchEvent);
  if (mDispatcher.joinable()) mDispatcher.join();
  mPort.Stop();
  mStarted = false;
}

s32 cRemoteLink::SetPort(s32 index) {
  if (index == mIndex) return 0;
  mIndex = index;
  if (!mStarted) {
    mPort.SetLinkNumber(static_cast<PELLORANID>(index));
    return 0;
  }
  Stop();
  mPort.SetLinkNumber(static_cast<PELLORANID>(index));
  return Start();
}

void cRemoteLink::Write(const std::string& text) {
  if (!mStarted) return;  // a link that did not start writes nothing
  for (size_t at = 0; at < text.size(); at += REMOTE_CONSOLE_DATA_MAX) {
    const u32 piece = static_cast<u32>(std::min<size_t>(REMOTE_CONSOLE_DATA_MAX, text.size() - at));
    if (mSender.SendSystem(CSYS_DISPLAY_TEXT, piece, reinterpret_cast<const u8*>(text.data() + at)) != 0) return;
  }
}

void cRemoteLink::OnUiMessage(const UI_MESSAGE& message) {
  if (message.id != DIAG_REMOTE_CHAR || !mHooks.typeChar) return;
  const bool functionKey = message.lParam != 0;
  if (functionKey) {
    if (message.wParam == kF3) mHooks.typeChar(static_cast<char>(kRecallLine));
    return;
  }
  mHooks.typeChar(static_cast<char>(message.wParam));
}

void cRemoteLink::mDispatch() {
  while (mRunning.load()) {
    OsWait(mDispatchEvent, OS_INFINITE);
    boot::cReceiveQueue& ring = mPort.ReceiveQueue();
    while (mRunning.load() && !ring.IsEmpty()) {
      const LINK_RECEIVED_RECORD record = ring.Front();
      ring.Pop();
      mHandle(record);
    }
  }
}

// Only system records are answered, and only when they hold their message (and, for a
// key, its two bytes).
void cRemoteLink::mHandle(const LINK_RECEIVED_RECORD& record) {
  if (record.length < kSystemRecordLength || record.data[0] != REMOTE_SYSTEM_MESSAGE) return;
  switch (record.data[1]) {
    case PSYS_FIRMWARE_VERSION:
      mAnswer(CSYS_REQUEST_BOOT_PREFERENCE);
      break;
    case PSYS_PREFER_CBOOT_APP:
    case PSYS_PREFER_CBOOT_MENU:
      // The announcement is queued before the answer goes out, so a remote that sees the
      // answer finds the announcement on its way.
      if (!mAnnounced.exchange(true) && !mHooks.frameTarget.empty())
        mConsole.Loop().Post(mHooks.frameTarget, DIAG_REMOTE_DETECTED);
      mAnswer(CSYS_BEGIN_TEXT);
      break;
    case PSYS_MENU_SELECTION_DATA:
      if (record.length >= kKeyRecordLength) mKey(record.data[2], record.data[3]);
      break;
    case PSYS_REBOOTED:
      mAnswer(CSYS_ARE_YOU_THERE);
      break;
    case PSYS_APP_RUNNING:
      mAnswer(CSYS_VREBOOT);
      break;
    case PSYS_REQUEST_BOOT_INSTRUCTION:
      mAnswer(CSYS_REQUEST_FIRMWARE_VERSION);
      break;
    default:
      break;
  }
}

void cRemoteLink::mAnswer(u16 message) { mSender.SendSystem(message, 0, nullptr); }

// A button types a digit or Enter; the keyboard button carries a PC scan code. Of the
// keyboard only the keys of an input line type, and F3 recalls the last line.
void cRemoteLink::mKey(u8 button, u8 scanCode) {
  u32 typed = kNothingTyped;
  bool functionKey = false;
  if (button == DIAG_REMOTE_KEYBOARD_BUTTON) {
    const u32 translated = mKeyboard.Translate(scanCode);
    functionKey = std::find(std::begin(kFunctionKeys), std::end(kFunctionKeys), scanCode) != std::end(kFunctionKeys);
    if (translated != 0 && functionKey) {
      typed = translated;
    } else if (translated != 0) {
      const int key = LineKeyFromScanCode(scanCode, translated);
      if (key != LINE_KEY_NONE) typed = static_cast<u32>(key);
    }
  } else {
    for (const BUTTON& known : kButtons) {
      if (known.code == button) typed = static_cast<u8>(known.typed);
    }
  }
  if (mHooks.status) mHooks.status(DiagFormat("data: %02X, Data[0]: %02X, Data[1]: %02X", typed, button, scanCode));
  if (typed != kNothingTyped) mConsole.Loop().Post(DIAG_REMOTE_TARGET, DIAG_REMOTE_CHAR, typed, functionKey ? 1 : 0);
}
