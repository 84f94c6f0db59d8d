/*
 * Creates a FIFO at path, readable and writable only by its owner, and accepts one that already
 * exists.
 */
#include "platform/midi/MakeFifo.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

bool MakeMidiFifo(const std::string& path, MIDI_OPEN_STATUS* status) {
  // EEXIST falls through so that the stat below decides whether the file already there is a FIFO.
  if (mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) {
    *status = {MIDI_OPEN_RESULT::NOT_FOUND, "cannot make the FIFO " + path + ": " + std::strerror(errno)};
    return false;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) {
    *status = {MIDI_OPEN_RESULT::NOT_FOUND, path + " is not a FIFO"};
    return false;
  }
  return true;
}
