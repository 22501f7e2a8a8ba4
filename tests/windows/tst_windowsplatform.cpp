// SPDX-License-Identifier: MIT
// The program's Windows code on Windows' own API, run under Wine by tests/e2e/tst_wine.cpp:
// the time settings read through the locale API with the user's own overrides, read again
// when Windows announces a change of settings, the window rectangle, the texts as GDI draws
// them, the system's fonts for each role, Qt's texts in the user's language, the trackbar's
// keys and the pictures handed to the taskbar.
#include <QtTest>

#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <memory>

#include "RoundModel.h"
#include "Unit1.h"
#include "controls/ClassicMemo.h"
#include "controls/ClassicStyle.h"
#include "controls/ClassicTrackBar.h"
#include "desktop/PlatformDefaults.h"
#include "desktop/QtTranslations.h"
#include "desktop/TaskbarPreview.h"
#include "layout/SystemFonts.h"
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

LOGFONTW request(const QString& face, int height, BYTE charset) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfCharSet = charset;
    face.toWCharArray(font.lfFaceName);
    return font;
}

int screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// How many pixels of one character's drawing may differ from GDI's at least (see bestMatch).
constexpr int kPixelsPerCharacter = 2;

// Where a picture has ink: pixels of the text's colour.
using Ink = QList<QList<bool>>;

Ink inkOf(const QImage& picture, QRgb colour) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    Ink ink(image.height(), QList<bool>(image.width(), false));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink[y][x] = (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        }
    }
    return ink;
}

QRect inkBox(const Ink& ink) {
    QRect box;
    for (int y = 0; y < ink.size(); ++y) {
        for (int x = 0; x < ink[y].size(); ++x) {
            if (ink[y][x]) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// The text as GDI's own ExtTextOutW draws it, black on white, in the font GDI maps for the
// request, each character at the place GDI gives it (GetTextExtentExPoint): where its pixels
// are black, and where each character ends. (Without those places, Wine's ExtTextOutW sets
// some characters a pixel away from the places its own GetTextExtentExPoint and GetCharWidth32
// give.)
struct GdiText {
    Ink ink;
    QList<int> ends;  // in the picture
};

GdiText gdiText(const QString& text, const LOGFONTW& request) {
    constexpr int kMargin = 4;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HFONT font = CreateFontIndirectW(&request);
    HGDIOBJ previousFont = SelectObject(memory, font);
    const auto* characters = reinterpret_cast<const wchar_t*>(text.utf16());
    const int count = static_cast<int>(text.size());
    SIZE extent{};
    int fitting = 0;
    QList<INT> ends(count);
    GetTextExtentExPointW(memory, characters, count, INT_MAX, &fitting, ends.data(), &extent);
    QList<INT> advances(count);
    GdiText result;
    for (int i = 0; i < count; ++i) {
        advances[i] = ends[i] - (i > 0 ? ends[i - 1] : 0);
        result.ends << kMargin + ends[i];
    }
    const QSize size(extent.cx + 2 * kMargin, extent.cy + 2 * kMargin);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.width();
    info.bmiHeader.biHeight = -size.height();  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
    RECT all{0, 0, size.width(), size.height()};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(memory, RGB(0, 0, 0));
    SetBkMode(memory, TRANSPARENT);
    ExtTextOutW(memory, kMargin, kMargin, 0, nullptr, characters, static_cast<UINT>(count),
                advances.data());
    GdiFlush();
    const QImage drawn = QImage(static_cast<const uchar*>(bits), size.width(), size.height(),
                                size.width() * 4, QImage::Format_RGB32)
                             .copy();
    SelectObject(memory, previousBitmap);
    SelectObject(memory, previousFont);
    DeleteObject(bitmap);
    DeleteObject(font);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    result.ink = inkOf(drawn, qRgb(0, 0, 0));
    return result;
}

// Where GDI's ink, cut to its bounding box, stands in the window's drawing: the place where the
// fewest of its pixels differ (inked in one and not in the other); how many differ there, and
// whether any one character differs in more than kPixelsPerCharacter pixels or a third of its
// own ink, whichever is more.
struct InkMatch {
    int differing = -1;      // -1: no place at all
    QString worstCharacter;  // "index: differing of ink", where one differs beyond the bound
};

InkMatch bestMatch(const Ink& seen, const GdiText& wanted) {
    const QRect box = inkBox(wanted.ink);
    InkMatch best;
    if (box.isNull() || seen.isEmpty()) {
        return best;
    }
    // The character each column of GDI's picture belongs to, and each character's ink.
    QList<int> characterAt(box.right() + 1, 0);
    for (int column = 0, character = 0; column <= box.right(); ++column) {
        while (character < wanted.ends.size() && column >= wanted.ends[character]) {
            ++character;
        }
        characterAt[column] = character;
    }
    QList<int> ink(wanted.ends.size() + 1, 0);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            ink[characterAt[x]] += wanted.ink[y][x] ? 1 : 0;
        }
    }
    for (int top = 0; top + box.height() <= seen.size(); ++top) {
        for (int left = 0; left + box.width() <= seen[0].size(); ++left) {
            QList<int> perCharacter(ink.size(), 0);
            int differing = 0;
            for (int y = 0; y < box.height(); ++y) {
                for (int x = 0; x < box.width(); ++x) {
                    if (seen[top + y][left + x] != wanted.ink[box.top() + y][box.left() + x]) {
                        ++differing;
                        ++perCharacter[characterAt[box.left() + x]];
                    }
                }
            }
            if (best.differing < 0 || differing < best.differing) {
                best.differing = differing;
                best.worstCharacter.clear();
                for (int i = 0; i < perCharacter.size(); ++i) {
                    if (perCharacter[i] > qMax(kPixelsPerCharacter, ink[i] / 3)) {
                        best.worstCharacter =
                            QStringLiteral("%1: %2 of %3").arg(i).arg(perCharacter[i]).arg(ink[i]);
                    }
                }
            }
        }
    }
    return best;
}

QString menuTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    return texts.join(u'|');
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
    void textsAsGdiDrawsThem_data();
    void textsAsGdiDrawsThem();
    void systemFontForEachRole_data();
    void systemFontForEachRole();
    void standInsInsideTheProgram_data();
    void standInsInsideTheProgram();
    void qtTextsInTheUserLanguage_data();
    void qtTextsInTheUserLanguage();
    void trackBarKeys_data();
    void trackBarKeys();
    void taskbarPictures();

private:
    QString savedFormat_;
    QString savedMorning_;
    QString savedEvening_;
};

