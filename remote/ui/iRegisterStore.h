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

// No store of its own: Register mode then stores through its Registers page (nothing is
// stored when that page does not store registers).
class cNoRegisterStore : public iRegisterStore {
 public:
  void PrepareStore() override {}
  bool StoreSelected() override { return false; }
};
