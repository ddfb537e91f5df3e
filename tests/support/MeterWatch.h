#pragma once
// A link's real progress meter as a test watches it: each meter that opens is noted with the
// window it belongs to (and so is the baud message, which is up while the first one opens), and
// at each of the link's dispatches a step of the test runs with the meter that is up. A transfer
// error that nothing dismisses ends the meter after a while: the test fails instead of waiting
// for ever.
#include "common/link/CComm.h"
#include "common/link/CMeterDlg.h"
#include "platform/ui/GuiApplication.h"

#include <QApplication>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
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

    qorvel::link::CMeterDlg* current = nullptr;
    std::vector<const QWindow*> meterOwners;
    std::vector<const QWindow*> baudOwners;

private:
    qorvel::link::CComm& comm_;
};

}  // namespace qvtest
