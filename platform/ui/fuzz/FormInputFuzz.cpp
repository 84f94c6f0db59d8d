// Any text as headless input lines on a form with one control of each kind: every line is
// applied or refused without harm, a field never outgrows its limit, a selection stays
// among its entries, a spin within its range, a radio group keeps at most one button, and
// the form can always be described.
#include <sstream>
#include <string>

#include "platform/ui/FormInput.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

class cNoListener : public iFormListener {
 public:
  void OnFormCommand(cForm& form, u32 id) override { (void)form.Control(id); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cNoListener listener;
  cForm form("Fuzz", &listener);
  form.AddText(1, "Name", "abc", 8);
  form.AddHex(2, "Address", "3600");
  form.AddDecimal(3, "Count", 1, 0, 100);
  form.AddHexSpin(4, "Register", "7b", 0, 255);
  form.AddCheck(5, "Box");
  form.AddRadio(6, "One", 1, true);
  form.AddRadio(7, "Two", 1);
  form.AddPick(8, "Pick", {"a", "b", "c"}, 0);
  form.AddButton(9, "Go");
  form.AddOutput(10, "Out", "x\r\ny");
  form.AddList(11, "Rows");
  form.SetRows(11, {FORM_ROW{{{0, "row", true}}}, FORM_ROW{{{40, "far", false}}}});

  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::string line, reply;
  while (std::getline(lines, line)) {
    const bool applied = ApplyFormInput(form, line, &reply);
    FUZZ_CHECK(form.Text(1).size() <= 8);
    FUZZ_CHECK(form.Selection(8) >= -1 && form.Selection(8) < 3);
    FUZZ_CHECK(form.Selection(11) >= -1 && form.Selection(11) < 2);
    if (applied && line.rfind("spin ", 0) == 0) FUZZ_CHECK(form.ReadHex(4) <= 255);
    FUZZ_CHECK(!(form.Checked(6) && form.Checked(7)));
    s32 count = 0;
    if (form.ReadDecimal(3, &count)) FUZZ_CHECK(count >= 0 && count <= 100);
    FUZZ_CHECK(!DescribeForm(form).empty());
  }
  return 0;
}
