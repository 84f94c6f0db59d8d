#pragma once
// Shells of one machine on a simulated card: a system double with the real gain table,
// a machine double, and the card mixer with every input valid, so that every
// coefficient a shell writes can be read back from the card after a periodic pass.
#include <vector>

#include "DRAV/Algorithm/iAlgorithmPartition.h"
#include "DRAV/IO/cIOShell.h"
#include "DRAV/IO/cShellMixer.h"
#include "DRAV/Mixer/cGainTable.h"
#include "DRAV/Mixer/tests/SimCardFixture.h"
#include "DRAV/Parameter/cParameter.h"
#include "DRAV/Parameter/iParameterSystem.h"
#include "DRAV/interface/cParameterCommand.h"

class GainTableSystem : public iParameterSystem {
public:
  u32 CreateParameterTag() override { return nextTag++; }
  double Sine(u32) override { return 0.0; }
  double Cosine(u32) override { return 1.0; }
  double GetCoefficientDB(s32 index) override { return gains.GetCoefficientDB(index); }
  u8 GetShortCoefficientDB(s32 index) override { return gains.GetShortCoefficientDB(index); }
  void GetDisplayDB(s32 index, char* text) override { gains.GetDisplayDB(index, text); }
  void GetLongDisplayDB(s32 index, char* text) override { gains.GetLongDisplayDB(index, text); }
  bool GetDoublespeed() override { return false; }
  u32 GetSampleRate() override { return 48000; }

  cGainTable gains;
  u32 nextTag = 900;
};

class MachineDouble : public iAlgorithmPartition {
public:
  void GrabAutomationRecord() override {}
  void ReleaseAutomationRecord() override {}
  s16 GetGlobal(u32) override { return 0; }
  void SetGlobal(u32, s16) override {}
  bool GetGlobalMix() override { return false; }
  bool GetGlobalIO() override { return false; }
  u32 GetPartitionTag() override { return 0x55; }
  u32 GetPartitionIndex() override { return 1; }
  ERRVAL DSPcommand(u32, const u8*, u32) override { return 0; }
  ERRVAL ExtensionDSPcommand(u32, const void*, u32) override { return 0; }
  ERRVAL DownloadChip(u32, u16, const u8*, u32) override { return 0; }
};

class ShellTest : public SimCardFixture {
public:
  void PeriodicPass() { Pass(); }
  std::vector<FennCall> CardCalls() const { return fennoc->Calls(); }
  void ClearCardCalls() { fennoc->ClearCalls(); }

protected:
  void SetUp() override {
    Start(1);
    std::vector<u32> words(kInputMapWords);
    for (u32 i = 0; i < kUnitChannels; ++i) {
      words[4 * i + 1] = i;
      words[4 * i + 2] = 1;
      words[4 * i + 3] = i;
    }
    ASSERT_EQ(0, mixers[0]->RequestInputMap(words.data()));
    for (int pass = 0; pass < 8; ++pass) Pass();
    fennoc->ClearCalls();
  }

  // A started shell mixer of the given direction with a shell of the type.
  std::unique_ptr<cShellMixer> Shell(bool input, u32 type, u32 layout, u32 firstColumn = 0) {
    auto mixer = std::make_unique<cShellMixer>(mixers[0].get());
    EXPECT_EQ(0, mixer->Startup(&system, 0, &machine, input));
    const u32 description[9] = {layout, firstColumn};
    EXPECT_EQ(0, mixer->BuildShell(type, description, nullptr, nullptr));
    return mixer;
  }

  // Runs the shell and one periodic pass; the coefficient of card (row, column) of the
  // shell's half.
  void RunAndPass(cShellMixer* mixer) {
    EXPECT_EQ(0, mixer->Run(false, nullptr));
    Pass();
  }
  double Card(const cShellMixer* mixer, u32 row, u32 column) const {
    return fennoc->MixerCoefficient(0, mixer->IsInput() ? 0 : 1, row, column);
  }

  ERRVAL Set(cShellMixer* mixer, u32 index, s16 value) {
    cParameterCommand command(CMD_SET_PARAMETER_VALUE, TARGET_ALGORITHM, 0, 0x55, 1, 1, 0, index,
                              value, 0);
    command.originatorTag = 9;
    return mixer->GetShell()->ParameterCommand(&command, false);
  }

  GainTableSystem system;
  MachineDouble machine;
};
