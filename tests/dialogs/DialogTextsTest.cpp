// Every dialog, rendered offscreen with its longest texts: each text must fit the control that
// shows it, without a control cut by the window or lying over another, and dialogs whose texts
// are fixed keep the size their template gives them.
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/CommandDialogs.h"
#include "Qorvel10/ModuleCommandHost.h"
#include "Qorvel10/data/CommandTables.h"
#include "common/exchange/ExchangeStrings.h"
#include "common/link/CBaudDlg.h"
#include "common/link/CComm.h"
#include "common/link/CMeterDlg.h"
#include "common/link/LinkSetupStrings.h"
#include "common/link/LinkStrings.h"
#include "common/link/PortDialogs.h"
#include "common/link/PortSettingsHost.h"
#include "common/parameters/CParametersDlg.h"
#include "Qorvel10/ModuleHost.h"
#include "Qorvel10/data/ModuleTables.h"
#include "platform/ui/GuiApplication.h"
#include "tests/link/FakeLinkHost.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace qorvel::link;
using platform::ui::Dialog;

std::string Describe(const QString& text) { return "\"" + text.toStdString() + "\""; }

// What a label needs to show its text whole, wrapped at its width as the label wraps it.
QSize LabelNeeds(const QLabel& label) {
    const QRect room = label.contentsRect();
    const int flags = static_cast<int>(label.alignment()) | Qt::TextWordWrap;
    return label.fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), flags, label.text()).size();
}

void CheckLabel(const QLabel& label, std::vector<std::string>& problems) {
    const QSize needs = LabelNeeds(label);
    const QSize has = label.contentsRect().size();
    if (needs.width() > has.width() || needs.height() > has.height())
        problems.push_back("label " + Describe(label.text()) + " needs " + std::to_string(needs.width()) + "x" +
                           std::to_string(needs.height()) + ", has " + std::to_string(has.width()) + "x" +
                           std::to_string(has.height()));
}

void CheckButton(const QAbstractButton& button, std::vector<std::string>& problems) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(&button)) contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox*>(&button)) contents = QStyle::SE_CheckBoxContents;
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    const QSize needs = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    if (needs.width() > room.width() || needs.height() > room.height())
        problems.push_back("button " + Describe(button.text()) + " needs " + std::to_string(needs.width()) +
                           " pixels, has " + std::to_string(room.width()));
}

void CheckList(const QTreeWidget& list, std::vector<std::string>& problems) {
    // Item texts are drawn inside a margin on either side.
    const int margins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    for (int column = 0; column < list.columnCount(); ++column) {
        const int width = list.columnWidth(column);
        if (list.header()->sectionSizeHint(column) > width)
            problems.push_back("heading " + Describe(list.headerItem()->text(column)) + " is cut");
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            const QString text = list.topLevelItem(row)->text(column);
            if (list.fontMetrics().horizontalAdvance(text) + margins > width)
                problems.push_back("cell " + Describe(text) + " is cut by its column of " + std::to_string(width));
        }
    }
    if (list.header()->length() > list.viewport()->width())
        problems.push_back("the columns scroll sideways: " + std::to_string(list.header()->length()) + " in " +
                           std::to_string(list.viewport()->width()));
}

// A group box frames the controls that lie inside it.
bool Frames(const QWidget* box, const QWidget* control) {
    return qobject_cast<const QGroupBox*>(box) && box->geometry().contains(control->geometry());
}

// Everything that keeps a text of the shown dialog from being read whole.
std::vector<std::string> Problems(const Dialog& dialog, bool mayGrow) {
    // Lists lay out their rows and scroll bars late, and their columns only after that.
    if (QWidget* window = dialog.Window())
        for (auto* list : window->findChildren<QTreeWidget*>()) list->doItemsLayout();
    platform::ui::PumpMessages();
    std::vector<std::string> problems;
    QWidget* window = dialog.Window();
    if (!window) return {"no window"};
    const QSize templateSize(dialog.MapDialogUnits(dialog.Template().cx, true),
                             dialog.MapDialogUnits(dialog.Template().cy, false));
    if (!mayGrow && window->size() != templateSize)
        problems.push_back("the window grew from " + std::to_string(templateSize.width()) + "x" +
                           std::to_string(templateSize.height()) + " to " + std::to_string(window->width()) + "x" +
                           std::to_string(window->height()));
    std::vector<QWidget*> shown;
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!control->isHidden()) shown.push_back(control);
    for (QWidget* control : shown) {
        if (auto* label = qobject_cast<QLabel*>(control)) CheckLabel(*label, problems);
        else if (auto* button = qobject_cast<QAbstractButton*>(control)) CheckButton(*button, problems);
        else if (auto* list = qobject_cast<QTreeWidget*>(control)) CheckList(*list, problems);
        if (!window->rect().contains(control->geometry()))
            problems.push_back(control->metaObject()->className() + std::string(" reaches out of the window"));
        for (QWidget* other : shown)
            if (other < control && other->geometry().intersects(control->geometry()) && !Frames(other, control) &&
                !Frames(control, other))
                problems.push_back(std::string(control->metaObject()->className()) + " lies over " +
                                   other->metaObject()->className());
    }
    return problems;
}

