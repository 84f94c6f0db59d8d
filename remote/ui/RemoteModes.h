#pragma once
// The five modes of the remote, one per mode key: Program, Register, Edit, Control and
// Machine. Each owns its pages (remote/pages), lights its LED and writes its status text when
// entered. The four modes with a V-Page reach it through hooks that do nothing until the
// V-Page is built.
#include "remote/pages/PageCatalogue.h"
#include "remote/ui/cRemoteMode.h"
#include "remote/ui/iRegisterStore.h"

class cModeBase : public cRemoteMode {
 public:
  cModeBase(const REMOTE_UI_CONTEXT& context, REMOTE_MODE_ID id, REMOTE_MODE_KIND kind, u16 led,
            const char* statusText);

  void Create() override;
  void Enter(cRemoteMode* previous) override;
  void Exit(cRemoteMode* next) override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled) override;
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled) override;
  u32 OnFader(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  void OnTick() override;

  REMOTE_MODE_ID Id() const { return mId; }

 protected:
  bool mHasVPage() const { return Kind() == MODE_KIND_VPAGE && mContext.vpage != nullptr; }
  // The V-Page's handling of keys 178, 179 and the fader touches; it never consumes a key.
  void mVPageKey(const LINK_RECEIVED_RECORD& record);
  void mVPageExit(cRemoteMode* next);

  REMOTE_MODE_ID mId;
  u16 mLed;
  const char* mStatusText;
};

class cProgramMode : public cModeBase {
 public:
  explicit cProgramMode(const REMOTE_UI_CONTEXT& context);
  // The V-Page's signal handling runs once per notification, here.
  void OnSignal(const cAsyncMsg& message) override;
};

class cEditMode : public cModeBase {
 public:
  explicit cEditMode(const REMOTE_UI_CONTEXT& context);
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD&, u32) override { return 0; }
};

class cControlMode : public cModeBase {
 public:
  explicit cControlMode(const REMOTE_UI_CONTEXT& context);
  void Exit(cRemoteMode* next) override;
};

class cMachineMode : public cModeBase {
 public:
  explicit cMachineMode(const REMOTE_UI_CONTEXT& context);
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled) override;
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD&, u32) override { return 0; }
};

// Register mode also runs the Store rule and ends store mode when it is left, on a program
// change of the current machine and on a machine change.
class cRegisterMode : public cModeBase {
 public:
  cRegisterMode(const REMOTE_UI_CONTEXT& context, iRegisterStore& store);
  void Enter(cRemoteMode* previous) override;
  void Exit(cRemoteMode* next) override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled) override;
  u32 OnJoystick(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  // The Store key released in Register mode; 1 when the Registers page became current.
  u32 StoreRule();

 private:
  // The store given to the mode; with none given (`cNoRegisterStore`) the mode's Registers page
  // (its first page) when it stores registers.
  iRegisterStore& mRegisterStore();

  iRegisterStore& mStore;
};
