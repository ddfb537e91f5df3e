#pragma once
// The dialogs a main dialog's buttons open beyond its own: the identifier pages, the battery
// settings and the MBat console. Each module supplies them.
#include <string>

namespace platform::ui {
class Dialog;
}

namespace qorvel::maindialog {

class SubDialogs {
public:
    virtual ~SubDialogs() = default;
    virtual void RunUserDefinedIdentifiers(const std::string& caption, platform::ui::Dialog* parent) = 0;
    virtual void RunBatterySettings(platform::ui::Dialog* parent) = 0;
    virtual void RunMbat(platform::ui::Dialog* parent) = 0;
};

}  // namespace qorvel::maindialog
