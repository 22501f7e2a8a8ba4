// SPDX-License-Identifier: MIT
#include <QtTest>

#include "timetext/LocaleTimeSettings.h"
#include "timetext/SystemClock.h"
#include "timetext/TimeOfDayText.h"
#include "timetext/WindowsTimeSettings.h"

namespace {

// Checks how a time of day becomes text, mostly through tables of input and expected result. The
// settings come from four sources: fields set directly, a Qt time pattern, a named QLocale, and
// six Windows locale strings. Whatever the source, the settings end in the same helper, format(),
// so a failing row points at the reader or the formatter by the test it belongs to. The marker
// below stands in a table cell for a value that could not be read. It is turned into nullopt
// before the tested code sees it, while an empty string is passed on as an empty string, because
// the two may give different texts.
const QString kUnreadable = QStringLiteral("<unreadable>");

// Keeps unreadable and empty apart. With a 12-hour clock at 14:03:07, nullopt must give "2:03:07
// pm" and an empty text "2:03:07", so an empty cell must not become nullopt here.
std::optional<std::string> designator(const QString& text) {
    if (text == kUnreadable) {
        return std::nullopt;
    }
    return text.toStdString();
}

// The formatter's UTF-8 result is decoded to QString, so that Korean or Japanese designators are
// compared as characters with the expected column.
QString format(const timetext::TimeFormatSettings& settings, int h, int m, int s) {
    return QString::fromStdString(timetext::formatTimeOfDay(settings, {h, m, s}));
}

}  // namespace

class TimeOfDayTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data: that one fills the table,
    // then the test runs once for each row. Rename both together, or QFETCH finds no data.
    void formatter_data();
    void formatter();
    void secondsAreCutNotRounded();
    void patternReader_data();
    void patternReader();
    void localeReader_data();
    void localeReader();
    void windowsValues_data();
    void windowsValues();
};

// The values of a row must follow the columns in order and type. Qt checks the types at run time,
// not the compiler, so swapping two of the three bool values goes unnoticed until a text differs.
void TimeOfDayTest::formatter_data() {
    // clang-format off
    QTest::addColumn<bool>("leadingZero");
    QTest::addColumn<bool>("twelveHour");
    QTest::addColumn<bool>("before");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("am");
    QTest::addColumn<QString>("pm");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");

    const QString u = kUnreadable;
    QTest::newRow("24h, leading zero") << true << false << false << ":" << u << u << QTime(14, 3, 7) << "14:03:07";
    QTest::newRow("24h, leading zero, morning") << true << false << false << ":" << u << u << QTime(9, 5, 1) << "09:05:01";
    QTest::newRow("24h, no leading zero") << false << false << false << ":" << u << u << QTime(9, 5, 1) << "9:05:01";
    QTest::newRow("24h, midnight") << false << false << false << ":" << u << u << QTime(0, 0, 0) << "0:00:00";
    // Readable designators must leave no trace on a 24-hour clock, nor may the am and pm fallback
    // show up in the rows above.
    QTest::newRow("24h ignores designators") << true << false << false << ":" << "AM" << "PM" << QTime(23, 59, 59) << "23:59:59";
    // Hour 0 is 0 modulo 12, which a 12-hour clock writes as 12.
    QTest::newRow("12h, 00:xx reads 12 am") << false << true << false << ":" << "AM" << "PM" << QTime(0, 15, 0) << "12:15:00 AM";
    QTest::newRow("12h, 11:xx") << false << true << false << ":" << "AM" << "PM" << QTime(11, 59, 59) << "11:59:59 AM";
    // Noon keeps its 12 but takes the evening designator, so the change lies between 11:59:59 and
    // 12:00:00.
    QTest::newRow("12h, 12:xx reads 12 pm") << false << true << false << ":" << "AM" << "PM" << QTime(12, 0, 0) << "12:00:00 PM";
    QTest::newRow("12h, 23:xx") << false << true << false << ":" << "AM" << "PM" << QTime(23, 45, 10) << "11:45:10 PM";
    // The leading zero applies to the converted hour: 13 becomes 1, then 01.
    QTest::newRow("12h, leading zero") << true << true << false << ":" << "AM" << "PM" << QTime(13, 5, 0) << "01:05:00 PM";
    QTest::newRow("12h, designator before") << false << true << true << ":" << "오전" << "오후" << QTime(14, 3, 7) << "오후 2:03:07";
    QTest::newRow("12h, designator before, 00:xx") << false << true << true << ":" << "午前" << "午後" << QTime(0, 1, 2) << "午前 12:01:02";
    QTest::newRow("one-character separator kept") << false << false << false << "." << u << u << QTime(14, 3, 7) << "14.03.07";
    // The middle dot is one character but two bytes in UTF-8. A length test that counted bytes
    // would take it for a longer separator and write colons.
    QTest::newRow("one non-ASCII character kept") << true << false << false << "·" << u << u << QTime(14, 3, 7) << "14·03·07";
    QTest::newRow("longer separator reads as colon") << true << false << false << " h " << u << u << QTime(14, 3, 7) << "14:03:07";
    QTest::newRow("empty separator reads as colon") << true << false << false << "" << u << u << QTime(14, 3, 7) << "14:03:07";
    QTest::newRow("unreadable designators: am and pm") << false << true << false << ":" << u << u << QTime(14, 3, 7) << "2:03:07 pm";
    QTest::newRow("unreadable designators, morning") << false << true << false << ":" << u << u << QTime(10, 0, 0) << "10:00:00 am";
    // The blank belongs to the designator: with an empty one the text ends at the seconds, without
    // a trailing blank.
    QTest::newRow("empty designators: none and no blank") << false << true << false << ":" << "" << "" << QTime(14, 3, 7) << "2:03:07";
    // clang-format on
}