void WindowsPlatformTest::initTestCase() {
    // As the program sets itself up before its window.
    QApplication::setStyle(new controls::ClassicStyle);
    desktop::installQtTranslations();
    layout::useSystemRoleFonts();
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

// The window font, MS Sans Serif 11 pixels high at 96 dpi in the character set of the
// window's Russian texts: Qt's face, its measure and that of the digit 0 are GDI's for the
// same request. (Not where GDI maps it to Wine's Russian bitmap face, under a Russian locale:
// Qt 6.4 cannot reach that face's Cyrillic letters under Wine, and the window takes the
// system's dialog face instead.)
void WindowsPlatformTest::windowFontAsGdiDrawsIt() {
    const int dpi = screenDpi();
    const GdiFont gdi = gdiFont(request("MS Sans Serif", -MulDiv(11, dpi, 96), RUSSIAN_CHARSET));
    training::TrainingState state;
    const auto form = newForm(state);
    qInfo("%d dpi: GDI maps %s, height %d; Qt: %s %d pixels, height %d", dpi, qPrintable(gdi.face),
          gdi.height, qPrintable(QFontInfo(form->font()).family()), form->font().pixelSize(),
          QFontMetrics(form->font()).height());
    QCOMPARE(QFontInfo(form->font()).family(), gdi.face);
    QCOMPARE(QFontMetrics(form->font()).height(), gdi.height);
    QCOMPARE(QFontMetrics(form->font()).height(), gdi.zero.height());
    QCOMPARE(QFontMetrics(form->font()).horizontalAdvance(QLatin1Char('0')), gdi.zero.width());
}

// Each text of the window as the window draws it is the text as GDI's own ExtTextOutW draws it,
// pixel for pixel but for a pixel or two of a glyph (kPixelsPerCharacter): in the window's font
// (in the Russian character set of the window's texts) for the tabs, buttons and the text box,
// in the system's status font for the status bar.
void WindowsPlatformTest::textsAsGdiDrawsThem_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("first tab") << "PageControl1"
                               << "Тренажор";
    QTest::newRow("second tab") << "PageControl1"
                                << "О программе";
    QTest::newRow("start button") << "Button1"
                                  << "Старт";
    QTest::newRow("target") << "Button2"
                            << "Нажми тут!";
    QTest::newRow("about text, Latin") << "Memo1"
                                       << "Klikora  v1.0";
    QTest::newRow("about text, Russian") << "Memo1"
                                         << "Разработчик  Ravelko.";
    QTest::newRow("status bar") << "StatusBar1"
                                << "Your Time is:09:03:07.....21:04:05";
}

