#pragma once
// The surround matrix decoder. Its processing runs in the DSP extension kernel of chip 0;
// the algorithm only hands the kernel its eight settings, the sample rate and the start
// and stop notices, two bytes each, over the extension channel.
#include "DRAV/Algorithm/cAlgorithm.h"

class cMatrixSteer : public cAlgorithm {
 public:
  // Item numbers, in the order the kernel takes them; then the rate and the notices.
  enum ITEM : u8 { LOCK, DIVERGENCE, FRONT_WIDTH, SOUND_STAGE, REAR_ROLL_OFF, SENSITIVITY,
                   REAR_DELAY, BYPASS, ITEM_COUNT };
  static constexpr u8 RATE_COMMAND = 8;
  static constexpr u8 START_COMMAND = 9;
  static constexpr u8 STOP_COMMAND = 10;

  cMatrixSteer();

  u32 GetTypeTag() const override { return ALGORITHM_TAG_MATRIX_STEER; }
  void* GetLocalData() override { return this; }
  bool InitHook(ALG_INIT_STRUCT* description) override;
  bool ShutdownHook() override;
  // Sends what changed, in item order, then the rate and the notices; true when anything
  // was sent. A command the channel refuses ends the pass.
  bool PostProcess(bool post) override;

  void SetLockDirty(double value) { mSet(LOCK, value); }
  void SetDivDirty(double value) { mSet(DIVERGENCE, value); }
  void SetWidDirty(double value) { mSet(FRONT_WIDTH, value); }
  void SetStgDirty(double value) { mSet(SOUND_STAGE, value); }
  void SetReqDirty(double value) { mSet(REAR_ROLL_OFF, value); }
  void SetSenDirty(double value) { mSet(SENSITIVITY, value); }
  void SetDelDirty(double value) { mSet(REAR_DELAY, value); }
  void SetBypDirty(double value) { mSet(BYPASS, value); }

 private:
  struct ITEM_VALUE {
    u8 dirty;
    double value;
  };
  struct RATE_VALUE {
    u8 dirty;
    double current;
    double last;
  };

  void mSet(ITEM item, double value);
  bool mSend(u8 command, double value);
  bool mSendPending(u8* pending, u8 command, double value, bool* sent);

  ITEM_VALUE mItems[ITEM_COUNT];
  RATE_VALUE mRate;
  u8 mStartPending;
  u8 mStopPending;
};

cAlgorithm* CreateMatrixSteerAlgorithm();
