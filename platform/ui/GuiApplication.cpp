#include "platform/ui/GuiApplication.h"

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::ui {
namespace {

bool CanConnectUnix(const std::string& path, bool abstract) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() + 1 >= sizeof(addr.sun_path)) return false;
    std::size_t offset = abstract ? 1 : 0;  // abstract names start with a NUL byte
    std::memcpy(addr.sun_path + offset, path.data(), path.size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
    ::close(fd);
    return ok;
}

bool X11Reachable() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    std::string_view d(display);
    auto colon = d.rfind(':');
    if (colon == std::string_view::npos) return false;
    std::string_view host = d.substr(0, colon);
    std::string number(d.substr(colon + 1));
    if (auto dot = number.find('.'); dot != std::string::npos) number.resize(dot);
    if (number.empty()) return false;
    if (!host.empty() && host != "unix") return true;  // remote display: let the toolkit try
    std::string socketPath = "/tmp/.X11-unix/X" + number;
    return CanConnectUnix(socketPath, false) || CanConnectUnix(socketPath, true);
}

bool WaylandReachable() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name) return false;
    std::string path = name;
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime) return false;
        path = std::string(runtime) + "/" + path;
    }
    return CanConnectUnix(path, false);
}

// The application made here. It is never left to the static destructors at exit: they would end
// it after the toolkit's own state that was made after it and that its destructor still uses (a
// crash on the way out). A host ends it with ReleaseGuiApplication, a call into a module with
// GuiApplicationScope; one that is left at exit goes with the process.
QApplication*& OwnedApplication() {
    static QApplication* app = nullptr;
    return app;
}

}  // namespace

bool DisplayAvailable() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    if (const char* qpa = std::getenv("QT_QPA_PLATFORM"); qpa && *qpa) {
        std::string_view platform(qpa);
        platform = platform.substr(0, platform.find(':'));
        if (platform == "xcb") return X11Reachable();
        if (platform.starts_with("wayland")) return WaylandReachable();
        return true;  // offscreen, minimal, vnc, framebuffer: no server to reach
    }
    return WaylandReachable() || X11Reachable();
}

bool EnsureGuiApplication() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    if (QCoreApplication::instance()) return false;  // the host runs without widgets
    if (!DisplayAvailable()) return false;
    static int argc = 1;
    static char name[] = "qorvel";
    static char* argv[] = {name, nullptr};
    OwnedApplication() = new QApplication(argc, argv);
    return true;
}

void ReleaseGuiApplication() { delete std::exchange(OwnedApplication(), nullptr); }

GuiApplicationScope::GuiApplicationScope() : hadApplication_(QCoreApplication::instance() != nullptr) {}

GuiApplicationScope::~GuiApplicationScope() {
    if (!hadApplication_) ReleaseGuiApplication();
}

void PumpMessages() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SyncWithWindowSystem() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::sync();
}

}  // namespace platform::ui
