#pragma once
// The screen options row (object 68): its labels and actions belong to the page whose options
// listener is attached; without one it is not available and shows no options label.
#include "remote/widgets/cOptionsRow.h"

// A page's options: events 0 the row was activated (write the labels now), 1 deactivated,
// 2 soft key chosen (index the column). The id carries nothing.
class iOptionsListener {
 public:
  virtual ~iOptionsListener() = default;
  virtual void OnOptionsEvent(u32 id, u32 event, u32 index, u32 value) = 0;
};

enum OPTIONS_EVENT : u32 {
  OPTIONS_ACTIVATED = 0,
  OPTIONS_DEACTIVATED = 1,
  OPTIONS_CHOSEN = 2,
};

class cScreenOptionsRow : public cOptionsRow {
 public:
  cScreenOptionsRow(cLinkSender* sender, cPanelModel& panel, cOptionRowSwitcher& switcher);

  void Create() override;
  u32 OnOption(u32 state, u32 column) override;
  void DrawArrowLabel() override;
  void Activate() override;
  void Deactivate() override;
  bool IsAvailable() override { return mListener != nullptr; }
  // Attaches a page's listener; none first deactivates the row.
  void SetEnabled(iOptionsListener* listener);

 private:
  iOptionsListener* mListener = nullptr;
};
