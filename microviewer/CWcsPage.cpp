/*
 * Each control action first asks mEditableStep for the selected step, which is -1 while controls
 * load. It then writes the change into the chip image through a CChipImage setter and refills the
 * list. Coef and the XMOQ edits also call ForgetStep on the edited step. LoadControls copies the
 * selected step's decoded fields into WcsControls under mGuard and hands them to the sink, so the
 * front end's echo events edit nothing. Text fields are parsed here. A bad fraction leaves the
 * image untouched and asks for the coefficient field's focus.
 */
#include "microviewer/CWcsPage.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

#include "microviewer/CDlmuPage.h"

namespace {
// A whole decimal number within 32 bits (signed or unsigned as asked).
bool ParseDecimal(const std::string& text, bool allowSign, long long low, long long high, long long& value) {
  if (text.empty()) return false;
  // Refusing a sign on unsigned fields keeps "+5" out, which strtoll and the range check would
  // otherwise accept.
  if (!allowSign && (text[0] == '-' || text[0] == '+')) return false;
  // errno is cleared so that only an ERANGE from this call counts.
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  // This rejects overflow, text with no digits, trailing text such as "12ms", and values outside
  // [low, high].
  if (errno != 0 || end == text.c_str() || *end != '\0' || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

// "numerator/denominator": false without a slash, with a side that is not a 32-bit decimal
// number, or with a zero denominator.
bool ParseFraction(const std::string& text, double& value) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  long long numerator = 0, denominator = 0;
  // For example, "-64/256" gives -0.25, while "1/0" and "1/2/3" both fail; the second fails
  // because "2/3" leaves trailing text.
  if (!ParseDecimal(text.substr(0, slash), true, INT32_MIN, INT32_MAX, numerator) ||
      !ParseDecimal(text.substr(slash + 1), true, INT32_MIN, INT32_MAX, denominator) || denominator == 0) {
    return false;
  }
  value = static_cast<double>(numerator) / static_cast<double>(denominator);
  return true;
}

// This is the divisor of the time text for each rate. 44.1 kHz uses 44, and any unlisted value
// also falls through to 44.
int Divisor(SampleRate rate) {
  switch (rate) {
    case SampleRate::k48: return 48;
    case SampleRate::k96: return 96;
    case SampleRate::k44_1: break;
  }
  return 44;
}

// A register number past the 102 combo entries shows as no selection (-1).
int ComboIndex(u32 reg) { return reg < CWcsPage::kRegisterNames ? static_cast<int>(reg) : -1; }
}  // namespace

// The list is built once on first use, in register-number order, so a combo index equals the
// register number. It holds c0-c31, x0-x31, the names of 64-95, then peak0-3 and dlmu0-1: 102
// names, matching kRegisterNames.
const std::vector<std::string>& CWcsPage::RegisterNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (u32 i = 0; i < 32; ++i) list.push_back("c" + std::to_string(i));
    for (u32 i = 0; i < 32; ++i) list.push_back("x" + std::to_string(i));
    for (u32 i = 64; i < 96; ++i) list.push_back(CChipImage::GetRegisterName(i));
    for (u32 i = 0; i < 4; ++i) list.push_back("peak" + std::to_string(i));
    for (u32 i = 0; i < 2; ++i) list.push_back("dlmu" + std::to_string(i));
    return list;
  }();
  return names;
}

// The list is filled at once so the page has rows from the start. The coefficient button stays
// disabled until its text is edited.
CWcsPage::CWcsPage(CChipImage& image) : mImage(image), mList(image) {
  mList.Refill();
  mControls.coefEnabled = false;
}

void CWcsPage::RefreshFromImage() {
  mList.Refill();
  LoadControls();
}

void CWcsPage::LoadControls() {
  const int selected = mList.SelectedStep();
  // With no step selected, the controls keep their last values and the sink hears nothing.
  if (selected < 0) return;
  // While mGuard is set, mEditableStep returns -1. Notifications that the front end fires while
  // the sink pushes values therefore change nothing.
  mGuard = true;
  const WcsStep& step = mImage.GetStep(static_cast<u32>(selected));
  WcsControls& c = mControls;
  // The coefficient is shown in 256ths, truncated: 6784 (0x1A80) shows as "26/256".
  c.coefficient = std::to_string(step.coefficient / 256) + "/256";
  // The apply buttons are re-enabled only by a later edit of their field.
  c.coefEnabled = false;
  c.offsetEnabled = false;
  c.dlmuGateEnabled = false;
  c.memWriteEnabled = c.offsetFieldEnabled = c.memAdfEnabled = step.hasXmoq;
  if (step.hasXmoq) {
    c.memWrite = !step.xmoq.read;
    c.offset = std::to_string(step.xmoq.offset);
    c.memAdf = ComboIndex(step.xmoq.reg);
    c.firstTime = std::to_string(step.xmoq.offset);
    // For example, at 48 kHz an offset of 9600 with second time "0" gives " = 200ms". A second
    // time that is not numeric reads as 0.
    const long second = std::strtol(c.secondTime.c_str(), nullptr, 10);
    c.timeText = " = " + std::to_string((static_cast<long>(step.xmoq.offset) - second) / Divisor(c.rate)) + "ms";
  }
  c.timesOne = step.timesOne;
  c.add = step.add;
  c.useDlmu = step.hasDlmu;
  c.step = step.hasDlmu && step.stepFlag;
  c.readAdf = ComboIndex(step.operandRegister);
  c.writeAdf = ComboIndex(step.storeRegister);
  if (mSink != nullptr) mSink->ControlLoaded(c);
  mGuard = false;
}

