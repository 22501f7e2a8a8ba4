// SPDX-License-Identifier: MIT
#include "LocaleTimeSettings.h"

#include <algorithm>

namespace timetext {
namespace {

// nullopt makes formatTimeOfDay fall back to "am" or "pm"; an empty string would make it print no
// designator.
std::optional<std::string> designator(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text.toStdString();
}

// 'p' is not listed: timeSettingsFromPattern consumes it only directly after an 'a' or 'A', and
// elsewhere it is literal text.
bool isFieldLetter(QChar c) {
    return c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u'z' || c == u'a' ||
           c == u'A' || c == u't' || c == u'b' || c == u'B';
}

// "AP"/"ap" is Qt's designator; "B" and "b", day periods in the locale data (zh_TW:
// "Bh:mm:ss"), stand where a designator stands and read as one.
bool isDesignatorLetter(QChar c) { return c == u'a' || c == u'A' || c == u'b' || c == u'B'; }

}  // namespace

// Scans the pattern once, collecting literal text until a field letter ends it. In "h:mm:ss AP"
// the h gives an hour without leading zero, mm takes the ":" before it as separator, and AP after
// the hour makes a 12-hour clock with the designator behind.
TimeFormatSettings timeSettingsFromPattern(const QString& pattern, const QString& morningText,
                                           const QString& eveningText) {
    bool hourSeen = false;
    bool hourIsTwelveHourStyle = false;
    bool designatorSeen = false;
    bool designatorFirst = false;
    bool separatorFound = false;
    int hourDigits = 1;
    QString separator;
    QString literal;  // text since the last field

    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            // Quoted text; '' stands for one quote, inside quotes or outside.
            if (i + 1 < n && pattern.at(i + 1) == u'\'') {
                literal += u'\'';
                i += 2;
                continue;
            }
            ++i;
            // A quote that is not closed takes the rest of the pattern as literal text.
            while (i < n) {
                if (pattern.at(i) == u'\'') {
                    if (i + 1 < n && pattern.at(i + 1) == u'\'') {
                        literal += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += pattern.at(i++);
            }
            continue;
        }
        if (!isFieldLetter(c)) {
            literal += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && pattern.at(i + run) == c) {
            ++run;
        }
        if (isDesignatorLetter(c)) {
            if ((c == u'a' || c == u'A') && i + run < n &&
                (pattern.at(i + run) == u'p' || pattern.at(i + run) == u'P')) {
                ++run;
            }
            if (!designatorSeen) {
                designatorSeen = true;
                // The first designator decides: "AP h:mm" puts it before the time, "h:mm AP" after
                // it.
                designatorFirst = !hourSeen;
            }
        } else if ((c == u'h' || c == u'H') && !hourSeen) {
            hourSeen = true;
            hourIsTwelveHourStyle = c == u'h';
            hourDigits = static_cast<int>(run);
        } else if (c == u'm' && hourSeen && !separatorFound) {
            separatorFound = true;
            separator = literal;
        }
        // A field, even an ignored one, drops the text before it, so the separator is just what
        // stands directly before the first minutes that follow the hour.
        literal.clear();
        i += run;
    }

    TimeFormatSettings settings;
    settings.leadingZero = hourDigits >= 2;
    // Qt counts h as 0 to 23 unless a designator is present, and H as 0 to 23 even with one, so
    // both conditions are needed.
    settings.twelveHourClock = hourIsTwelveHourStyle && designatorSeen;
    settings.designatorBefore = designatorFirst;
    // Text with a letter in it is words ("時", "시"), not a separator: the locale names none.
    const bool words =
        std::any_of(separator.cbegin(), separator.cend(), [](QChar c) { return c.isLetter(); });
    // "H時mm分" yields an empty separator here, which formatTimeOfDay turns into ":".
    settings.separator = words ? std::string() : separator.toStdString();
    settings.morningDesignator = designator(morningText);
    settings.eveningDesignator = designator(eveningText);
    return settings;
}

TimeFormatSettings readLocaleTimeSettings(const QLocale& locale) {
    return timeSettingsFromPattern(locale.timeFormat(QLocale::LongFormat), locale.amText(),
                                   locale.pmText());
}

}  // namespace timetext