class PortSettings : public PortSettingsHost {
public:
    int Port() const override { return 8; }
    void SetPort(int) override {}
    std::uint32_t MoreComPorts() const override { return 1; }  // all eight ports shown
    void SetMoreComPorts(std::uint32_t) override {}
    void SetUartType(std::uint8_t) override {}
    void WriteSetting(int) override {}
    void RunComPortDlg() override {}
    void RunResultsDlg() override {}
};

// Every name and every value the Selectable Options list can show, over the choices that
// change them.
std::pair<std::set<std::string>, std::set<std::string>> SelectableOptionTexts() {
    std::set<std::string> names, values;
    for (int set = 0; set <= 2; ++set)
        for (int choice = 0; choice <= 5; ++choice)
            for (int energy : {200, 300})
                for (bool thirty : {false, true})
                    for (int type : {3, 6}) {
                        qorvel::parameters::OpParms record;
                        const std::string eight = "88888888";
                        std::copy(eight.begin(), eight.end(), record.MutableSerialField().begin());
                        std::copy(eight.begin(), eight.end(), record.MutableModelField().begin());
                        record.SetCprPromptSet(static_cast<std::uint16_t>(set));
                        record.SetCprPrompt(static_cast<std::uint16_t>(choice));
                        record.SetStartupPrompt(static_cast<std::uint16_t>(choice % 4));
                        record.SetEnergyProtocol(static_cast<std::uint16_t>(choice % 4));
                        record.SetSecondShockEnergy(static_cast<std::uint16_t>(energy));
                        record.SetSvtRate(std::array<std::uint16_t, 3>{330, 0, 65535}[choice % 3]);
                        record.SetPromptSoundLevel(static_cast<std::uint16_t>(choice));
                        record.SetRemainInManualMode(static_cast<std::uint16_t>(choice));
                        record.SetCprTime(65535);
                        record.SetMaxShocks(65535);
                        record.SetVfVtRate(65535);
                        record.SetLcdContrast(100);
                        record.SetDaylightSaving(static_cast<std::uint16_t>(choice % 2));
                        record.SetCprConfigBits(choice % 2 ? 0xFFFF : 0);
                        const auto rows = qorvel10::BuildSelectableOptions({
                            .record = record,
                            .isSupported = [](int) { return true; },
                            .factoryMode = true,
                            .thirtySecondCprPrompts = thirty,
                            .aedType = [type] { return type; },
                        });
                        for (const auto& row : rows) {
                            names.insert(row.name);
                            values.insert(row.value);
                        }
                    }
    return {names, values};
}

class DialogTexts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform::ui::EnsureGuiApplication()); }
};

TEST_F(DialogTexts, TheMeterShowsEveryStatusWhole) {
    platform::time::ManualClock clock;
    qvtest::FakeLinkHost host;
    CComm comm{host, LinkSettings{}, clock};
    auto meter = CMeterDlg::Open(comm);
    ASSERT_NE(meter, nullptr);
    auto& dialog = static_cast<CMeterDlg&>(*meter);
    std::vector<std::string> statuses;
    for (std::size_t i = 0; i < kLinkStringCount; ++i) statuses.emplace_back(kLinkStrings[i].text);
    for (unsigned step : {TXT_SENDING_COMMAND, TXT_RECEIVING_DEVICE_ID})
        for (std::size_t i = 0; i < kLinkSetupStringCount; ++i)
            if (kLinkSetupStrings[i].id == step) statuses.emplace_back(kLinkSetupStrings[i].text);
    // The steps of the command dialogs' exchanges.
    for (unsigned step : {9530u, 9531u, 9539u}) statuses.push_back(qorvel10::CommandHost().LoadText(step));
    EXPECT_EQ(Problems(dialog, false), std::vector<std::string>{}) << "as it opens";
    for (const std::string& status : statuses) {
        dialog.SetStatusText(status);
        dialog.SetPercentText("100%");
        EXPECT_EQ(Problems(dialog, true), std::vector<std::string>{}) << status;
    }
}

