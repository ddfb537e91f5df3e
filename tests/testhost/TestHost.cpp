// qvtesthost: a host for the device modules' COM classes, for tests (not part of the system:
// the launcher creates only the current generation). It creates each named class through the
// component layer, in this one process, calls the named Start method with a command line and
// isfactory, and prints what came back.
//   qvtesthost [--exit-dialogs | --describe-dialogs] <progid> <Start|Start2|Start3> <cmdline> <isfactory> [...]
// One line per call: "<progid> <method> errCode=<n>", for Start2 and Start3 followed by
// " aedInfo=<the 60 bytes in hexadecimal>". With --exit-dialogs every modal window that opens
// is ended, with its "&Exit" button where it has one. --describe-dialogs does the same and first
// prints the window: a line 'window "<title>"', then one line per shown control that the user
// works, in the window's order: '  <edit|button|check|radio|list|spin> "<text>" enabled|disabled'
// (a line break in a text printed as \n). Exit status 0 when every call was made, 2 for a wrong
// command line, 3 when a class could not be created.
#include "Qorvel10/IQorvel10x.h"
#include "Qorvel32/IQorvel9.h"
#include "platform/com/Activation.h"
#include "platform/ui/GuiApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace platform::com;

struct Call {
    std::string progid;
    std::string method;
    std::string cmdline;
    int isfactory = 0;
};

// One created class, called through its own interface; both interfaces have the Start methods
// in the same slots.
class Server {
public:
    virtual ~Server() = default;
    virtual HRESULT Start(unsigned char* cmdline, int* errCode) = 0;
    virtual HRESULT Start2(unsigned char* cmdline, unsigned char** aedInfo, int* errCode) = 0;
    virtual HRESULT Start3(unsigned char* cmdline, unsigned char** aedInfo, int isfactory, int* errCode) = 0;
};

template <class Interface>
class ServerOf final : public Server {
public:
    explicit ServerOf(Interface* object) : object_(object) {}
    ~ServerOf() override { object_->Release(); }
    HRESULT Start(unsigned char* cmdline, int* errCode) override { return object_->Start(cmdline, errCode); }
    HRESULT Start2(unsigned char* cmdline, unsigned char** aedInfo, int* errCode) override {
        return object_->Start2(cmdline, aedInfo, errCode);
    }
    HRESULT Start3(unsigned char* cmdline, unsigned char** aedInfo, int isfactory, int* errCode) override {
        return object_->Start3(cmdline, aedInfo, isfactory, errCode);
    }

private:
    Interface* object_;
};

template <class Interface>
std::unique_ptr<Server> Create(const CLSID& clsid, const IID& iid, HRESULT& hr) {
    Interface* object = nullptr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(&object));
    if (FAILED(hr) || !object) return nullptr;
    return std::make_unique<ServerOf<Interface>>(object);
}

std::unique_ptr<Server> CreateByProgId(const std::string& progid, HRESULT& hr) {
    CLSID clsid{};
    hr = CLSIDFromProgID(progid, &clsid);
    if (FAILED(hr)) return nullptr;
    if (clsid == qorvel32::CLSID_Qorvel9) return Create<qorvel32::IQorvel9>(clsid, qorvel32::IID_IQorvel9, hr);
    if (clsid == qorvel10::CLSID_Qorvel10x) return Create<qorvel10::IQorvel10x>(clsid, qorvel10::IID_IQorvel10x, hr);
    hr = E_NOINTERFACE;
    return nullptr;
}

std::string Escaped(const QString& text) {
    std::string out;
    for (char c : text.toStdString()) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

void Describe(QWidget& window) {
    std::printf("window \"%s\"\n", Escaped(window.windowTitle()).c_str());
    for (QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden()) continue;
        const char* kind = nullptr;
        QString text;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) kind = "edit", text = edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(w)) kind = "list", text = combo->currentText();
        else if (qobject_cast<QScrollBar*>(w)) kind = "spin";
        else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            kind = qobject_cast<QCheckBox*>(w) ? "check" : qobject_cast<QRadioButton*>(w) ? "radio" : "button";
            text = button->text();
        }
        if (!kind) continue;
        std::printf("  %s \"%s\" %s\n", kind, Escaped(text).c_str(), w->isEnabled() ? "enabled" : "disabled");
    }
    std::fflush(stdout);
}

// Ends every modal window that opens while the calls run, having described it when asked.
void EndModalWindowsAsTheyOpen(bool describe) {
    auto* timer = new QTimer(qApp);  // owned by the application
    QObject::connect(timer, &QTimer::timeout, [describe] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window) return;
        if (describe) Describe(*window);
        for (auto* button : window->findChildren<QAbstractButton*>())
            if (button->text() == "&Exit" && button->isEnabled()) return button->click();
        window->close();
    });
    timer->start(20);
}

int Usage() {
    std::fprintf(stderr, "usage: qvtesthost [--exit-dialogs | --describe-dialogs] <progid> <Start|Start2|Start3> "
                         "<cmdline> <isfactory> [...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    bool exitDialogs = false;
    bool describeDialogs = false;
    if (!args.empty() && (args.front() == "--exit-dialogs" || args.front() == "--describe-dialogs")) {
        exitDialogs = true;
        describeDialogs = args.front() == "--describe-dialogs";
        args.erase(args.begin());
    }
    if (args.empty() || args.size() % 4 != 0) return Usage();
    std::vector<Call> calls;
    for (std::size_t i = 0; i < args.size(); i += 4) {
        Call call{std::string(args[i]), std::string(args[i + 1]), std::string(args[i + 2]), std::atoi(args[i + 3].data())};
        if (call.method != "Start" && call.method != "Start2" && call.method != "Start3") return Usage();
        calls.push_back(std::move(call));
    }

    // The GUI application --exit-dialogs makes ends before the process does, on every return.
    struct EndGuiApplication {
        ~EndGuiApplication() { platform::ui::ReleaseGuiApplication(); }
    } endGuiApplication;
    if (exitDialogs) {
        if (!platform::ui::EnsureGuiApplication()) {
            std::fprintf(stderr, "qvtesthost: no display for --exit-dialogs\n");
            return 2;
        }
        EndModalWindowsAsTheyOpen(describeDialogs);
    }

    CoInitialize();
    std::map<std::string, std::unique_ptr<Server>> servers;
    for (Call& call : calls) {
        auto& server = servers[call.progid];
        if (!server) {
            HRESULT hr = S_OK;
            server = CreateByProgId(call.progid, hr);
            if (!server) {
                std::fprintf(stderr, "qvtesthost: cannot create %s (0x%08X)\n", call.progid.c_str(),
                             static_cast<unsigned>(hr));
                return 3;
            }
        }
        std::array<unsigned char, 60> aedInfo{};
        auto* line = reinterpret_cast<unsigned char*>(call.cmdline.data());
        auto* buffer = reinterpret_cast<unsigned char**>(aedInfo.data());
        int errCode = -1;
        HRESULT hr = call.method == "Start"    ? server->Start(line, &errCode)
                     : call.method == "Start2" ? server->Start2(line, buffer, &errCode)
                                               : server->Start3(line, buffer, call.isfactory, &errCode);
        std::printf("%s %s errCode=%d", call.progid.c_str(), call.method.c_str(), errCode);
        if (call.method != "Start") {
            std::printf(" aedInfo=");
            for (unsigned char b : aedInfo) std::printf("%02X", b);
        }
        std::printf("%s\n", FAILED(hr) ? " failed" : "");
        std::fflush(stdout);
    }
    servers.clear();
    CoUninitialize();
    return 0;
}
