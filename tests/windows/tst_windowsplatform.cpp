// SPDX-License-Identifier: MIT
// The program's Windows code on Windows' own API, run under Wine by tests/e2e/tst_wine.cpp:
// the time settings read through the locale API with the user's own overrides, read again
// when Windows announces a change of settings, the window rectangle, and the fonts as GDI
// draws them.
#include <QtTest>

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>

#include <windows.h>

#include <cwchar>
#include <memory>

#include "Unit1.h"
#include "timetext/UserTimeSettings.h"
#include "training/TrainingState.h"

namespace {

// The user's overrides, as the regional settings dialog writes them.
bool setUserValue(LCTYPE type, const QString& value) {
    return SetLocaleInfoW(LOCALE_USER_DEFAULT, type,
                          reinterpret_cast<const wchar_t*>(value.utf16())) != FALSE;
}

QString userValue(LCTYPE type) {
    wchar_t buffer[128] = {};
    const int size = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 128);
    return size > 0 ? QString::fromWCharArray(buffer, size - 1) : QString();
}

QString format(int hour, int minute, int second) {
    return QString::fromStdString(
        timetext::formatTimeOfDay(timetext::readUserTimeSettings(), {hour, minute, second}));
}

// What GDI's font mapper gives for a request: the face, the cell height and the extent of
// the digit 0.
struct GdiFont {
    QString face;
    int height = 0;
    QSize zero;
};

GdiFont gdiFont(const LOGFONTW& request) {
    GdiFont result;
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontIndirectW(&request);
    HGDIOBJ previous = SelectObject(screen, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, face);
    result.face = QString::fromWCharArray(face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    result.height = metrics.tmHeight;
    SIZE zero{};
    GetTextExtentPoint32W(screen, L"0", 1, &zero);
    result.zero = QSize(zero.cx, zero.cy);
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return result;
}

std::unique_ptr<TForm1> newForm(training::TrainingState& state) {
    return std::make_unique<TForm1>(
        state, TimeSources{[] { return timetext::TimeOfDay{}; }, timetext::readUserTimeSettings});
}

}  // namespace

class WindowsPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void userOverrides_data();
    void userOverrides();
    void settingsChangeIsReadAgain();
    void windowRectangle();
    void mainIconResource();
    void windowFontAsGdiDrawsIt();
    void statusBarFontAsTheSystemMapsIt();
    void standInsInsideTheProgram_data();
    void standInsInsideTheProgram();

private:
    QString savedFormat_;
    QString savedMorning_;
    QString savedEvening_;
};

void WindowsPlatformTest::initTestCase() {
    savedFormat_ = userValue(LOCALE_STIMEFORMAT);
    savedMorning_ = userValue(LOCALE_S1159);
    savedEvening_ = userValue(LOCALE_S2359);
}

void WindowsPlatformTest::cleanupTestCase() {
    setUserValue(LOCALE_STIMEFORMAT, savedFormat_);
    setUserValue(LOCALE_S1159, savedMorning_);
    setUserValue(LOCALE_S2359, savedEvening_);
}

// Windows derives the leading zero, the clock, the designator's place and the separator
// from the time format the user sets.
void WindowsPlatformTest::userOverrides_data() {
    // clang-format off
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QString>("am");
    QTest::addColumn<QString>("pm");
    QTest::addColumn<QString>("morning");    // 09:03:07
    QTest::addColumn<QString>("afternoon");  // 21:04:05
    QTest::newRow("24h, leading zero") << "HH:mm:ss" << "AM" << "PM" << "09:03:07" << "21:04:05";
    QTest::newRow("24h, no leading zero") << "H:mm:ss" << "AM" << "PM" << "9:03:07" << "21:04:05";
    QTest::newRow("12h") << "h:mm:ss tt" << "AM" << "PM" << "9:03:07 AM" << "9:04:05 PM";
    QTest::newRow("12h, leading zero") << "hh:mm:ss tt" << "AM" << "PM" << "09:03:07 AM" << "09:04:05 PM";
    QTest::newRow("12h, own designators") << "h:mm:ss tt" << "утра" << "вечера" << "9:03:07 утра" << "9:04:05 вечера";
    QTest::newRow("12h, designator before") << "tt h:mm:ss" << "오전" << "오후" << "오전 9:03:07" << "오후 9:04:05";
    QTest::newRow("own separator") << "HH.mm.ss" << "AM" << "PM" << "09.03.07" << "21.04.05";
    QTest::newRow("12h, empty designators") << "h:mm:ss tt" << "" << "" << "9:03:07" << "9:04:05";
    // clang-format on
}

