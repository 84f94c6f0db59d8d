// Any sequence of key, fader, joystick, keyboard and timer records from a remote, given to
// the screen root of a linked-up remote on the scripted core (two DSP units, machine 0
// current): after every record a mode is current, and every record the screens sent back
// is one the remote's screen takes (a known object, a whole record).
#include <memory>

#include "remote/link/cLinkMonitor.h"
#include "remote/link/tests/FakeLinkHost.h"
#include "remote/ui/cScreenRoot.h"
#include "remote/ui/tests/PanelFixture.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

class cNoOptionRows : public iOptionRowSwitcher {
 public:
  u32 OnSoftKey(u32, u32) override { return 0; }
};

class cNoRegisters : public iRegisterStore {
 public:
  void PrepareStore() override {}
  bool StoreSelected() override { return true; }
};

// The panel fixture's core and panel model with a screen root, linked up in Program mode.
class cScreensRig : public PanelFixture {
 public:
  cScreensRig() {
    panel.SetOptionRows(std::make_unique<cNoOptionRows>());
    ShowProgramMode(root);
  }
  void TestBody() override {}
  using PanelFixture::screen;

  cFakeLinkHost host;
  cLinkMonitor monitor{PELLORAN_COM1, &screen, &host};
  cNoRegisters registers;
  cScreenRoot root{&screen, panel, &monitor, registers};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto rig = std::make_unique<cScreensRig>();
  FUZZ_CHECK(rig->screen.model.Errors() == 0);
  FuzzInput input(data, size);
  while (!input.Empty()) {
    const u8 kind = input.Byte();
    const u8 first = input.Byte();
    const u8 second = input.Byte();
    switch (kind % 5) {
      case 0: rig->root.DispatchRecord(KeyRecord(first, second % 2)); break;
      case 1: rig->root.DispatchRecord(FaderRecord(first % 8, second)); break;
      case 2: rig->root.DispatchRecord(JoystickRecord(first, second)); break;
      case 3: rig->root.DispatchRecord(KeyboardRecord(first, second % 2)); break;
      default: rig->root.DispatchRecord(TimerRecord(first)); break;
    }
    if (kind >= 0xF0) rig->root.Tick();
    FUZZ_CHECK(rig->root.CurrentMode() != nullptr);
    FUZZ_CHECK(rig->screen.model.Errors() == 0);
  }
  return 0;
}
