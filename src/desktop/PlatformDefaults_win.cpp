// SPDX-License-Identifier: MIT
#include "PlatformDefaults.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <windows.h>

#include <string>

#include "lifetime/ApplicationTitle.h"

namespace desktop {

void choosePlatformDefaults() {
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
    }
    // Qt captions its own boxes with the application's name: the title, as ours are. It is
    // taken from the program file as Windows started it.
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    QCoreApplication::setApplicationName(
        lifetime::applicationTitle(QString::fromStdWString(path).replace(u'\\', u'/')));
}

}  // namespace desktop
