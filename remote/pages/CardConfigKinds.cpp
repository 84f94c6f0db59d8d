/*
 * Defines the two constant kinds that the DSP card configuration pages read in place of fixed ids
 * and texts.
 */
#include "remote/pages/CardConfigKinds.h"

#include "remote/widgets/RemoteObjects.h"

// Card 1 is unit 0. When the system has one DSP unit, its status text names the whole system
// rather than the card.
const CARD_CONFIG_KIND CARD_1_CONFIG{0,
                                     OBJECT_INPUT_CHANNELS_1,
                                     OBJECT_OUTPUT_CHANNELS_1,
                                     OBJECT_CONFIGURATION_BROWSER_1,
                                     TIMER_CARD_1_LOAD,
                                     OBJECT_CARD_PANEL_1,
                                     "Configure DSP Card 1 (DSP 1)",
                                     "Configure System",
                                     "INPUT ROUTING FOR DSP CARD 1 (DSP1)",
                                     "OUTPUT ROUTING FOR DSP CARD 1 (DSP1)"};

// Card 2 is unit 1, and its status text is the same whether or not the system has one DSP unit.
const CARD_CONFIG_KIND CARD_2_CONFIG{1,
                                     OBJECT_INPUT_CHANNELS_2,
                                     OBJECT_OUTPUT_CHANNELS_2,
                                     OBJECT_CONFIGURATION_BROWSER_2,
                                     TIMER_CARD_2_LOAD,
                                     OBJECT_CARD_PANEL_2,
                                     "Configure DSP Card 2 (DSP 2)",
                                     "Configure DSP Card 2 (DSP 2)",
                                     "INPUT ROUTING FOR DSP CARD 2 (DSP2)",
                                     "OUTPUT ROUTING FOR DSP CARD 2 (DSP2)"};
