// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>

#include "TimeOfDayText.h"

namespace timetext {

// Derives the six time settings from a Qt time pattern ("h:mm:ss AP t") and the locale's
// morning and evening texts. Fields other than hour, minute, second and designator are
// ignored; an empty designator text counts as one that could not be read.
TimeFormatSettings timeSettingsFromPattern(const QString& pattern, const QString& morningText,
                                           const QString& eveningText);

// The settings of the user's locale: its long time format and its designators.
TimeFormatSettings readLocaleTimeSettings(const QLocale& locale = QLocale::system());

}  // namespace timetext
