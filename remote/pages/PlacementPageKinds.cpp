/*
 * Defines the two constant kinds a placement page reads to tell inputs from outputs. The page
 * picks one and takes from it its tab, title and status texts, its help, its object and timer ids,
 * and the owner class of the slots that J-STICK assigns.
 */
#include "remote/pages/PlacementPageKinds.h"

#include "DRAV/interface/CommandCodes.h"
#include "remote/widgets/RemoteObjects.h"

// Fields follow the order of PLACEMENT_PAGE_KIND, so a field added to the struct must be added at
// the same place in both initialisers.
const PLACEMENT_PAGE_KIND INPUT_PLACEMENT_PAGE = {
    false,
    "INPUTS",
    "Adjust Input Position & Levels",
    "INPUT PLACEMENT",
    "Input Options Enabled",
    "Input Options Disabled",
    "To Position Inputs:\n1 - Select the desired channel.\n2 - Lock the joystick.\n"
    "3 - Move joystick to position input.\n\n"
    "NOTE: To assign the selected panner to V-Page press the J-STICK option button.",
    "There are currently no input panners available",
    OBJECT_HELP_1,
    OBJECT_INPUT_PLACEMENT,
    TIMER_INPUT_CHANNEL,
    TARGET_INPUT_SHELL,
};

// Unlike the input kind, this sets output true and gives no text for a page without panners.
const PLACEMENT_PAGE_KIND OUTPUT_PLACEMENT_PAGE = {
    true,
    "OUTPUTS",
    "Adjust Output Positions & Levels",
    "OUTPUT PLACEMENT",
    "Output Options Enabled",
    "Output Options Disabled",
    "To Position Outputs:\n1 - Select the desired channel.\n2 - Lock the joystick.\n"
    "3 - Move joystick to position output.\n\n"
    "NOTE: To assign the selected panner to V-Page press the J-STICK option button.",
    nullptr,
    OBJECT_HELP_2,
    OBJECT_OUTPUT_PLACEMENT,
    TIMER_OUTPUT_CHANNEL,
    TARGET_OUTPUT_SHELL,
};
