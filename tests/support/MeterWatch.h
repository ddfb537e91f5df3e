#pragma once
// A link's real progress meter as a test watches it: each meter that opens is noted with the
// window it belongs to (and so is the baud message, which is up while the first one opens), and
// at each of the link's dispatches a step of the test runs with the meter that is up. A transfer
// error that nothing dismisses ends the meter after a while: the test fails instead of waiting
// for ever.
#include "common/link/CComm.h"
#include "common/link/CMeterDlg.h"
#include "platform/ui/GuiApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

inline QWidget* VisibleWindowTitled(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) return w;
    return nullptr;
}

// The window the window belongs to (its transient parent), if any.
inline const QWindow* OwnerOf(QWidget* window) {
    return window && window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
}

// A moment in a meter's life: the first of the link's dispatches at which the meter shows the
// status (and the percentage, where one is given), once it has shown `after` (where given).
struct MeterMoment {
    std::string status;
    std::string percent = {};
    std::string after = {};
};

class MeterWatch {
public:
    explicit MeterWatch(qorvel::link::CComm& comm) : comm_(comm) {}

    // The link opens real meters on the window system from now on, each one noted.
    void Install() {
        comm_.SetWindowSystemCheck(nullptr);
        comm_.SetMeterFactory(Factory());
    }
    qorvel::link::CComm::MeterFactory Factory() {
        return [this](qorvel::link::CComm& comm) {
            auto meter = qorvel::link::CMeterDlg::Open(comm);
            current = static_cast<qorvel::link::CMeterDlg*>(meter.get());
            meterOwners.push_back(OwnerOf(current ? current->Window() : nullptr));
            if (QWidget* baud = VisibleWindowTitled("Baud Rate Message")) baudOwners.push_back(OwnerOf(baud));
            return meter;
        };
    }

    // The link's dispatch of events: `atPump` first, with the meter that is up.
    void AtEachPump(std::function<void(qorvel::link::CMeterDlg&)> atPump) {
        comm_.SetEventPump([this, atPump, waiting = 0]() mutable {
            if (current && comm_.m_bMeterShown) {
                if (atPump) atPump(*current);
                const bool error = comm_.m_bMeterShown && current->GetDlgItemText(qorvel::link::CMeterDlg::IDC_STATUS)
                                                              .starts_with("Error Code");
                waiting = error ? waiting + 1 : 0;
                if (waiting == 500) {
                    ADD_FAILURE() << "a transfer error stayed in the meter";
                    comm_.CloseMeter();
                }
            }
            platform::ui::PumpMessages();
        });
    }

    // `action` runs once, with the meter, at the moment given of the meter that opens as the
    // meter-th one (counted over the watch's life, 1 for the first).
    void AtMoment(std::size_t meter, MeterMoment moment, std::function<void(qorvel::link::CMeterDlg&)> action) {
        AtEachPump([this, meter, moment = std::move(moment), action = std::move(action), done = false,
                    seenAfter = false](qorvel::link::CMeterDlg& shown) mutable {
            if (done || meterOwners.size() != meter) return;
            const std::string status = shown.GetDlgItemText(qorvel::link::CMeterDlg::IDC_STATUS);
            if (!moment.after.empty() && status == moment.after) seenAfter = true;
            if (status != moment.status || (!moment.after.empty() && !seenAfter) ||
                (!moment.percent.empty() && shown.GetDlgItemText(qorvel::link::CMeterDlg::IDC_PERCENT) != moment.percent))
                return;
            done = true;
            action(shown);
        });
    }

    // The user clicks Cancel in the meter at that moment; `atClick` runs just before, to note
    // what the test needs of that moment (or to press a key there too).
    void CancelAt(std::size_t meter, MeterMoment moment, std::function<void()> atClick = nullptr) {
        AtMoment(meter, std::move(moment), [this, atClick = std::move(atClick)](qorvel::link::CMeterDlg& shown) {
            if (atClick) atClick();
            ++cancelClicks;
            ClickNow(*shown.GetDlgItem(qorvel::link::CMeterDlg::IDC_CANCEL));
            // A Cancel the meter took closed it at once.
            if (!comm_.m_bMeterShown) ++cancelsTaken;
        });
    }
    void CancelAt(std::size_t meter, std::string status, std::function<void()> atClick = nullptr) {
        CancelAt(meter, MeterMoment{std::move(status)}, std::move(atClick));
    }

    // What the user does while `active` holds: presses Escape once, where `escapeAt` is not
    // empty, when the meter first shows that status, and closes each transfer error the meter
    // shows with its Cancel.
    struct ErrorsClosed {
        bool escaped = false;
        std::vector<std::string> errors;  // one per meter that showed one
    };
    void EscapeAndCloseErrors(std::string escapeAt, const bool& active, ErrorsClosed& seen) {
        AtEachPump([this, escapeAt = std::move(escapeAt), &active, &seen,
                    erredMeter = std::size_t{0}](qorvel::link::CMeterDlg& meter) mutable {
            if (!active) return;
            const std::string status = meter.GetDlgItemText(qorvel::link::CMeterDlg::IDC_STATUS);
            if (!escapeAt.empty() && !seen.escaped && status == escapeAt) {
                seen.escaped = true;
                PressKeyNow(*meter.Window(), Qt::Key_Escape);
                EXPECT_EQ(comm_.m_bMeterShown, 1) << "the Escape was taken as a Cancel";
            }
            if (!status.starts_with("Error Code")) return;
            if (std::exchange(erredMeter, meterOwners.size()) != meterOwners.size()) seen.errors.push_back(status);
            ClickNow(*meter.GetDlgItem(qorvel::link::CMeterDlg::IDC_CANCEL));
        });
    }

    qorvel::link::CMeterDlg* current = nullptr;
    int cancelClicks = 0;
    int cancelsTaken = 0;  // of the clicks, those after which the meter was gone
    std::vector<const QWindow*> meterOwners;
    std::vector<const QWindow*> baudOwners;

private:
    qorvel::link::CComm& comm_;
};

}  // namespace qvtest