void WindowsPlatformTest::userOverrides() {
    QFETCH(QString, timeFormat);
    QFETCH(QString, am);
    QFETCH(QString, pm);
    QFETCH(QString, morning);
    QFETCH(QString, afternoon);
    QVERIFY(setUserValue(LOCALE_STIMEFORMAT, timeFormat));
    QVERIFY(setUserValue(LOCALE_S1159, am));
    QVERIFY(setUserValue(LOCALE_S2359, pm));
    QCOMPARE(format(9, 3, 7), morning);
    QCOMPARE(format(21, 4, 5), afternoon);
}

// The window keeps the settings it read until Windows says they changed; then the next
// time it writes uses the new ones.
void WindowsPlatformTest::settingsChangeIsReadAgain() {
    QVERIFY(setUserValue(LOCALE_STIMEFORMAT, "HH:mm:ss"));
    training::TrainingState state;
    timetext::TimeOfDay now{9, 3, 7};
    TForm1 form(state, TimeSources{[&now] { return now; }, timetext::readUserTimeSettings});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const auto playRound = [&] {
        now = {9, 3, 7};
        form.Button1Click();
        for (int click = 1; click <= 10; ++click) {
            form.Button2Click();
        }
        now = {21, 4, 5};
        form.Button2Click();
        return form.StatusBar1->currentMessage();
    };
    QCOMPARE(playRound(), QString("Your Time is:09:03:07.....21:04:05"));

    // Changed, not announced: still the settings read before.
    QVERIFY(setUserValue(LOCALE_STIMEFORMAT, "h:mm:ss tt"));
    QVERIFY(setUserValue(LOCALE_S1159, "AM"));
    QVERIFY(setUserValue(LOCALE_S2359, "PM"));
    QCOMPARE(playRound(), QString("Your Time is:09:03:07.....21:04:05"));

    // Announced as the regional settings dialog does, to every top-level window.
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                        SMTO_ABORTIFHUNG, 5000, &answer);
    QCOMPARE(playRound(), QString("Your Time is:9:03:07 AM.....9:04:05 PM"));
}

// The outer size and place are the window rectangle's, as SetWindowPos takes them.
void WindowsPlatformTest::windowRectangle() {
    training::TrainingState state;
    TForm1 form(state,
                TimeSources{[] { return timetext::TimeOfDay{}; }, timetext::readUserTimeSettings});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    RECT outer{};
    QVERIFY(GetWindowRect(reinterpret_cast<HWND>(form.winId()), &outer));
    QCOMPARE(QRect(QPoint(outer.left, outer.top), QPoint(outer.right - 1, outer.bottom - 1)),
             QRect(192, 117, 420, 275));
}

// The program file carries its icon as the resource MAINICON: one image, 32x32, 16 colours.
void WindowsPlatformTest::mainIconResource() {
    const QString program = QCoreApplication::applicationDirPath() + "/../../src/klikora.exe";
    const HMODULE module = LoadLibraryExW(reinterpret_cast<const wchar_t*>(program.utf16()),
                                          nullptr, LOAD_LIBRARY_AS_DATAFILE);
    QVERIFY2(module != nullptr, qPrintable(program));
    const HRSRC group = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    QVERIFY(group != nullptr);
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    QVERIFY(directory != nullptr);
    const auto word = [directory](int offset) {
        return directory[offset] | directory[offset + 1] << 8;
    };
    // The group's header (reserved, type 1 for icons, count), then one entry: width,
    // height, colours, reserved, planes, bits per pixel.
    QCOMPARE(word(2), 1);
    QCOMPARE(word(4), 1);
    QCOMPARE(int(directory[6]), 32);
    QCOMPARE(int(directory[7]), 32);
    QCOMPARE(int(directory[8]), 16);
    QCOMPARE(word(12), 4);
    FreeLibrary(module);
}

