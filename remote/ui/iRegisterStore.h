#pragma once
// What Register mode's Store key asks of the Registers page: prepare a store when store mode
// goes on, and store the selected register the second time.
class iRegisterStore {
 public:
  virtual ~iRegisterStore() = default;
  virtual void PrepareStore() = 0;
  // True when the selected register was stored.
  virtual bool StoreSelected() = 0;
};

// Until the Registers page exists nothing is ever stored.
class cNoRegisterStore : public iRegisterStore {
 public:
  void PrepareStore() override {}
  bool StoreSelected() override { return false; }
};
