#pragma once
// The base of the three option rows that give the soft keys a meaning beyond the page: a
// soft-key row object that is shown while the row is active, with a title for the row menu
// and an options label (soft-key column 6 of the fixed screen) that tells its state.
#include "remote/ui/iPanelParts.h"
#include "remote/widgets/cSoftKeyRow.h"

#include <string>

class cOptionRowSwitcher;
class cPanelModel;

class cOptionsRow : public cSoftKeyRow, public iSoftKeyMenuListener {
 public:
  // name: the word of its options label ("OPTIONS", "AUTO", "EDITOR").
  cOptionsRow(cLinkSender* sender, u8 id, cPanelModel& panel, cOptionRowSwitcher& switcher,
              const char* title, const char* name);

  // Creates the row object hidden and inactive.
  void Create() override;
  // A soft key of the row (column 0 to 7); 1 when the row took it.
  virtual u32 OnOption(u32 state, u32 column) = 0;
  // The row's title when it is available, else empty.
  std::string GetTitle();
  virtual void DrawArrowLabel();
  bool IsActive() const { return mActive; }
  // Toggles the row: an active row is deactivated.
  virtual void Activate();
  virtual void Deactivate();
  virtual bool IsAvailable() = 0;
  void OnMenuEvent(u32, u32, u32, u32) override {}

 protected:
  void mShowRow();
  void mHideRow();

  cPanelModel& mPanel;
  cOptionRowSwitcher& mSwitcher;
  bool mActive = false;

 private:
  const char* mTitle;
  const char* mName;
};
