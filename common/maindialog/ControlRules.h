#pragma once
// Rules by which one control of a main dialog governs another.
#include "platform/ui/Dialog.h"

#include <cstdint>

namespace qorvel::maindialog {

// The factory's model-number edit: Set and Restore are usable only while it holds a model
// number from 1000 to 88500 (its first 8 characters read as a decimal number) and no get has
// left the record cleared (the controls then show a record it no longer holds). Normal mode
// changes nothing.
void FollowModelNumberEdit(platform::ui::Dialog& dialog, bool factoryMode, bool recordCleared);

// "Remain in Manual Mode" is shown while "Manual Button" is checked on a device whose parameter
// record is of version 3 or later.
void FollowManualButton(platform::ui::Dialog& dialog, std::uint16_t parameterVersion);

}  // namespace qorvel::maindialog
