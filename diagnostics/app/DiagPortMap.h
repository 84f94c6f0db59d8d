#pragma once
// Maps the console's ports from the settings, as the host does: COM1 and COM2 to the
// devices the values COM1 and COM2 under the Orvex key name (an unset value leaves the
// port unmapped: it does not open), and MIDI input device 0 and output device 1 to the
// ports of MidiIn and MidiOut.
void MapDiagPorts();
