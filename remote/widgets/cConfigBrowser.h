#pragma once
// The configuration browser of a DSP card (object type 4): the partition groups the core
// offers at the current speed, five at a time, numbered from 1, with the unit's current group
// under the cursor and a previewed group under the second marker. Arrow and list keys move
// the preview (event 1, extra 1), a digit or enter chooses a group (event 2 with its id).
// The page decides what a preview and a choice do.
#include "DRAV/interface/DravTypes.h"
#include "remote/widgets/cBankBrowser.h"

#include <vector>

class cPanelModel;

constexpr u16 CONFIG_NONE = 65535;

class cConfigBrowser : public cBankBrowser {
 public:
  static constexpr u32 GROUP_NAME_MAX = 32;
  static constexpr u32 GROUP_DESCRIPTION_MAX = BANK_BROWSER_INFORMATION_MAX;

  cConfigBrowser(cLinkSender* sender, u8 id, cPanelModel& panel, DSP_UNIT_ID unit,
                 cRemotePage* owner, u32 index);

  // Nothing listed, the object created.
  void Create() override;
  // Shown without a current group: the first group is previewed (event 1).
  void Show(bool shown) override;
  // Gained without a current group: the first group is previewed; lost: the preview is
  // cleared (event 1 with none). Never refused.
  u32 SetFocus(u32 visible, u32 focused, u32 direction) override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;

  // Reads the groups of the current speed and rewrites the window around the current group;
  // without one the first group is previewed (event 1, extra 0). `redraw` adds the redraw
  // command and draws the caption.
  void Fill(bool redraw);
  // The preview is dropped without an event and the window goes back to the current group;
  // with `status` the status line says so.
  void CancelPreview(bool status);

  u32 Count() const { return static_cast<u32>(mGroups.size()); }
  u16 CurrentIndex() const { return mCurrent; }
  u16 PreviewIndex() const { return mPreview; }
  u32 Top() const { return mTop; }
  // The available flag of group `index` (false past the end).
  bool Available(u32 index) const { return index < Count() && mGroups[index].available; }

 private:
  struct GROUP {
    PARTITION_GROUP id = 0;
    char name[GROUP_NAME_MAX] = {};
    char description[GROUP_DESCRIPTION_MAX] = {};
    bool available = false;
  };

  void mReadGroups();
  u32 mTopFor(u16 index) const;
  // The five rows from the top, the cursor, the arrows and the information line.
  void mWriteWindow(u32 draw);
  BANK_BROWSER_ROW mRow(u32 index, char (&number)[8]) const;
  void mShowCurrentRow();
  void mShowArrows();
  void mShowInformation();
  // The second marker on the preview's row (none outside the window); event 1 when asked.
  void mSetPreview(u16 index, bool report, u32 extra);
  void mChoose(u16 index);
  void mStep(s32 step);

  cPanelModel& mPanel;
  DSP_UNIT_ID mUnit;
  std::vector<GROUP> mGroups;
  u16 mCurrent = CONFIG_NONE;
  u16 mPreview = CONFIG_NONE;
  u32 mTop = 0;
};