void TimeOfDayTest::formatter() {
    QFETCH(bool, leadingZero);
    QFETCH(bool, twelveHour);
    QFETCH(bool, before);
    QFETCH(QString, separator);
    QFETCH(QString, am);
    QFETCH(QString, pm);
    QFETCH(QTime, time);
    QFETCH(QString, expected);

    timetext::TimeFormatSettings settings;
    settings.leadingZero = leadingZero;
    settings.twelveHourClock = twelveHour;
    settings.designatorBefore = before;
    // The separator needs no designator() call, as no row of this table marks it unreadable.
    settings.separator = separator.toStdString();
    settings.morningDesignator = designator(am);
    settings.eveningDesignator = designator(pm);
    QCOMPARE(format(settings, time.hour(), time.minute(), time.second()), expected);
}

// Timing is to the whole second: nine tenths and more still read as the second begun.
void TimeOfDayTest::secondsAreCutNotRounded() {
    // With 999 milliseconds, rounding would give 14:03:08.
    const timetext::TimeOfDay t = timetext::timeOfDay(QTime(14, 3, 7, 999));
    QCOMPARE(format(timetext::TimeFormatSettings{}, t.hour, t.minute, t.second),
             QString("14:03:07"));
    // Here rounding would carry through all three fields and leave the day.
    const timetext::TimeOfDay last = timetext::timeOfDay(QTime(23, 59, 59, 999));
    QCOMPARE(format(timetext::TimeFormatSettings{}, last.hour, last.minute, last.second),
             QString("23:59:59"));
}

