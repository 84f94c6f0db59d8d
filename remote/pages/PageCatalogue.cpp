#include "remote/pages/PageCatalogue.h"

#include "remote/pages/cAutomationMenuPage.h"
#include "remote/pages/cPlaceholderPage.h"
#include "remote/pages/cProgramsPage.h"
#include "remote/pages/cRegisterTextPage.h"
#include "remote/pages/cRegistersPage.h"
#include "remote/pages/cVPageSetupPage.h"

namespace {

constexpr u8 EDIT_VPAGE_TAB = 3;
constexpr u8 CONTROL_AUTO_TAB = 4;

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

std::vector<std::unique_ptr<cRemotePage>> MakeModePages(REMOTE_MODE_ID mode,
                                                        const REMOTE_UI_CONTEXT& context) {
  std::vector<std::unique_ptr<cRemotePage>> pages;
  u8 index = 0;
  for (const char* tab : Tabs(mode)) {
    if (mode == MODE_EDIT && index == EDIT_VPAGE_TAB && context.vpage != nullptr) {
      pages.push_back(std::make_unique<cVPageSetupPage>(context, index++));
      continue;
    }
    if (mode == MODE_REGISTER && context.panel != nullptr) {
      if (index == 0) {
        pages.push_back(std::make_unique<cRegistersPage>(context, index++));
      } else {
        const REGISTER_TEXT_KIND& kind = index == 1 ? NAME_PAGE_KIND : INFO_PAGE_KIND;
        pages.push_back(std::make_unique<cRegisterTextPage>(context, index++, kind));
      }
      continue;
    }
    if (mode == MODE_PROGRAM && context.panel != nullptr) {
      pages.push_back(std::make_unique<cProgramsPage>(context, index++));
      continue;
    }
    if (mode == MODE_CONTROL && index == CONTROL_AUTO_TAB && context.panel != nullptr) {
      pages.push_back(std::make_unique<cAutomationMenuPage>(context, index++));
      continue;
    }
    pages.push_back(std::make_unique<cPlaceholderPage>(context, index++, tab));
  }
  return pages;
}