TEST_F(DialogTexts, TheLinksOtherDialogsKeepTheirSizeAndShowTheirTextsWhole) {
    qvtest::FakeLinkHost host;
    PortSettings settings;
    int choice = 0;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Dialog>()> make;
    };
    const auto results = [&host](std::uint8_t status) {
        return [&host, status] {
            const std::array<std::uint8_t, 5> all{status, status, status, status, status};
            return std::make_unique<CComResultsDlg>(host, std::span<const std::uint8_t, 5>(all));
        };
    };
    const Case cases[] = {
        {"baud", [] { return std::make_unique<CBaudDlg>(); }},
        {"options", [&] { return std::make_unique<COptionsDlg>(choice); }},
        {"port", [&] { return std::make_unique<CComPortDlg>(settings); }},
        {"selection method", [] { return std::make_unique<CAutoDetectDlg>(nullptr); }},
        {"results, not set", results(0)},
        {"results, available", results(1)},
        {"results, not available", results(2)},
        {"results, detected", results(4)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Dialog> dialog = c.make();
        ASSERT_TRUE(dialog->Create()) << c.name;
        EXPECT_EQ(Problems(*dialog, false), std::vector<std::string>{}) << c.name;
    }
}

TEST_F(DialogTexts, SelectableOptionsShowsTheLongestNamesAndValuesWithoutScrollingSideways) {
    qorvel::parameters::CParametersDlg dialog(qorvel10::ParameterHost());
    ASSERT_TRUE(dialog.Create());
    constexpr int list = qorvel::parameters::CParametersDlg::IDC_PARAMETER_LIST;
    dialog.DeleteAllItems(list);
    const auto [nameSet, valueSet] = SelectableOptionTexts();
    const std::vector<std::string> names(nameSet.begin(), nameSet.end()), values(valueSet.begin(), valueSet.end());
    ASSERT_GE(names.size(), 20u);
    for (std::size_t row = 0; row < std::max(names.size(), values.size()); ++row) {
        const int at = dialog.InsertItem(list, static_cast<int>(row), names[row % names.size()]);
        dialog.SetItemText(list, at, 1, values[row % values.size()]);
    }
    EXPECT_EQ(Problems(dialog, false), std::vector<std::string>{});
}

TEST_F(DialogTexts, TheCommandDialogsShowTheirTextsWhole) {
    {
        qorvel10::CBatterySettingDlg battery;
        ASSERT_TRUE(battery.Create());
        EXPECT_EQ(Problems(battery, false), std::vector<std::string>{}) << "battery, lot number";
        battery.ClickButton(qorvel::factory::CBatterySettingDlg::IDC_SET_LOT_NUMBER);
        EXPECT_EQ(Problems(battery, false), std::vector<std::string>{}) << "battery, modes";
    }
    {
        qorvel10::CMBatDlg console;
        ASSERT_TRUE(console.Create());
        EXPECT_EQ(Problems(console, false), std::vector<std::string>{}) << "console";
        // Every caption a fixture command shows above the value.
        for (const auto& command : qorvel10::ModuleConsoleTable().fixtureCommands) {
            console.SetDlgItemText(qorvel::factory::CMBatDlg::IDC_DATA_CAPTION,
                                   qorvel::exchange::TextOf(qorvel10::CommandHost(), command.caption));
            EXPECT_EQ(Problems(console, false), std::vector<std::string>{}) << command.name;
        }
    }
    qorvel::identifiers::CUserInfo userInfo(qorvel10::CommandHost());
    qorvel::identifiers::CUserBattID batteryId(qorvel10::CommandHost());
    for (Dialog* page : std::initializer_list<Dialog*>{&userInfo, &batteryId}) {
        ASSERT_TRUE(page->Create());
        EXPECT_EQ(Problems(*page, false), std::vector<std::string>{}) << page->Template().caption;
    }
}

}  // namespace