void WindowsPlatformTest::textsAsGdiDrawsThem() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    training::TrainingState state;
    const auto form = newForm(state);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The window's face and size (windowFontAsGdiDrawsIt: GDI's for the layout's request).
    const QFontInfo windowFont(form->font());
    LOGFONTW wanted = request(windowFont.family(), -windowFont.pixelSize(), RUSSIAN_CHARSET);
    QWidget* widget = form->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QRgb colour = form->palette().color(QPalette::ButtonText).rgb();
    if (control == "PageControl1") {
        widget = form->PageControl1->tabBar();
        colour = widget->palette().color(QPalette::WindowText).rgb();
    } else if (control == "Button2") {
        form->Button1Click();
    } else if (control == "Memo1") {
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        widget = form->Memo1->viewport();
        colour = widget->palette().color(QPalette::Text).rgb();
    } else if (control == "StatusBar1") {
        form->StatusBar1->showMessage(text);
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        QVERIFY(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0));
        wanted = metrics.lfStatusFont;
        colour = widget->palette().color(QPalette::WindowText).rgb();
    }
    // Nothing has the focus, whose dotted frame would touch the text.
    form->setFocus();
    QApplication::processEvents();
    const QImage drawn = widget->grab().toImage();
    const GdiText gdi = gdiText(text, wanted);
    const InkMatch match = bestMatch(inkOf(drawn, colour), gdi);
    const QString verdict =
        QStringLiteral("%1 pixels of GDI's %2x%3 text differ%4")
            .arg(match.differing)
            .arg(inkBox(gdi.ink).width())
            .arg(inkBox(gdi.ink).height())
            .arg(match.worstCharacter.isEmpty() ? QString()
                                                : ", character " + match.worstCharacter);
    if (match.differing != 0) {
        // Both drawings, for a look: the window's, and GDI's ink in black.
        const QString name = QStringLiteral("%1/text-%2-%3dpi")
                                 .arg(QDir::tempPath(), QTest::currentDataTag())
                                 .arg(screenDpi())
                                 .replace(' ', '-');
        drawn.save(name + "-window.png");
        QImage gdiPicture(gdi.ink.isEmpty() ? 0 : gdi.ink[0].size(), gdi.ink.size(),
                          QImage::Format_RGB32);
        for (int y = 0; y < gdiPicture.height(); ++y) {
            for (int x = 0; x < gdiPicture.width(); ++x) {
                gdiPicture.setPixel(x, y, gdi.ink[y][x] ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            }
        }
        gdiPicture.save(name + "-gdi.png");
        qInfo("%s (the drawings: %s-window.png, -gdi.png)", qPrintable(verdict), qPrintable(name));
    }
    // A letter set a pixel away (the gaps that followed Cyrillic letters) or another letter's
    // glyph differs in most of its pixels; Qt's glyph of a few Latin letters and figures at 11
    // and 14 pixels in a few (a dot lighter, a stroke a pixel shorter or cut at its edge).
    QVERIFY2(match.differing >= 0 && match.worstCharacter.isEmpty(), qPrintable(verdict));
}

// Qt's fonts for menus, message boxes, tooltips and the status bar are the system's for each
// role, in the face GDI's font mapper gives for it (never a decorative stand-in): the memo's
// context menu, as the user opens it, among them.
void WindowsPlatformTest::systemFontForEachRole_data() {
    QTest::addColumn<QString>("role");
    QTest::newRow("memo's context menu") << "menu";
    QTest::newRow("message box") << "message";
    QTest::newRow("tooltip") << "tooltip";
    QTest::newRow("status bar") << "status";
}

void WindowsPlatformTest::systemFontForEachRole() {
    QFETCH(QString, role);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    QVERIFY(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0));
    training::TrainingState state;
    const auto form = newForm(state);
    QFont font;
    LOGFONTW system{};
    if (role == "menu") {
        const std::unique_ptr<QMenu> menu(form->Memo1->createStandardContextMenu());
        font = menu->font();
        system = metrics.lfMenuFont;
    } else if (role == "message") {
        QMessageBox box(QMessageBox::Critical, "klikora", "Boom.", QMessageBox::Ok);
        font = box.font();
        system = metrics.lfMessageFont;
    } else if (role == "tooltip") {
        font = QApplication::font("QTipLabel");
        system = metrics.lfStatusFont;
    } else {
        font = form->StatusBar1->font();
        system = metrics.lfStatusFont;
    }
    const GdiFont gdi = gdiFont(system);
    qInfo("%s: the system names %ls, GDI draws %s; Qt: %s", qPrintable(role), system.lfFaceName,
          qPrintable(gdi.face), qPrintable(QFontInfo(font).family()));
    QCOMPARE(QFontInfo(font).family(), gdi.face);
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

