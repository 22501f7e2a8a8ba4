// SPDX-License-Identifier: MIT
#include "SettingsChangeForwarder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace lifetime {

bool SettingsChangeForwarder::nativeEventFilter(const QByteArray& eventType, void* message,
                                                qintptr*) {
#ifdef Q_OS_WIN
    if (eventType == "windows_generic_MSG") {
        // The pointer is a MSG only for this event type, so the cast must stay behind the check.
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_SETTINGCHANGE) {
            if (QWidget* window = QWidget::find(reinterpret_cast<WId>(msg->hwnd))) {
                QEvent change(QEvent::LocaleChange);
                // sendEvent delivers before it returns and takes no ownership, so the event can
                // live on the stack.
                QCoreApplication::sendEvent(window, &change);
            }
        }
    }
#else
    Q_UNUSED(eventType)
    Q_UNUSED(message)
#endif
    return false;  // Qt still sees it: the same message also announces theme changes
}

SettingsChangeForwarder::SettingsChangeForwarder() {
    // The base class's destructor takes the filter out again, so none is needed here.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

}  // namespace lifetime
