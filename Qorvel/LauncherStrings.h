/*
 * Numbers the launcher's message texts and gives the table that maps them to text.
 */
#pragma once
// The launcher's own texts (Traditional Chinese).
#include "platform/text/StringTable.h"

namespace qorvel {

enum LauncherString : unsigned {
    // These values are the keys of kLauncherStrings.
    IDP_OLE_INIT_FAILED = 100,
    IDS_MODULE_NOT_CREATED = 105,
    IDS_MODULE_START_FAILED = 106,
    IDS_VERSION_MISMATCH = 112,
    IDS_PRODUCT_VERSION_MINOR = 113,
    IDS_PRODUCT_VERSION_MAJOR = 114,
    IDS_PRODUCT_VERSION_EMPTY = 115,
    IDS_COMMAND_LINE_TOO_LONG = 116,
};

const platform::StringTable& LauncherStrings();

}  // namespace qorvel
