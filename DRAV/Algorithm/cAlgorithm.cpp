// Building, starting, running and stopping an algorithm, and its chip commands.
#include "DRAV/Algorithm/cAlgorithm.h"

#include "DRAV/Algorithm/cDSPcommand.h"
#include "DRAV/Algorithm/iAlgorithmAutomation.h"
#include "DRAV/Algorithm/iAlgorithmPartition.h"
#include "DRAV/Files/FileObjectType.h"
#include "DRAV/IO/cIOShell.h"
#include "DRAV/Parameter/iParameterSystem.h"
#include "platform/enums/Errval.h"

// Value-initialisation zeroes every dirty flag, stored value and diffusion value, so no
// setter-driven command is pending at first. The body sets the inherited owner class and algorithm
// link.
cAlgorithm::cAlgorithm()
    : mBaseMark(BASE_MARK), mMachine(nullptr), mAutomation(nullptr), mProgramSet(nullptr),
      mDSPError(0), mFilterDirty(), mFilterCoefficient(), mHipassOn(), mHipassDirty(),
      mHipassCoefficient(), mCoefficientDirty(), mCoefficientValue(), mCoefficientFlags(),
      mCoefficientParameterFlags(), mDescription(nullptr), mMixDirty(0), mMix(0.0),
      mDelayDirty(), mDelayCoefficientDirty(), mDelayLength(), mDelayCoefficient(),
      mDelayCoefficientFlags(), mVoiceFilterDirty(), mVoiceFilterCoefficient(),
      mVoiceFilterHipass(), mDiffusGain(), mDiffusScaleGain(), mDiffusMidRtGain(),
      mRefusedCommands(0), mAutomationRecords(nullptr) {
  mOwnerClass = OWNER_CLASS;
  mAlgorithm = this;
}

bool cAlgorithm::PostProcess(bool) { return false; }

bool cAlgorithm::InitHook(ALG_INIT_STRUCT*) { return true; }

bool cAlgorithm::ShutdownHook() { return true; }

// The links and the tag are stored before the description is checked. A missing description still
// leaves the tag, partition tag and index set when NOT_FOUND returns.
ERRVAL cAlgorithm::Build(iParameterSystem* system, iAlgorithmPartition* partition, u32 unit,
                         ALG_INIT_STRUCT* description, iAlgorithmAutomation* automation) {
  mDRAV = system;
  mPartition = partition;
  mMachine = partition;
  mUnit = unit;
  mDescription = description;
  mAutomation = automation;
  mAlgorithmTag = CreateTag();
  mObjectTag = mAlgorithmTag;
  if (partition != nullptr) {
    mPartitionTag = partition->GetPartitionTag();
    mPartitionIndex = partition->GetPartitionIndex();
  }
  if (description == nullptr) return ERRVAL_NOT_FOUND;
  u8* changedFlag = nullptr;
  // The automation main list is requested before the table is checked, so SetMainList has already
  // run when a missing table returns NOT_FOUND.
  if (automation != nullptr) {
    mAutomationRecords = automation->SetMainList(mUnit, mPartitionIndex,
                                                 description->parameterCount, &changedFlag);
  }
  if (description->parameterCount != 0 && description->parameterTable == nullptr) {
    return ERRVAL_NOT_FOUND;
  }
  // The main list holds at most kAutomatedParameters slots; rows past it keep their own.
  return BuildParameterList(description->parameterCount, description->parameterTable,
                            mAutomationRecords, changedFlag, kAutomatedParameters);
}

