#include "platform/ui/StartDetached.h"

#include <QProcess>
#include <QStringList>

namespace platform::ui {

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const auto& argument : arguments) list << QString::fromStdString(argument);
    // QProcess runs the program directly (no shell) and reaps it, so no child is left behind.
    return QProcess::startDetached(QString::fromStdString(program), list);
}

}  // namespace platform::ui
