/*
 * Routes the Qt session manager's commit-data request into End, which logs the reason and runs the
 * callback given at construction.
 */
#include "platform/session/SessionEnd.h"

#include "platform/common/LogCategories.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace levora {

SessionEnd::SessionEnd(std::function<void()> onEnd, QObject* parent)
    : QObject(parent), onEnd_(std::move(onEnd)) {
    // qobject_cast yields null when only a QCoreApplication runs, and then no session hook is
    // connected.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { End("the desktop session ends"); });
    }
}

void SessionEnd::End(const char* why) {
    qCInfo(levoraApp, "asked to end: %s", why);
    onEnd_();
}

} // namespace levora
