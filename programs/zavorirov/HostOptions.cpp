#include "programs/zavorirov/HostOptions.h"

#include "platform/midi/MidiPortAddress.h"

#include <string_view>

namespace {
constexpr u32 kMaxCards = 3;

bool ParseCardCount(const std::string& text, u32* count) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '0' + static_cast<char>(kMaxCards))
    return false;
  *count = static_cast<u32>(text[0] - '0');
  return true;
}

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

const char* HostUsage() {
  return "Usage: Zavorirov [--root DIR] [--cards N] [--com1 DEVICE] [--com2 DEVICE]\n"
         "                 [--midi-in PORT] [--midi-out PORT]\n"
         "       Zavorirov [--root DIR] --system-drive\n"
         "  --root DIR     folder of the drive folders and Settings.ini\n"
         "                 (default: the user's data folder, orvex)\n"
         "  --cards N      simulated DSP cards, 0 to 3\n"
         "                 (default: SimulatedCards in Settings.ini, written as 3)\n"
         "  --com1 DEVICE  serial device of the first remote\n"
         "  --com2 DEVICE  serial device of the second remote\n"
         "  --midi-in PORT, --midi-out PORT\n"
         "                 MIDI input and output: alsa:#N, alsa:NAME, pipe:PATH (a FIFO,\n"
         "                 made when missing) or none (default: MidiIn and MidiOut in\n"
         "                 Settings.ini, written as alsa:#0 and alsa:#1)\n"
         "  --system-drive print the letter of the drive the root boots (SystemDrive in\n"
         "                 Settings.ini, else the partition C:\\boot.ini names, else D)\n";
}

bool ParseHostOptions(int argc, char** argv, HostOptions* options, std::string* error) {
  options->root = DefaultHostRoot();
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" || option == "-h") {
      options->help = true;
      continue;
    }
    if (option == "--system-drive") {
      options->systemDrive = true;
      continue;
    }
    if (i + 1 >= argc) {
      *error = "missing value after " + std::string(option);
      return false;
    }
    const std::string value = argv[++i];
    if (option == "--root") {
      options->root = value;
    } else if (option == "--cards") {
      if (!ParseCardCount(value, &options->cardCount)) {
        *error = "--cards takes a number from 0 to 3, not '" + value + "'";
        return false;
      }
      options->cardCountGiven = true;
    } else if (option == "--com1") {
      options->serial[0] = value;
    } else if (option == "--com2") {
      options->serial[1] = value;
    } else if (option == "--midi-in" || option == "--midi-out") {
      if (!TakeMidiPort(std::string(option), value, option == "--midi-in" ? &options->midiIn : &options->midiOut,
                        error))
        return false;
    } else {
      *error = "unknown option " + std::string(option);
      return false;
    }
  }
  if (options->root.empty()) {
    *error = "--root needs a folder";
    return false;
  }
  return true;
}
