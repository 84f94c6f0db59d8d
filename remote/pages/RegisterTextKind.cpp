/*
 * Holds the two constant kinds that the shared NAME/INFO page reads. Values follow the field order
 * of REGISTER_TEXT_KIND, so a new field must be added to both initialisers.
 */
#include "remote/pages/RegisterTextKind.h"

#include "remote/widgets/RemoteObjects.h"

const REGISTER_TEXT_KIND NAME_PAGE_KIND = {
    "NAME",
    OBJECT_NEW_REGISTER_NAME, OBJECT_CURRENT_NAME_1, OBJECT_NEW_BANK_NAME, OBJECT_CURRENT_NAME_2,
    "NEW REGISTER NAME", "NEW BANK NAME", "CURRENT NAME",
    16, 16,
    false,
    "Register Name", "Bank Name",
    "Name Options Enabled", "Name Options Disabled",
    "Restore Name", "Update Name",
    "Bank Name Updated",
    true, true, 0,
};

// INFO allows 150 characters for a register and 100 for a bank, against NAME's 16 and 16. It edits
// comments, keeps its text when a store ends and leaves the popup open on leaving.
const REGISTER_TEXT_KIND INFO_PAGE_KIND = {
    "INFO",
    OBJECT_NEW_REGISTER_INFO, OBJECT_CURRENT_INFO_1, OBJECT_NEW_BANK_INFO, OBJECT_CURRENT_INFO_2,
    "NEW REGISTER INFORMATION", "NEW BANK INFORMATION", "CURRENT INFO",
    150, 100,
    true,
    "Register Information", "Bank Information",
    "Info Options Enabled", "Info Options Disabled",
    "Restore Information", "Save Information",
    "Bank Information Updated",
    false, false, 1,
};
