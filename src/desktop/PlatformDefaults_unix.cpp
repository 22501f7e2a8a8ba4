// SPDX-License-Identifier: MIT
#include "PlatformDefaults.h"

#include <QByteArray>
#include <QtGlobal>

namespace desktop {

// Sets defaults through the environment, which Qt reads while the application object is
// constructed.
void choosePlatformDefaults() {
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
    }
    // Here, unlike above, an empty value counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    }
}

}  // namespace desktop
