#include "remote/pages/PageCatalogue.h"

#include "remote/pages/cAlgorithmSelectPage.h"
#include "remote/pages/cAutomationMenuPage.h"
#include "remote/pages/cMachineSelectPage.h"
#include "remote/pages/cMeterPage.h"
#include "remote/pages/cPlaceholderPage.h"
#include "remote/pages/cPlacementPage.h"
#include "remote/pages/cSystemMenuPage.h"
#include "remote/pages/cProgramsPage.h"
#include "remote/pages/cRegisterTextPage.h"
#include "remote/pages/cRegistersPage.h"
#include "remote/pages/cVPageSetupPage.h"

namespace {

enum EDIT_TAB : u8 {
  EDIT_ALGORITHM_TAB = 0,
  EDIT_INPUTS_TAB = 1,
  EDIT_OUTPUTS_TAB = 2,
  EDIT_VPAGE_TAB = 3,
};

enum CONTROL_TAB : u8 {
  CONTROL_SYSTEM_TAB = 1,
  CONTROL_METERS_TAB = 2,
  CONTROL_AUTO_TAB = 4,
};

// Tab labels in tab order. The pages' own issues replace the placeholders one by one.
const std::vector<const char*>& Tabs(REMOTE_MODE_ID mode) {
  static const std::vector<const char*> TABS[MODE_COUNT] = {
      {"PROGRAMS"},
      {"REGISTERS", "NAME", "INFO"},
      {"ALGORITHM", "INPUTS", "OUTPUTS", "V-PAGE"},
      {"WORDCLK", "SYSTEM", "METERS", "CONFIG", "AUTO"},
      {"MACHINE"},
  };
  return TABS[mode];
}

}  // namespace

// Edit mode's page of a tab; null where a placeholder stands.
std::unique_ptr<cRemotePage> MakeEditPage(u8 index, const REMOTE_UI_CONTEXT& context) {
  if (context.panel == nullptr || context.joystick == nullptr) return nullptr;
  switch (index) {
    case EDIT_ALGORITHM_TAB:
      return std::make_unique<cAlgorithmSelectPage>(context, index);
    case EDIT_INPUTS_TAB:
      return std::make_unique<cPlacementPage>(context, index, INPUT_PLACEMENT_PAGE);
    case EDIT_OUTPUTS_TAB:
      return std::make_unique<cPlacementPage>(context, index, OUTPUT_PLACEMENT_PAGE);
    case EDIT_VPAGE_TAB:
      if (context.vpage != nullptr) return std::make_unique<cVPageSetupPage>(context, index);
      return nullptr;
    default:
      return nullptr;
  }
}

// Control mode's page of a tab; null where a placeholder stands.
std::unique_ptr<cRemotePage> MakeControlPage(u8 index, const REMOTE_UI_CONTEXT& context) {
  if (context.panel == nullptr) return nullptr;
  switch (index) {
    case CONTROL_SYSTEM_TAB:
      return std::make_unique<cSystemMenuPage>(context, index);
    case CONTROL_METERS_TAB:
      return std::make_unique<cMeterPage>(context, index);
    case CONTROL_AUTO_TAB:
      return std::make_unique<cAutomationMenuPage>(context, index);
    default:
      return nullptr;
  }
}

// Register mode's pages: the registers, then the NAME and INFO text pages.
std::unique_ptr<cRemotePage> MakeRegisterPage(u8 index, const REMOTE_UI_CONTEXT& context) {
  if (context.panel == nullptr) return nullptr;
  if (index == 0) return std::make_unique<cRegistersPage>(context, index);
  const REGISTER_TEXT_KIND& kind = index == 1 ? NAME_PAGE_KIND : INFO_PAGE_KIND;
  return std::make_unique<cRegisterTextPage>(context, index, kind);
}

// The page of a mode's tab; null where a placeholder stands.
std::unique_ptr<cRemotePage> MakePage(REMOTE_MODE_ID mode, u8 index,
                                      const REMOTE_UI_CONTEXT& context) {
  switch (mode) {
    case MODE_EDIT:
      return MakeEditPage(index, context);
    case MODE_CONTROL:
      return MakeControlPage(index, context);
    case MODE_MACHINE:
      if (context.panel == nullptr) return nullptr;
      return std::make_unique<cMachineSelectPage>(context, index);
    case MODE_PROGRAM:
      if (context.panel == nullptr) return nullptr;
      return std::make_unique<cProgramsPage>(context, index);
    case MODE_REGISTER:
      return MakeRegisterPage(index, context);
    default:
      return nullptr;
  }
}

std::vector<std::unique_ptr<cRemotePage>> MakeModePages(REMOTE_MODE_ID mode,
                                                        const REMOTE_UI_CONTEXT& context) {
  std::vector<std::unique_ptr<cRemotePage>> pages;
  u8 index = 0;
  for (const char* tab : Tabs(mode)) {
    std::unique_ptr<cRemotePage> page = MakePage(mode, index, context);
    if (page == nullptr) page = std::make_unique<cPlaceholderPage>(context, index, tab);
    pages.push_back(std::move(page));
    ++index;
  }
  return pages;
}
