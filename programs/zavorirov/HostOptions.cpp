/*
 * Defines the host program's help text and option table, and turns a command line read with that
 * table into HostOptions. Only the card count and the MIDI port texts are checked. The serial
 * devices and the system-drive flag are copied as given.
 */
#include "programs/zavorirov/HostOptions.h"

#include "platform/midi/MidiPortAddress.h"

#include <utility>

namespace {
constexpr u32 kMaxCards = 3;

// Accepts a single digit from 0 to kMaxCards. "3" gives 3, while "4", "03" and "" are refused and
// count is left untouched.
bool ParseCardCount(const std::string& text, u32* count) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '0' + static_cast<char>(kMaxCards))
    return false;
  *count = static_cast<u32>(text[0] - '0');
  return true;
}

// The port text is checked by parsing it, but the parsed address is discarded and the text is
// stored as given. A parse failure is reported with the option name first, for example "--midi-in:
// " followed by the parser's reason.
bool TakeMidiPort(const std::string& option, const std::string& value, std::string* port, std::string* error) {
  MIDI_PORT_ADDRESS address;
  std::string why;
  if (!ParseMidiPortAddress(value, &address, &why)) {
    *error = option + ": " + why;
    return false;
  }
  *port = value;
  return true;
}
}  // namespace

PROGRAM_HELP HostHelp() {
  return {"Zavorirov",
          "Zavorirov, the Orvex mainframe host: the control core on simulated DSP cards.\n",
          "Usage: Zavorirov [--root DIR] [--cards N] [--com1 DEVICE] [--com2 DEVICE]\n"
          "                 [--midi-in PORT] [--midi-out PORT]\n"
          "       Zavorirov [--root DIR] --system-drive\n",
          "It runs until SIGINT or SIGTERM, serving the remotes on COM1 and COM2 and MIDI.\n",
          RootOptionHelp() +
              "  --cards N         simulated DSP cards, 0 to 3 (default: SimulatedCards in\n"
              "                    Settings.ini, written as 3)\n"
              "  --com1 DEVICE     serial device of the first remote (default: the one the\n"
              "                    boot console hands over, else COM1 in Settings.ini, else a\n"
              "                    pseudo-terminal the host makes and prints)\n"
              "  --com2 DEVICE     the same for the second remote (COM2)\n"
              "  --midi-in PORT    MIDI input: alsa:#N, alsa:NAME, pipe:PATH (a FIFO, made\n"
              "                    when missing) or none (default: MidiIn in Settings.ini,\n"
              "                    written as alsa:#0)\n"
              "  --midi-out PORT   MIDI output, the same forms (default: MidiOut in\n"
              "                    Settings.ini, written as alsa:#1)\n"
              "  --system-drive    print the letter of the drive the root boots (SystemDrive\n"
              "                    in Settings.ini, else the partition C:\\boot.ini names,\n"
              "                    else D) and end\n" +
              HELP_OPTION_HELP};
}

const std::vector<PROGRAM_OPTION>& HostCommandLineOptions() {
  // The function returns a reference to a static, so the table stays valid for the whole program.
  static const std::vector<PROGRAM_OPTION> kOptions = {ROOT_OPTION,          {"--cards", true},
                                                       {"--com1", true},     {"--com2", true},
                                                       {"--midi-in", true},  {"--midi-out", true},
                                                       {"--system-drive", false}};
  return kOptions;
}

bool TakeHostOptions(const PROGRAM_COMMAND_LINE& line, HostOptions* options, std::string* error) {
  // These fields are written before any check, so on a false return options is already partly
  // filled.
  options->systemDrive = line.Has("--system-drive");
  options->serial[0] = line.Value("--com1", "");
  options->serial[1] = line.Value("--com2", "");
  if (line.Has("--cards")) {
    const std::string cards = line.Value("--cards", "");
    // cardCountGiven is set only after a good parse, which leaves the settings in charge whenever
    // --cards is absent.
    if (!ParseCardCount(cards, &options->cardCount)) {
      *error = "--cards takes a number from 0 to 3, not '" + cards + "'";
      return false;
    }
    options->cardCountGiven = true;
  }
  // midi-in is taken before midi-out is checked, and the first bad port ends the call with its
  // reason in *error.
  for (const auto& [option, port] : {std::pair{"--midi-in", &options->midiIn}, std::pair{"--midi-out", &options->midiOut}}) {
    if (line.Has(option) && !TakeMidiPort(option, line.Value(option, ""), port, error)) return false;
  }
  return true;
}
