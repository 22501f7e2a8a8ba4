// SPDX-License-Identifier: MIT
#include "SettingsChanges.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <windows.h>

namespace desktop {
namespace {

// Lives as the window's child; Qt takes the filter out again when it is destroyed.
class SettingsChangeForwarder : public QObject, public QAbstractNativeEventFilter {
public:
    explicit SettingsChangeForwarder(QWidget* window) : QObject(window), window_(window) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType == "windows_generic_MSG") {
            const MSG* msg = static_cast<const MSG*>(message);
            if (msg->message == WM_SETTINGCHANGE &&
                QWidget::find(reinterpret_cast<WId>(msg->hwnd)) == window_) {
                QEvent change(QEvent::LocaleChange);
                QCoreApplication::sendEvent(window_, &change);
            }
        }
        return false;  // Qt still sees it: the same message also announces theme changes
    }

private:
    QWidget* window_;
};

}  // namespace

void forwardSettingsChanges(QWidget* window) { new SettingsChangeForwarder(window); }

}  // namespace desktop