int CWcsPage::mEditableStep() const { return mGuard ? -1 : mList.SelectedStep(); }

// Refill reads each step through GetStep, so a changes-only list follows the edit and the same
// step stays selected. The controls are not reloaded.
void CWcsPage::mAfterEdit() { mList.Refill(); }

void CWcsPage::SelectRow(int row) {
  mList.Select(row);
  LoadControls();
}

void CWcsPage::CoefficientChanged(const std::string& text) {
  mControls.coefficient = text;
  mControls.coefEnabled = true;
}

void CWcsPage::Coef() {
  const int s = mEditableStep();
  if (s < 0) return;
  double value = 0;
  // The flag is cleared first, so only a failed parse asks for the coefficient field's focus.
  mControls.coefficientFocused = false;
  if (!ParseFraction(mControls.coefficient, value)) {
    mControls.coefficientFocused = true;
    return;
  }
  const WcsStep& step = mImage.GetStep(static_cast<u32>(s));
  // A step with a DLMU record takes its coefficient from that slot, so the edit goes to the slot
  // rather than to the step's P0. Other steps reading the same slot change with it.
  if (step.hasDlmu) {
    mImage.SetDlmuCoefficient(step.dlmu, value);
  } else {
    mImage.SetWcsCoefficient(static_cast<u32>(s), value);
  }
  mImage.ForgetStep(static_cast<u32>(s));
  mAfterEdit();
}

void CWcsPage::OffsetChanged(const std::string& text) {
  mControls.offset = text;
  mControls.offsetEnabled = true;
}

void CWcsPage::Offset() {
  long long value = 0;
  // The offset must be an unsigned decimal up to UINT32_MAX. A bad value is dropped silently, with
  // no refocus.
  if (!ParseDecimal(mControls.offset, false, 0, UINT32_MAX, value)) return;
  mXmoqEdit([&](u32 entry) { mImage.SetXmoqOffset(entry, static_cast<u32>(value)); });
}

void CWcsPage::ReadAdfChosen(int index) { mComboEdit(index, mControls.readAdf, &CChipImage::SetOperand); }

void CWcsPage::WriteAdfChosen(int index) { mComboEdit(index, mControls.writeAdf, &CChipImage::SetStore); }

void CWcsPage::MemAdfChosen(int index) {
  // A cleared combo (-1) changes nothing.
  if (index < 0) return;
  mXmoqEdit([&](u32 entry) {
    mControls.memAdf = index;
    mImage.SetXmoqRegister(entry, static_cast<u32>(index));
  });
}

void CWcsPage::MemWrite(bool checked) {
  mXmoqEdit([&](u32 entry) {
    mControls.memWrite = checked;
    mImage.SetMemWrite(entry, checked);
  });
}

// The edit goes to the XMOQ entry numbered by the step's xmoqNumber, not by the step number. Steps
// without an entry are skipped.
void CWcsPage::mXmoqEdit(const std::function<void(u32 entry)>& edit) {
  const int s = mEditableStep();
  if (s < 0) return;
  const WcsStep& step = mImage.GetStep(static_cast<u32>(s));
  if (!step.hasXmoq) return;
  edit(step.xmoqNumber);
  mImage.ForgetStep(static_cast<u32>(s));
  mAfterEdit();
}

// For example, ReadAdfChosen(70) sets the selected step's operand to register 70 through
// SetOperand and records 70 as the combo's state.
void CWcsPage::mComboEdit(int index, int& field, void (CChipImage::*edit)(u32, u32)) {
  const int s = mEditableStep();
  if (s < 0 || index < 0) return;
  field = index;
  (mImage.*edit)(static_cast<u32>(s), static_cast<u32>(index));
  mAfterEdit();
}

// The box state is stored before the setter runs, so Controls() matches what was written even
// though LoadControls does not run again.
void CWcsPage::mBoxEdit(bool checked, bool& field, void (CChipImage::*edit)(u32, bool)) {
  const int s = mEditableStep();
  if (s < 0) return;
  field = checked;
  (mImage.*edit)(static_cast<u32>(s), checked);
  mAfterEdit();
}

void CWcsPage::DlmuGate(bool checked) { mBoxEdit(checked, mControls.dlmuGate, &CChipImage::SetDlmuGate); }
void CWcsPage::UseDlmu(bool checked) { mBoxEdit(checked, mControls.useDlmu, &CChipImage::SetUseDlmu); }
void CWcsPage::Add(bool checked) { mBoxEdit(checked, mControls.add, &CChipImage::SetAdd); }
void CWcsPage::TimesOne(bool checked) { mBoxEdit(checked, mControls.timesOne, &CChipImage::SetTimesOne); }
void CWcsPage::StepBox(bool checked) { mBoxEdit(checked, mControls.step, &CChipImage::SetStep); }

// Only the row format changes. Refill keeps the same step selected.
void CWcsPage::Hex(bool checked) {
  mControls.hex = checked;
  mList.SetHex(checked);
  mList.Refill();
}

// Turning this on can drop the selected step if it is unchanged; the selection then moves to row
// 0.
void CWcsPage::ChangesOnly(bool checked) {
  mControls.changesOnly = checked;
  mList.SetChangesOnly(checked);
  mList.Refill();
}

// LoadControls runs again so the time text follows the new rate. With no row selected, the text
// stays as it was.
void CWcsPage::SampleRateChosen(SampleRate rate) {
  mControls.rate = rate;
  LoadControls();
}

void CWcsPage::SecondTimeChanged(const std::string& text) {
  mControls.secondTime = text;
  LoadControls();
}

void CWcsPage::Reload() { mImage.Reload(this); }
