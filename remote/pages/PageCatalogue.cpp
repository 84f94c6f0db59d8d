/*
 * Builds each remote mode's pages in tab order. MakeModePages walks the mode's tab labels and
 * calls MakePage for each index. MakePage dispatches on the mode to a per-mode maker, which
 * switches on the tab index. Any slot a maker leaves null becomes a placeholder page showing the
 * tab's label; a slot is null when the panel, joystick or V-page is missing or the index is
 * unknown. The tab enums must stay in step with the label lists so that each index names the same
 * tab in both.
 */
#include "remote/pages/PageCatalogue.h"

#include "remote/pages/cAlgorithmSelectPage.h"
#include "remote/pages/cAutomationMenuPage.h"
#include "remote/pages/cConfigMenuPage.h"
#include "remote/pages/cMachineSelectPage.h"
#include "remote/pages/cMeterPage.h"
#include "remote/pages/cPlaceholderPage.h"
#include "remote/pages/cPlacementPage.h"
#include "remote/pages/cProgramsPage.h"
#include "remote/pages/cRegisterTextPage.h"
#include "remote/pages/cRegistersPage.h"
#include "remote/pages/cSystemMenuPage.h"
#include "remote/pages/cVPageSetupPage.h"
#include "remote/pages/cWordclockPage.h"

namespace {

// Edit mode's tab indices, in the order of its labels in Tabs; each page is also given its index.
enum EDIT_TAB : u8 {
  EDIT_ALGORITHM_TAB = 0,
  EDIT_INPUTS_TAB = 1,
  EDIT_OUTPUTS_TAB = 2,
  EDIT_VPAGE_TAB = 3,
};

// Register mode's tab indices, in label order.
enum REGISTER_TAB : u8 {
  REGISTER_REGISTERS_TAB = 0,
  REGISTER_NAME_TAB = 1,
  REGISTER_INFO_TAB = 2,
};

// Control mode's tab indices, in label order.
enum CONTROL_TAB : u8 {
  CONTROL_WORDCLOCK_TAB = 0,
  CONTROL_SYSTEM_TAB = 1,
  CONTROL_METERS_TAB = 2,
  CONTROL_CONFIG_TAB = 3,
  CONTROL_AUTO_TAB = 4,
};

// Tab labels in tab order. The pages' own issues replace the placeholders one by one.
const std::vector<const char*>& Tabs(REMOTE_MODE_ID mode) {
  // Holds one label list per mode, indexed by REMOTE_MODE_ID, so the entries must follow the
  // enum's order. A list's length decides how many pages its mode gets: Control gets five and
  // Program one.
  static const std::vector<const char*> TABS[MODE_COUNT] = {
      {"PROGRAMS"},
      {"REGISTERS", "NAME", "INFO"},
      {"ALGORITHM", "INPUTS", "OUTPUTS", "V-PAGE"},
      {"WORDCLK", "SYSTEM", "METERS", "CONFIG", "AUTO"},
      {"MACHINE"},
  };
  // The mode must be below MODE_COUNT; nothing here checks it.
  return TABS[mode];
}

// Program mode's one page.
std::unique_ptr<cRemotePage> MakeProgramPage(u8 index, const REMOTE_UI_CONTEXT& context) {
  // Without a panel no page is made, and the tab falls back to a placeholder.
  if (context.panel == nullptr) return nullptr;
  return std::make_unique<cProgramsPage>(context, index);
}

// Register mode's page of a tab.
std::unique_ptr<cRemotePage> MakeRegisterPage(u8 index, const REMOTE_UI_CONTEXT& context) {
  if (context.panel == nullptr) return nullptr;
  switch (index) {
    case REGISTER_REGISTERS_TAB:
      return std::make_unique<cRegistersPage>(context, index);
    case REGISTER_NAME_TAB:
      return std::make_unique<cRegisterTextPage>(context, index, NAME_PAGE_KIND);
    case REGISTER_INFO_TAB:
      return std::make_unique<cRegisterTextPage>(context, index, INFO_PAGE_KIND);
    default:
      return nullptr;
  }
}

// Machine mode's one page.
std::unique_ptr<cRemotePage> MakeMachinePage(u8 index, const REMOTE_UI_CONTEXT& context) {
  if (context.panel == nullptr) return nullptr;
  return std::make_unique<cMachineSelectPage>(context, index);
}

}  // namespace

// Edit mode's page of a tab; null where a placeholder stands.
std::unique_ptr<cRemotePage> MakeEditPage(u8 index, const REMOTE_UI_CONTEXT& context) {
  // Edit pages also need the joystick; if either the panel or the joystick is missing, all four
  // tabs become placeholders.
  if (context.panel == nullptr || context.joystick == nullptr) return nullptr;
  switch (index) {
    case EDIT_ALGORITHM_TAB:
      return std::make_unique<cAlgorithmSelectPage>(context, index);
    case EDIT_INPUTS_TAB:
      return std::make_unique<cPlacementPage>(context, index, INPUT_PLACEMENT_PAGE);
    case EDIT_OUTPUTS_TAB:
      return std::make_unique<cPlacementPage>(context, index, OUTPUT_PLACEMENT_PAGE);
    case EDIT_VPAGE_TAB:
      // The V-page tab also needs a vpage in the context; without one it becomes a placeholder.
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
    case CONTROL_WORDCLOCK_TAB:
      return std::make_unique<cWordclockPage>(context, index);
    case CONTROL_SYSTEM_TAB:
      return std::make_unique<cSystemMenuPage>(context, index);
    case CONTROL_METERS_TAB:
      return std::make_unique<cMeterPage>(context, index);
    case CONTROL_CONFIG_TAB:
      return std::make_unique<cConfigMenuPage>(context, index);
    case CONTROL_AUTO_TAB:
      return std::make_unique<cAutomationMenuPage>(context, index);
    default:
      return nullptr;
  }
}

// The page of a mode's tab; null where a placeholder stands.
std::unique_ptr<cRemotePage> MakePage(REMOTE_MODE_ID mode, u8 index,
                                      const REMOTE_UI_CONTEXT& context) {
  switch (mode) {
    case MODE_PROGRAM:
      return MakeProgramPage(index, context);
    case MODE_REGISTER:
      return MakeRegisterPage(index, context);
    case MODE_EDIT:
      return MakeEditPage(index, context);
    case MODE_CONTROL:
      return MakeControlPage(index, context);
    case MODE_MACHINE:
      return MakeMachinePage(index, context);
    default:
      return nullptr;
  }
}

// For example, Edit mode with a panel and a joystick but no vpage yields the algorithm page, the
// input and output placement pages, and a placeholder labelled V-PAGE.
std::vector<std::unique_ptr<cRemotePage>> MakeModePages(REMOTE_MODE_ID mode,
                                                        const REMOTE_UI_CONTEXT& context) {
  std::vector<std::unique_ptr<cRemotePage>> pages;
  u8 index = 0;
  // The index advances with the labels, so each page's index is its tab position.
  for (const char* tab : Tabs(mode)) {
    std::unique_ptr<cRemotePage> page = MakePage(mode, index, context);
    // The placeholder takes the same index and the tab's label, so the result holds exactly one
    // page per label.
    if (page == nullptr) page = std::make_unique<cPlaceholderPage>(context, index, tab);
    pages.push_back(std::move(page));
    ++index;
  }
  return pages;
}
