#pragma once
// The base of every algorithm a machine runs on its share of a DSP card. Built from a
// plug-in's description, it builds its parameters from the description's table, starts
// its chips (address patches, Z80 images, start commands), turns the dirty values its
// parameters set into DSP commands, and saves, restores and converts its parameter
// values. Derived algorithms send their dirty values in PostProcess with the senders
// below. The first failing chip command is latched: from then on nothing is sent.
#include "DRAV/Algorithm/ALG_INIT_STRUCT.h"
#include "DRAV/Parameter/cParameterOwner.h"
#include "platform/os/Types.h"

class cCorvathFileStruct;
class cDSPcommand;
class iAlgorithmAutomation;
class iAlgorithmPartition;

// Type tags of the algorithm classes; a parameter checks its algorithm's tag.
constexpr u32 ALGORITHM_TAG_NONE = 0;
constexpr u32 ALGORITHM_TAG_REVERB = 0x13245768;
constexpr u32 ALGORITHM_TAG_DELAY = 0x13254768;
constexpr u32 ALGORITHM_TAG_MATRIX_STEER = 0x7DEC0DE7;

class cAlgorithm : public cParameterOwner {
public:
  static constexpr u32 OWNER_CLASS = 6;
  static constexpr u32 BASE_MARK = 0x11332244;
  static constexpr u32 MAX_FILTERS = 16;
  static constexpr u32 MAX_COEFFICIENTS = 32;
  static constexpr u32 MAX_DELAYS = 48;
  static constexpr u32 MAX_VOICE_FILTERS = 16;
  // Slots of the automation record's main list; parameters past them are not automated.
  static constexpr u32 kAutomatedParameters = 128;

  cAlgorithm();
  ~cAlgorithm() override = default;

  // Slots 2 to 4 and the type tag, for derived algorithms.
  virtual bool PostProcess(bool post);
  virtual bool InitHook(ALG_INIT_STRUCT* description);
  virtual bool ShutdownHook();
  virtual u32 GetTypeTag() const { return ALGORITHM_TAG_NONE; }

  // Called by the partition after the factory: takes a tag and builds the parameters.
  ERRVAL Build(iParameterSystem* system, iAlgorithmPartition* partition, u32 unit,
               ALG_INIT_STRUCT* description, iAlgorithmAutomation* automation);
  // Starts the chips; 0, a parameter-list error, or -1 when InitHook refuses.
  ERRVAL SystemInit(u32 dspBaseAddress);
  // Runs the dirty parameters, then PostProcess unless a DSP error is latched; returns
  // PostProcess's answer (false when it did not run).
  bool SystemRun(bool force, bool post, bool* ran);
  ERRVAL SystemShutdown();

  ERRVAL SaveParameters(cCorvathFileStruct* file);
  ERRVAL RestoreParameters(cCorvathFileStruct* file);
  // Rewrites a stored parameter list for the description's current table, through the
  // conversion record when one is given.
  static ERRVAL ConvertParameters(cCorvathFileStruct* source, cCorvathFileStruct* destination,
                                  const ALG_INIT_STRUCT* description,
                                  const ALG_CONVERSION_RECORD* record);

  // Chip commands through the partition. While an error is latched nothing is sent and
  // the latched error is returned.
  ERRVAL DSPcommand(u32 chip, const cDSPcommand* command, u32 length);
  ERRVAL ExtensionDSPcommand(u32 chip, const void* bytes, u32 length);
  ERRVAL LoadDatabase(u32 chip);

  // Setters for derived classes and parameters: each stores and marks dirty; indices
  // outside the program set's counts are ignored.
  void SetDelayDirty(u32 index, u32 samples);
  void SetDelayCoefficientDirty(u32 index, u32 coefficient, u32 flags);
  void SetFilterDirty(u32 index, u32 coefficient);
  void SetHipassFilterDirty(u32 index, u32 coefficient, bool on);
  void SetCoefficientDirty(u32 index, u32 value, u32 flags);
  void SetCoefficientParameterFlags(u32 index, u32 flags);
  void SetWidthDirty(u32 width, u32 a, u32 b, u32 flagsA, u32 flagsB);
  void SetVoiceFilterDirty(u32 voice, u32 coefficient, bool hipass);
  void SetMixDirty(double mix);
  void SetDiffusGain(double gain);
  void SetDiffusScaleGain(double gain);
  void SetDiffusMidRtGain(double gain);

  // Senders for derived classes' PostProcess; each returns true when it sent anything
  // and clears the dirty flags it served.
  bool RunPostDelays(bool post);
  bool RunPostFilters(bool post);
  bool RunPostGains(bool post);
  bool RunMix(bool post);
  bool RunPostVoiceFilters(bool post);
  bool RunDiffusor(bool post);

  ALG_INIT_STRUCT* GetAlgInitStruct() const { return mDescription; }
  const ALG_PROGRAM_SET* GetProgramSet() const { return mProgramSet; }
  u32 GetSampleRate();
  double GetSamplesPerMillisecond();
  static void ComputePanGain(u32 pan, u32 speakers, double* gains);
  u32 GetBaseMark() const { return mBaseMark; }
  ERRVAL GetDSPError() const { return mDSPError; }
  u32 GetRefusedCommandCount() const { return mRefusedCommands; }

private:
  struct DIFFUSION_VALUE {
    u8 dirty;
    double value;
  };

  // Sends the command to every chip whose table marks the element present.
  template <typename Table, typename Make>
  bool mSendToChips(Table ALG_CHIP_PROGRAM::*table, u32 index, Make make);
  ERRVAL mSend(u32 chip, const cDSPcommand& command);
  bool mDiffusorValue(const ALG_DIFFUSOR_ELEMENT& element, double* value) const;

  u32 mBaseMark;
  iAlgorithmPartition* mMachine;  // the partition that carries the chip commands
  iAlgorithmAutomation* mAutomation;
  const ALG_PROGRAM_SET* mProgramSet;
  ERRVAL mDSPError;
  u8 mFilterDirty[MAX_FILTERS];
  u32 mFilterCoefficient[MAX_FILTERS];
  u8 mHipassOn[MAX_FILTERS];
  u8 mHipassDirty[MAX_FILTERS];
  u32 mHipassCoefficient[MAX_FILTERS];
  u8 mCoefficientDirty[MAX_COEFFICIENTS];
  u32 mCoefficientValue[MAX_COEFFICIENTS];
  u32 mCoefficientFlags[MAX_COEFFICIENTS];
  u32 mCoefficientParameterFlags[MAX_COEFFICIENTS];
  ALG_INIT_STRUCT* mDescription;
  u8 mMixDirty;
  double mMix;
  u8 mDelayDirty[MAX_DELAYS];
  u8 mDelayCoefficientDirty[MAX_DELAYS];
  u32 mDelayLength[MAX_DELAYS];
  u32 mDelayCoefficient[MAX_DELAYS];
  u32 mDelayCoefficientFlags[MAX_DELAYS];
  u8 mVoiceFilterDirty[MAX_VOICE_FILTERS];
  u32 mVoiceFilterCoefficient[MAX_VOICE_FILTERS];
  u8 mVoiceFilterHipass[MAX_VOICE_FILTERS];
  DIFFUSION_VALUE mDiffusGain;
  DIFFUSION_VALUE mDiffusScaleGain;
  DIFFUSION_VALUE mDiffusMidRtGain;
  u32 mRefusedCommands;
  PARAMETER_AUTOMATION_SLOT* mAutomationRecords;
};
