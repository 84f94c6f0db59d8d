#pragma once
// The "WCS" page of the viewer sheet without its window: the step list, the state of its edit
// controls as loaded from the selected step, and the actions of its controls. A front end shows
// the state and calls the actions; while the page loads its controls it tells the front end
// each value (iWcsControlSink), and edits that a control reports back meanwhile change nothing.
#include <functional>
#include <string>

#include "microviewer/CWcsList.h"

class CDlmuPage;

// The sample rates of the time text and their divisors.
enum class SampleRate { k44_1, k48, k96 };

struct WcsControls {
  std::string coefficient;
  bool coefEnabled = false;
  std::string offset;
  bool offsetEnabled = false;       // the "Offset" button
  bool offsetFieldEnabled = false;
  bool memWrite = false;
  bool memWriteEnabled = false;
  int memAdf = -1;                  // combo selection, -1 none
  bool memAdfEnabled = false;
  bool dlmuGate = false;
  bool dlmuGateEnabled = false;
  bool timesOne = false;
  bool add = false;
  bool useDlmu = false;
  bool step = false;
  int readAdf = -1;
  int writeAdf = -1;
  std::string firstTime;
  std::string secondTime = "0";
  std::string timeText;
  SampleRate rate = SampleRate::k44_1;
  bool hex = false;
  bool changesOnly = false;
  bool coefficientFocused = false;  // the focus went back to the coefficient field
};

class iWcsControlSink {
 public:
  virtual ~iWcsControlSink() = default;
  // Called once per loaded control, while the page's guard is set.
  virtual void ControlLoaded(const WcsControls& controls) = 0;
};

class CWcsPage : public iChipImagePage {
 public:
  static constexpr u32 kRegisterNames = 102;

  explicit CWcsPage(CChipImage& image);
  void LinkDlmuPage(CDlmuPage* page) { mDlmuPage = page; }
  void SetControlSink(iWcsControlSink* sink) { mSink = sink; }

  // The names of the three register combo boxes (index = register).
  static const std::vector<std::string>& RegisterNames();

  CWcsList& List() { return mList; }
  const WcsControls& Controls() const { return mControls; }

  // iChipImagePage: after each read.
  void RefreshFromImage() override;
  void LoadControls();

  // Control actions.
  void SelectRow(int row);
  void CoefficientChanged(const std::string& text);
  void Coef();
  void OffsetChanged(const std::string& text);
  void Offset();
  void ReadAdfChosen(int index);
  void WriteAdfChosen(int index);
  void MemAdfChosen(int index);
  void MemWrite(bool checked);
  void DlmuGate(bool checked);
  void UseDlmu(bool checked);
  void Add(bool checked);
  void TimesOne(bool checked);
  void StepBox(bool checked);
  void Hex(bool checked);
  void ChangesOnly(bool checked);
  void SampleRateChosen(SampleRate rate);
  void SecondTimeChanged(const std::string& text);
  void Reload();

 private:
  // The selected step for an action that changes it, or -1 (none, or controls loading).
  int mEditableStep() const;
  void mAfterEdit();
  // A check box that sets one bit of the selected step.
  void mBoxEdit(bool checked, bool& field, void (CChipImage::*edit)(u32, bool));
  // A register combo that sets one register of the selected step.
  void mComboEdit(int index, int& field, void (CChipImage::*edit)(u32, u32));
  // An edit of the selected step's XMOQ entry (by its entry number); nothing without one.
  void mXmoqEdit(const std::function<void(u32 entry)>& edit);

  CChipImage& mImage;
  CWcsList mList;
  CDlmuPage* mDlmuPage = nullptr;
  iWcsControlSink* mSink = nullptr;
  WcsControls mControls;
  bool mGuard = false;
};