ERRVAL cAlgorithm::SystemInit(u32 dspBaseAddress) {
  if (mDescription == nullptr) return ERRVAL_NOT_FOUND;
  // Index 1 picks the double-speed program set. A missing set gives zero chips, which leaves only
  // the parameter list, InitHook and automation steps.
  mProgramSet = mDescription->programSets[GetDoublespeed() ? 1 : 0];
  const u32 chips = mProgramSet != nullptr ? mProgramSet->chipCount : 0;

  for (u32 chip = 0; chip < chips; ++chip) {
    const ALG_CHIP_PROGRAM& record = mProgramSet->chips[chip];
    // Patches go out before the images. Each patch sends its offset moved by the base: offset 0x40
    // on base 0x2000 sends 0x2040. Send results are not checked here; a failure stays latched and
    // later sends, LoadDatabase included, return it unsent.
    for (u32 p = 0; p < record.addressPatches.count; ++p) {
      const ALG_ADDRESS_PATCH& patch = record.addressPatches.entries[p];
      mSend(chip, cDSPcommand::AddressPatch(patch.patchNumber, patch.offset + dspBaseAddress));
    }
  }
  const ERRVAL err = InitParameterList();
  if (err != 0) return err;
  // Images load after the parameter list is set up and before InitHook. The chips start only after
  // every image and the hook are done.
  for (u32 chip = 0; chip < chips; ++chip) LoadDatabase(chip);
  if (!InitHook(mDescription)) return ERRVAL_UNDEFINED;
  for (u32 chip = 0; chip < chips; ++chip) mSend(chip, cDSPcommand::Start());
  if (mAutomation != nullptr) mAutomation->SetActive(mUnit, mPartitionIndex, true);
  return 0;
}

bool cAlgorithm::SystemRun(bool force, bool post, bool* ran) {
  // The DSP error is read after the parameter run, so an error latched during that run also keeps
  // PostProcess from running.
  if (SystemRunParameterList(force, ran) != 0 || mDSPError != 0) return false;
  return PostProcess(post);
}

ERRVAL cAlgorithm::SystemShutdown() {
  // Automation is switched off before ShutdownHook, whatever the hook answers.
  if (mAutomation != nullptr) mAutomation->SetActive(mUnit, mPartitionIndex, false);
  return ShutdownHook() ? 0 : ERRVAL_HOOK_FAILED;
}

ERRVAL cAlgorithm::SaveParameters(cCorvathFileStruct* file) {
  return SaveParameterList(file, FILE_OBJECT_ALGORITHM_PARAMETERS);
}

ERRVAL cAlgorithm::RestoreParameters(cCorvathFileStruct* file) {
  return RestoreParameterList(file, FILE_OBJECT_ALGORITHM_PARAMETERS);
}

ERRVAL cAlgorithm::DSPcommand(u32 chip, const cDSPcommand* command, u32 length) {
  // Only this path counts refusals. Bad arguments return OUT_OF_RANGE without latching, while any
  // non-zero answer from the partition latches.
  if (mDSPError != 0) {
    ++mRefusedCommands;
    return mDSPError;
  }
  if (mMachine == nullptr || command == nullptr || length > cDSPcommand::MAX_LENGTH) {
    return ERRVAL_OUT_OF_RANGE;
  }
  mDSPError = mMachine->DSPcommand(chip, command->Bytes(), length);
  return mDSPError;
}

ERRVAL cAlgorithm::ExtensionDSPcommand(u32 chip, const void* bytes, u32 length) {
  // Unlike DSPcommand, this counts no refusal and checks no length.
  if (mDSPError != 0) return mDSPError;
  if (mMachine == nullptr) return ERRVAL_OUT_OF_RANGE;
  mDSPError = mMachine->ExtensionDSPcommand(chip, bytes, length);
  return mDSPError;
}

ERRVAL cAlgorithm::LoadDatabase(u32 chip) {
  if (mDSPError != 0) return mDSPError;
  if (mMachine == nullptr || mProgramSet == nullptr || chip >= mProgramSet->chipCount) {
    return ERRVAL_OUT_OF_RANGE;
  }
  const ALG_CHIP_PROGRAM& record = mProgramSet->chips[chip];
  // The start word, code and length are what the library's image generation wrote. A length past
  // the buffer is refused before any download.
  if (record.codeLength > ALG_CODE_BUFFER_SIZE) return ERRVAL_OUT_OF_RANGE;
  mDSPError = mMachine->DownloadChip(chip, record.startWord, record.code, record.codeLength);
  return mDSPError;
}

ERRVAL cAlgorithm::mSend(u32 chip, const cDSPcommand& command) {
  return DSPcommand(chip, &command, command.Length());
}

u32 cAlgorithm::GetSampleRate() { return mDRAV != nullptr ? mDRAV->GetSampleRate() : 0; }

// For example, 48000 Hz gives 48.0. Without a parameter system the rate is 0, and so is the
// result.
double cAlgorithm::GetSamplesPerMillisecond() { return GetSampleRate() / 1000.0; }

void cAlgorithm::ComputePanGain(u32 pan, u32 speakers, double* gains) {
  cIOShell::ComputePanGain(pan, speakers, gains);
}
