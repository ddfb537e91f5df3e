/*
 * Computes the main dialog's few choices that are not plain tables: the CPR prompt text for each
 * value, the two rate texts, which Options choice re-establishes the link, and the About box
 * lines.
 */
#include "Qorvel10/data/MainDialogData.h"

#include "common/maindialog/MainDialogHost.h"
#include "common/parameters/ParameterHost.h"
#include "common/version/VersionInfo.h"

namespace qorvel10 {

// Only values 1 and 2 have a second text. For example (2, true) gives 5232, (2, false) gives 5222,
// and 7 gives 0. kCprPromptListTexts holds the results for the true case.
unsigned CprPromptTextId(int value, bool thirtySecondPrompts) {
    switch (value) {
    case 0: return 5221;
    case 1: return thirtySecondPrompts ? 5231 : 5223;
    case 2: return thirtySecondPrompts ? 5232 : 5222;
    case 3: return 5224;
    case 4: return 5225;
    default: return 0;
    }
}

RateTexts MainDialogRateTexts(const qorvel::parameters::ParameterHost& host) {
    return RateTexts{host.LoadText(5132), host.LoadText(5233), false};
}

// The Options dialog's second choice ("Establish Com Speed") opens the link afresh; any other
// selects the port.
OptionsAction MainDialogOptionsRouting(int choice) {
    return choice == 2 ? OptionsAction::EstablishSpeed : OptionsAction::SelectPort;
}

AboutBox MainDialogAboutBox(qorvel::maindialog::MainDialogHost& host) {
    std::string shortVersion, specialBuild;
    qorvel::GetVersionStrings(shortVersion, specialBuild);
    AboutBox box;
    // Built as the text of 9595, one space, the short version, two spaces, then the special build.
    box.versionLine = host.Parameters().LoadText(9595) + " " + shortVersion + "  " + specialBuild;
    box.deviceLine = "Device configuration software for automated external defibrillators";
    box.hideDeviceLineInFactory = true;
    return box;
}

}  // namespace qorvel10
