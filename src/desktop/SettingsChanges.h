// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace desktop {

// Makes the window receive a QEvent::LocaleChange whenever the system announces changed user
// settings (the locale's among them), for as long as the window lives. Windows announces them
// with WM_SETTINGCHANGE, which Qt does not pass on as a locale change; elsewhere the platform
// announces nothing more than Qt already passes on.
void forwardSettingsChanges(QWidget* window);

}  // namespace desktop
