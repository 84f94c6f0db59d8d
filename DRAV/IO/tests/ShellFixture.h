#pragma once
// Shells of one machine on a simulated card: a system double with the real gain table,
// a recording machine, and the card mixer with every input valid, so that every
// coefficient a shell writes can be read back from the card after a periodic pass.
#include <vector>

#include "DRAV/Algorithm/tests/RecordingPartition.h"
#include "DRAV/IO/cIOShell.h"
#include "DRAV/IO/cShellMixer.h"
#include "DRAV/Mixer/cGainTable.h"
#include "DRAV/Mixer/tests/SimCardFixture.h"
#include "DRAV/Parameter/cParameter.h"
#include "DRAV/Parameter/tests/ParameterSystemDouble.h"
#include "DRAV/interface/cParameterCommand.h"

// The system double with the real gain table behind its dB functions.
class GainTableSystem : public ParameterSystemDouble<> {
public:
  GainTableSystem() : ParameterSystemDouble(900) {}
  double GetCoefficientDB(s32 index) override { return gains.GetCoefficientDB(index); }
  u8 GetShortCoefficientDB(s32 index) override { return gains.GetShortCoefficientDB(index); }
  void GetDisplayDB(s32 index, char* text) override { gains.GetDisplayDB(index, text); }
  void GetLongDisplayDB(s32 index, char* text) override { gains.GetLongDisplayDB(index, text); }

  cGainTable gains;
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
  RecordingPartition machine{0x55, 1};
};
