#pragma once
// Program files: checking one when a bank loads (converting an old one in place) and
// writing the preamble in front of a program object.
#include "DRAV/interface/PresetRecords.h"
#include "platform/os/Types.h"

#include <string>

class cCorvathFileStruct;
class iPresetLibraryOwner;

// Rewinds the image and writes {magic, version 18} and the info block; the program object
// behind them stays as it is.
ERRVAL WriteProgramPreamble(cCorvathFileStruct* image, const PresetInfoBlock& info);

// Checks the program file at path and fills the slot from it: valid with the file's info
// block, or empty on any failure (5 no file, 2 too short or without a program object, 3 not
// a program file, 4 a newer version, or the conversion's error). A file of versions 0 to 17
// is converted: the new file is written to temporaryPath and then replaces the old one in
// one step, so the old program stays until the new one is whole.
ERRVAL TestProgramFile(iPresetLibraryOwner* owner, PresetInfoStructure* slot,
                       const std::string& path, const std::string& temporaryPath);