// The window font, MS Sans Serif 11 pixels high at 96 dpi, where the system has it: Qt's
// measure of it and of the digit 0 are GDI's for the same request.
void WindowsPlatformTest::windowFontAsGdiDrawsIt() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONTW request{};
    request.lfHeight = -MulDiv(11, dpi, 96);
    request.lfCharSet = DEFAULT_CHARSET;
    wcscpy(request.lfFaceName, L"MS Sans Serif");
    const GdiFont gdi = gdiFont(request);
    if (gdi.face != "MS Sans Serif") {
        QSKIP("The system has no MS Sans Serif");
    }
    qInfo("%d dpi: GDI height %d, the digit 0 %dx%d", dpi, gdi.height, gdi.zero.width(),
          gdi.zero.height());
    training::TrainingState state;
    const auto form = newForm(state);
    const QFontMetrics metrics(form->font());
    qInfo("Qt: %s %d pixels, height %d, the digit 0 %dx%d",
          qPrintable(QFontInfo(form->font()).family()), form->font().pixelSize(), metrics.height(),
          metrics.horizontalAdvance(QLatin1Char('0')),
          metrics.boundingRect(QLatin1Char('0')).height());
    QCOMPARE(QFontInfo(form->font()).family(), QString("MS Sans Serif"));
    QCOMPARE(metrics.height(), gdi.zero.height());
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char('0')), gdi.zero.width());
}

// The status bar's font is the one the system names for status bars, drawn in the face
// GDI's font mapper gives for it where the system lacks that family.
void WindowsPlatformTest::statusBarFontAsTheSystemMapsIt() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    QVERIFY(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0));
    const GdiFont gdi = gdiFont(metrics.lfStatusFont);
    qInfo("status font %ls, mapped to %s", metrics.lfStatusFont.lfFaceName, qPrintable(gdi.face));
    training::TrainingState state;
    const auto form = newForm(state);
    QCOMPARE(QFontInfo(form->StatusBar1->font()).family(), gdi.face);
    QCOMPARE(QFontMetrics(form->StatusBar1->font()).height(), gdi.height);
}

// Windows has none of the labels' fonts: their stand-ins come from the program file.
void WindowsPlatformTest::standInsInsideTheProgram_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("standIn");
    QTest::newRow("Label1") << "Label1"
                            << "Blackletter686 BT"
                            << "Blankenburg_UNZ1A";
    QTest::newRow("Label2") << "Label2"
                            << "Diamond Gothic"
                            << "Blankenburg_UNZ1A";
    QTest::newRow("Label5") << "Label5"
                            << "GothicRus"
                            << "TriodPostnaja";
    QTest::newRow("Label3") << "Label3"
                            << "Shelley-AllegroScript"
                            << "Dancing Script";
}

void WindowsPlatformTest::standInsInsideTheProgram() {
    QFETCH(QString, label);
    QFETCH(QString, named);
    QFETCH(QString, standIn);
    LOGFONTW request{};
    request.lfCharSet = DEFAULT_CHARSET;
    named.toWCharArray(request.lfFaceName);
    if (gdiFont(request).face == named) {
        QSKIP("The system has the named font");
    }
    training::TrainingState state;
    const auto form = newForm(state);
    const auto* widget = form->findChild<QLabel*>(label);
    QVERIFY(widget != nullptr);
    QCOMPARE(QFontInfo(widget->font()).family(), standIn);
}

QTEST_MAIN(WindowsPlatformTest)
#include "tst_windowsplatform.moc"