// The reader must find the clock, the leading zero, the separator and the designator's place in
// the pattern alone. Two times are needed: 14:03:07 tells 12-hour from 24-hour, but on a 24-hour
// clock only 09:05:01 shows whether a zero is written.
void TimeOfDayTest::patternReader_data() {
    // clang-format off
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("am");
    QTest::addColumn<QString>("pm");
    QTest::addColumn<QString>("afternoon");  // 14:03:07
    QTest::addColumn<QString>("morning");    // 09:05:01

    // The t is Qt's time zone field. It must vanish together with the blank before it.
    QTest::newRow("HH:mm:ss t") << "HH:mm:ss t" << "AM" << "PM" << "14:03:07" << "09:05:01";
    QTest::newRow("h:mm:ss AP t") << "h:mm:ss AP t" << "AM" << "PM" << "2:03:07 PM" << "9:05:01 AM";
    QTest::newRow("H.mm.ss t") << "H.mm.ss t" << "ap." << "ip." << "14.03.07" << "9.05.01";
    QTest::newRow("AP h시 m분 s초 t") << "AP h시 m분 s초 t" << "오전" << "오후" << "오후 2:03:07" << "오전 9:05:01";
    // The sign after H is a single character, yet colons are expected: a letter does not count as
    // a separator, while a full stop or a blank does.
    QTest::newRow("H時mm分ss秒 t") << "H時mm分ss秒 t" << "午前" << "午後" << "14:03:07" << "9:05:01";
    QTest::newRow("t HH:mm:ss") << "t HH:mm:ss" << "上午" << "下午" << "14:03:07" << "09:05:01";
    // Empty designator texts come out as am and pm here, whereas an empty designator given
    // straight to the formatter writes nothing. The reader therefore must not hand the empty text
    // on as it stands.
    QTest::newRow("hh:mm:ss ap, no designator texts") << "hh:mm:ss ap" << "" << "" << "02:03:07 pm" << "09:05:01 am";
    // In Qt's notation h counts to 12 only beside an am/pm field. Without one it runs to 23, and
    // the AM and PM given here stay unused.
    QTest::newRow("h without designator is 24-hour") << "h:mm:ss" << "AM" << "PM" << "14:03:07" << "9:05:01";
    QTest::newRow("blank separator") << "HH mm ss" << "" << "" << "14 03 07" << "09 05 01";
    QTest::newRow("quoted letter is no separator") << "H'h'mm'm'ss" << "" << "" << "14:03:07" << "9:05:01";
    // Two quotes in a row mean one literal quote, which is no letter and so serves as the
    // separator.
    QTest::newRow("quoted quote is a separator") << "HH''mm''ss" << "" << "" << "14'03'07" << "09'05'01";
    // B counts as a designator field like AP. The pattern has no blank after it, but the text gets
    // one.
    QTest::newRow("day period before the hour") << "Bh:mm:ss [t]" << "上午" << "下午" << "下午 2:03:07" << "上午 9:05:01";
    QTest::newRow("day period after the time") << "h:mm:ss b" << "am" << "pm" << "2:03:07 pm" << "9:05:01 am";
    // A single m still gives two digits, 03, and the long run of words before it falls back to a
    // colon.
    QTest::newRow("words between the fields") << "H-'a' 'horo' 'kaj' m:ss t" << "" << "" << "14:03:07" << "9:05:01";
    // Quoted text ahead of the hour is skipped, and the full stop after the hour is used for both
    // gaps although the pattern has a colon before the seconds.
    QTest::newRow("first separator counts") << "'Klock' H.mm:ss (t)" << "" << "" << "14.03.07" << "9.05.01";
    // clang-format on
}

void TimeOfDayTest::patternReader() {
    QFETCH(QString, pattern);
    QFETCH(QString, am);
    QFETCH(QString, pm);
    QFETCH(QString, afternoon);
    QFETCH(QString, morning);

    const auto settings = timetext::timeSettingsFromPattern(pattern, am, pm);
    QCOMPARE(format(settings, 14, 3, 7), afternoon);
    QCOMPARE(format(settings, 9, 5, 1), morning);
}

// Rows come first from a file named at build time, then from a fixed list without midnight texts.
// The expected texts rest on Qt's own locale data, so another Qt version can change them.
void TimeOfDayTest::localeReader_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("afternoon");  // 14:03:07
    QTest::addColumn<QString>("midnight");   // empty: not given

    // The locales the program is also started in, with their times (one list for both).
    QFile table(QStringLiteral(KLIKORA_LOCALE_TIMES));
    QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!table.atEnd()) {
        // readLine() keeps the line feed and chopped(1) removes it. The last line of the file
        // needs its line feed too, or its last character is cut off.
        const QString line = QString::fromUtf8(table.readLine()).chopped(1);
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        // split() keeps empty parts, so a line without a midnight text still needs its second tab
        // to make three fields.
        const QStringList fields = line.split(u'\t');
        QCOMPARE(fields.size(), 3);
        // For example "de_DE.UTF-8" becomes "de_DE".
        const QString locale = fields[0].section(u'.', 0, 0);  // Qt's name, without the codeset
        QTest::newRow(qPrintable(locale)) << locale << fields[1] << fields[2];
    }
    // clang-format off
    QTest::newRow("zh_CN") << "zh_CN" << "14:03:07" << "";
    QTest::newRow("zh_TW: day period before the hour") << "zh_TW" << "下午 2:03:07" << "";
    QTest::newRow("zh_HK: designator before the hour") << "zh_HK" << "下午 2:03:07" << "";
    QTest::newRow("gu_IN: 12-hour with a leading zero") << "gu_IN" << "02:03:07 PM" << "";
    QTest::newRow("fr_CA: letters between the fields") << "fr_CA" << "14:03:07" << "";
    QTest::newRow("bg_BG: words after the time") << "bg_BG" << "14:03:07" << "";
    QTest::newRow("th_TH: Thai words as separators") << "th_TH" << "14:03:07" << "";
    // clang-format on
}

