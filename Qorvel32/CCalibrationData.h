#pragma once
// "Calibration Data": the AED's five calibration values read (Get), edited and written back
// (Set) with a check of what the AED then holds. The automation commands use the class
// without a window and move the values through the calibration file (RunFromFile).
#include "Qorvel32/CalibrationBlock.h"
#include "platform/doc/Archive.h"
#include "platform/ui/Dialog.h"

#include <string>
#include <utility>

namespace qorvel::exchange {
class ExchangeHost;
}

namespace qorvel32 {

struct CalibrationStart;

class CCalibrationData : public platform::ui::Dialog {
public:
    enum {
        IDD = 133,
        IDC_SET = 1008,
        IDC_GET = 1009,
        IDC_BATTERY_GROUP = 1010,
        IDC_SHOCK_CHARGES_WEIGHT = 1011,
        IDC_OPERATION_WEIGHT = 1013,
        IDC_STANDBY_DAYS_WEIGHT = 1015,
        IDC_PHASE1_CAPACITANCE = 1020,
        IDC_BIPHASIC_GROUP = 1022,
        IDC_COEFFICIENTS_CAPTION = 1023,
        IDC_ECG_ADC_OFFSET = 1024,
        IDC_BIPHASIC_STATUS = 1026,
        IDC_BATTERY_STATUS = 1027,
    };
    // The modes of RunFromFile: read the AED into the file, or the file into the AED.
    enum { kModeGetToFile = 3, kModeSetFromFile = 4 };

    explicit CCalibrationData(platform::ui::Dialog* parent = nullptr);

    // Mode 3: the values from the AED into the file at the path; mode 4: the file's values into
    // the AED. 0 when the file could not be opened, or when nothing could be written or sent (a
    // get that failed writes no file; a file without five values sends nothing), or the file
    // did not take its lines whole; otherwise 1,
    // whatever the AED answered (its failures are reported through the message routine). Any
    // other mode does nothing and gives 1.
    int RunFromFile(const std::string& path, int mode);

    // The buttons: Get reads the values from the AED, Set writes them and checks the answer.
    void OnGet();
    void OnSet();

    // Storing writes the five lines of the calibration file. Loading reads them: 0 when each of
    // the five lines held a value and nothing follows them (the members then hold them),
    // otherwise the number of the first line that holds none, or 6 for a file that goes on
    // after its fifth line (the members are left as they were).
    int Serialize(platform::Archive& archive);

    // Moves the members into the edits or, saving, back; false when an edit does not hold a
    // value (the user has been told). Without a window there is nothing to move.
    bool UpdateData(bool saveAndValidate);

    CalibrationValues m_values{};

protected:
    bool OnInitDialog() override;

private:
    // True when the AED's values arrived (and were taken into the members).
    bool GetFromDevice();
    // True when the AED stored the values sent, as its answer shows.
    bool SetInDevice();
    void SetStatusLine(int id, unsigned textId);

    qorvel::exchange::ExchangeHost& host_;
};

// The texts of the status lines (battery, biphasic) after a get of these values, and after a
// set of `sent` that the AED answered with `returned` and a zero status word.
std::pair<unsigned, unsigned> CalibrationLinesAfterGet(const CalibrationValues& received);
std::pair<unsigned, unsigned> CalibrationLinesAfterSet(const CalibrationValues& sent, const CalibrationValues& returned);

platform::ui::DialogTemplate CalibrationDataTemplate();

// "&Calibration": the dialog, modally over the parent, starting from the given values.
int RunCalibrationDlg(platform::ui::Dialog* parent, const CalibrationStart& start);

}  // namespace qorvel32