// Qt's texts in the window (the memo's context menu, the error box's button) speak the system's
// user-interface language; the Wine test runs this once in Russian and once in English.
void WindowsPlatformTest::qtTextsInTheUserLanguage_data() {
    QTest::addColumn<LANGID>("language");
    QTest::addColumn<QString>("menu");  // as Qt's own translations have it
    QTest::addColumn<QString>("ok");
    QTest::newRow("Russian")
        << LANGID(MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA))
        << "&Отменить действие\tCtrl+Z|&Повторить действие\tCtrl+Y|&Вырезать\tCtrl+X|"
           "&Копировать\tCtrl+C|В&ставить\tCtrl+V|Удалить|Выделить всё\tCtrl+A"
        << "OK";
    QTest::newRow("English") << LANGID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US))
                             << "&Undo\tCtrl+Z|&Redo\tCtrl+Y|Cu&t\tCtrl+X|&Copy\tCtrl+C|"
                                "&Paste\tCtrl+V|Delete|Select All\tCtrl+A"
                             << "OK";
}

void WindowsPlatformTest::qtTextsInTheUserLanguage() {
    QFETCH(LANGID, language);
    QFETCH(QString, menu);
    QFETCH(QString, ok);
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) != PRIMARYLANGID(language)) {
        QSKIP("The system speaks another language");
    }
    training::TrainingState state;
    const auto form = newForm(state);
    const std::unique_ptr<QMenu> contextMenu(form->Memo1->createStandardContextMenu());
    QCOMPARE(menuTexts(*contextMenu), menu);
    QMessageBox box(QMessageBox::Critical, "klikora", "Boom.", QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), ok);
    QCOMPARE(form->layoutDirection(), Qt::LeftToRight);
}

// The trackbar's keys as Windows' common trackbar has them (the tests' model's table).
void WindowsPlatformTest::trackBarKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("start");
    for (const model::KeyOnScale& row : model::kKeysOnScale) {
        for (const int start : {0, 5, 10}) {
            QTest::addRow("%s at %d", qPrintable(QKeySequence(row.key).toString()), start)
                << int(row.key) << start;
        }
    }
}

void WindowsPlatformTest::trackBarKeys() {
    QFETCH(int, key);
    QFETCH(int, start);
    training::TrainingState state;
    const auto form = newForm(state);
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->TrackBar1->setValue(start);
    form->TrackBar1->setFocus();
    QTest::keyClick(form->TrackBar1, Qt::Key(key));
    QCOMPARE(form->TrackBar1->value(),
             model::Scale::afterKey(start, Qt::Key(key), model::KeyHabit::WindowsTrackbar));
}

// What the taskbar's thumbnail and preview get: the main window's pixels, whole for the
// preview, fitted into the size asked for with its proportions kept for the thumbnail.
void WindowsPlatformTest::taskbarPictures() {
    training::TrainingState state;
    const auto form = newForm(state);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QImage window = form->grab().toImage().convertToFormat(QImage::Format_RGB32);

    HBITMAP preview = desktop::livePreviewBitmap(*form);
    QVERIFY(preview != nullptr);
    BITMAP info{};
    QVERIFY(GetObjectW(preview, sizeof info, &info) != 0);
    QCOMPARE(int(info.bmBitsPixel), 32);
    QCOMPARE(QImage::fromHBITMAP(preview).convertToFormat(QImage::Format_RGB32), window);
    DeleteObject(preview);

    // Fitted into at most 200 x 200: 200 wide, and high in proportion.
    HBITMAP thumbnail = desktop::thumbnailBitmap(*form, QSize(200, 200));
    QVERIFY(thumbnail != nullptr);
    const QImage small = QImage::fromHBITMAP(thumbnail).convertToFormat(QImage::Format_RGB32);
    DeleteObject(thumbnail);
    const int width = window.width();
    const int height = window.height();
    QCOMPARE(small.size(), QSize(200, (2 * height * 200 + width) / (2 * width)));
    // Each pixel near the picture's at the same place, scaled.
    int different = 0;
    for (int y = 2; y < small.height() - 2; ++y) {
        for (int x = 2; x < small.width() - 2; ++x) {
            const QRgb a = small.pixel(x, y);
            const QRgb b = window.pixel(x * width / 200, y * height / small.height());
            different += qAbs(qGray(a) - qGray(b)) > 96 ? 1 : 0;
        }
    }
    QVERIFY2(different < small.width() * small.height() / 20,
             qPrintable(QString::number(different)));
}

int main(int argc, char** argv) {
    // As the program runs: Qt's scaling off, the application's name its title.
    desktop::choosePlatformDefaults();
    QApplication application(argc, argv);
    WindowsPlatformTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_windowsplatform.moc"