void TimeOfDayTest::localeReader() {
    QFETCH(QString, locale);
    QFETCH(QString, afternoon);
    QFETCH(QString, midnight);
    const timetext::TimeFormatSettings settings = timetext::readLocaleTimeSettings(QLocale(locale));
    QCOMPARE(format(settings, 14, 3, 7), afternoon);
    if (!midnight.isEmpty()) {
        QCOMPARE(format(settings, 0, 0, 0), midnight);
    }
}

void TimeOfDayTest::windowsValues_data() {
    // clang-format off
    // ITLZERO, ITIME, ITIMEMARKPOSN, STIME, S1159, S2359 as Windows' locale API gives them.
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("afternoon");  // 14:03:07
    QTest::addColumn<QString>("morning");    // 09:05:01

    const QString u = kUnreadable;
    QTest::newRow("ru-RU") << QStringList{"1", "1", "0", ":", "", ""} << "14:03:07" << "09:05:01";
    QTest::newRow("en-US") << QStringList{"0", "0", "0", ":", "AM", "PM"} << "2:03:07 PM" << "9:05:01 AM";
    QTest::newRow("24h without leading zero") << QStringList{"0", "1", "0", ":", "AM", "PM"} << "14:03:07" << "9:05:01";
    QTest::newRow("12h with leading zero") << QStringList{"1", "0", "0", ":", "AM", "PM"} << "02:03:07 PM" << "09:05:01 AM";
    QTest::newRow("designator before") << QStringList{"0", "0", "1", ":", "오전", "오후"} << "오후 2:03:07" << "오전 9:05:01";
    // Numbers are read as zero or not zero: 2 asks for the leading zero and 7 for the 24-hour
    // clock, where the position value has no effect.
    QTest::newRow("any non-zero number counts") << QStringList{"2", "7", "1", ":", "a", "p"} << "14:03:07" << "09:05:01";
    QTest::newRow("own separator") << QStringList{"1", "1", "0", ".", "", ""} << "14.03.07" << "09.05.01";
    QTest::newRow("longer separator reads as colon") << QStringList{"1", "1", "0", " h ", "", ""} << "14:03:07" << "09:05:01";
    QTest::newRow("unreadable separator reads as colon") << QStringList{"1", "1", "0", u, "", ""} << "14:03:07" << "09:05:01";
    QTest::newRow("unreadable designators: am and pm") << QStringList{"0", "0", "0", ":", u, u} << "2:03:07 pm" << "9:05:01 am";
    QTest::newRow("empty designators: none") << QStringList{"0", "0", "0", ":", "", ""} << "2:03:07" << "9:05:01";
    // The result equals the en-US row, since 0 means no leading zero, a 12-hour clock and the
    // designator after the time.
    QTest::newRow("unreadable numbers count as 0") << QStringList{u, u, u, ":", "AM", "PM"} << "2:03:07 PM" << "9:05:01 AM";
    QTest::newRow("numbers that are not numbers count as 0") << QStringList{"yes", "x", "-", ":", "AM", "PM"} << "2:03:07 PM" << "9:05:01 AM";
    // clang-format on
}

void TimeOfDayTest::windowsValues() {
    QFETCH(QStringList, values);
    QFETCH(QString, afternoon);
    QFETCH(QString, morning);

    // Does for QString what designator() does for std::string. A row needs all six values, because
    // at() requires a valid index.
    const auto value = [&values](int i) -> std::optional<QString> {
        if (values.at(i) == kUnreadable) {
            return std::nullopt;
        }
        return values.at(i);
    };
    // The values are passed by position, so their order here must stay that of the table.
    const auto settings = timetext::timeSettingsFromWindowsValues(
        {value(0), value(1), value(2), value(3), value(4), value(5)});
    QCOMPARE(format(settings, 14, 3, 7), afternoon);
    QCOMPARE(format(settings, 9, 5, 1), morning);
}

// No application object is created, so tests added here cannot use widgets.
QTEST_APPLESS_MAIN(TimeOfDayTest)
#include "tst_timeofday.moc"
