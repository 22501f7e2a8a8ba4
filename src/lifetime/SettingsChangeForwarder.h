// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>

namespace lifetime {

// Windows announces changed user settings (the locale's among them) to every top-level
// window with WM_SETTINGCHANGE, which Qt does not pass on as a locale change there. While it
// lives, this filter does: the window that got the announcement receives a
// QEvent::LocaleChange. Elsewhere it sees no such message and does nothing.
class SettingsChangeForwarder : public QAbstractNativeEventFilter {
public:
    SettingsChangeForwarder();  // the application object must exist
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

}  // namespace lifetime
