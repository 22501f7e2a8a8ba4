// SPDX-License-Identifier: MIT
// The real program on a real X server with a real window manager, driven only from outside
// with X input, seen through screenshots and the accessibility bus. What it should show comes
// from the test's own model of the game and its own clock.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "RoundModel.h"
#include "Screenshots.h"
#include "Waits.h"
#include "XSession.h"

namespace {

constexpr char kCaption[] = "Klikora v1.0";
constexpr char kStart[] = "Старт";
constexpr char kTarget[] = "Нажми тут!";
const QSize kTargetSize(75, 25);

// Every time of day from `from` to `to`, both included, as the program should write it.
QStringList timesBetween(const QTime& from, const QTime& to, const QString& pattern) {
    QStringList texts;
    QTime time(from.hour(), from.minute(), from.second());
    const QTime last(to.hour(), to.minute(), to.second());
    for (int guard = 0; guard < 120; ++guard) {
        texts << time.toString(pattern);
        if (time == last) {
            break;
        }
        time = time.addSecs(1);
    }
    return texts;
}

}  // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void windowOnScreen_data();
    void windowOnScreen();
    void scrollBarsWhenSmall();
    void classicPainting();
    void roundByPointer_data();
    void roundByPointer();
    void roundByKeyboard();
    void heldKeys();
    void pressGivesFocus();
    void windowBorder();
    void pageSwitchKeepsTrainerState();
    void pasteIntoAbout_data();
    void pasteIntoAbout();
    void iconNameIsTheApplicationTitle_data();
    void iconNameIsTheApplicationTitle();
    void withoutStandInFonts_data();
    void withoutStandInFonts();
    void memoMenuInTheUserLanguage_data();
    void memoMenuInTheUserLanguage();

private:
    bool startKlikora(const QStringList& arguments = {}, const QProcessEnvironment& extra = {});
    bool closeKlikora();
    QString probe(const QStringList& question);
    QPoint pageOrigin();
    QRect targetBox() { return XSession::box(probe({"extents", kTarget})); }
    bool waitForTargetAt(const QPoint& screenPlace, const QImage& reference, const QString& step);
    void waitForNextSecond();

    std::unique_ptr<XSession> session_;
    std::unique_ptr<QProcess> klikora_;
    QString window_;
};

void EndToEndTest::initTestCase() {
    session_ = std::make_unique<XSession>();
    QVERIFY2(session_->start(), qPrintable(session_->error()));
    const QString artefacts = QStringLiteral(KLIKORA_E2E_ARTEFACTS);
    QDir(artefacts).removeRecursively();
    session_->setArtefactsDir(artefacts);
}

void EndToEndTest::cleanup() {
    if (klikora_ && klikora_->state() != QProcess::NotRunning) {
        klikora_->kill();
        klikora_->waitForFinished();
    }
}

QString EndToEndTest::probe(const QStringList& question) {
    const XSession::Result result = session_->probe(question);
    if (result.exitCode != 0) {
        qWarning("probe %s: %s", qPrintable(question.join(' ')), qPrintable(result.describe()));
    }
    return result.out;
}

bool EndToEndTest::startKlikora(const QStringList& arguments, const QProcessEnvironment& extra) {
    klikora_ = session_->launch(KLIKORA_BINARY, arguments, extra);
    window_ = session_->waitForWindow(kCaption);
    // Ready once the accessibility bus knows it, which is also when it has painted.
    return !window_.isEmpty() && probe({"progress"}) == "0";
}

bool EndToEndTest::closeKlikora() { return session_->closeWindow(window_, *klikora_); }

// The trainer page's top left corner on the screen, from the start button's designed place.
QPoint EndToEndTest::pageOrigin() {
    return XSession::box(probe({"extents", kStart})).topLeft() - QPoint(8, 8);
}

bool EndToEndTest::waitForTargetAt(const QPoint& screenPlace, const QImage& reference,
                                   const QString& step) {
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const QImage shot = session_->screenshot(step);
        if (screenshots::sameFraction(shot.copy(QRect(screenPlace, kTargetSize)), reference) >
            0.8) {
            return true;
        }
        QTest::qWait(50);
    }
    return false;
}

void EndToEndTest::waitForNextSecond() {
    const int second = QTime::currentTime().second();
    QTRY_VERIFY_WITH_TIMEOUT(QTime::currentTime().second() != second, 3000);
}

void EndToEndTest::windowOnScreen_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList();
    QTest::newRow("Qt's own arguments change nothing")
        << QStringList{"-reverse",  "-stylesheet",   "STYLESHEET", "-qwindowtitle", "Other",
                       "-geometry", "300x200+10+10", "-name",      "other",         "-platform",
                       "offscreen", "-style",        "Fusion",     "-widgetcount"};
}

// The window manager's frame takes the designed outer size and place, laid out left to right
// in the classic colours, whatever the command line says; the client area left is large
// enough, so no scroll bars show.
void EndToEndTest::windowOnScreen() {
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    const QString sheet = dir.filePath("red.qss");
    QFile file(sheet);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("QWidget { background: red; color: red; }");
    file.close();
    arguments.replaceInStrings("STYLESHEET", sheet);

    QVERIFY(startKlikora(arguments));
    QCOMPARE(session_->frameGeometry(window_), QRect(192, 117, 420, 275));
    QCOMPARE(session_->clientGeometry(window_), QRect(193, 137, 418, 250));
    QCOMPARE(probe({"scrollbars"}), QString("0"));
    // Left to right: the start button, then the scale.
    QCOMPARE(XSession::box(probe({"extents", kStart})), QRect(203, 174, 75, 25));
    QCOMPARE(XSession::box(probe({"slider"})), QRect(291, 174, 297, 25));
    const QImage shot = session_->screenshot("window");
    const QRgb face = shot.pixel(pageOrigin() + QPoint(60, 100));
    QVERIFY2(qRed(face) < 250 || qGreen(face) > 10, "the style sheet coloured the window");
    QVERIFY(closeKlikora());
}

// Made smaller than the page control, the client area scrolls.
void EndToEndTest::scrollBarsWhenSmall() {
    QVERIFY(startKlikora());
    session_->run("xdotool", {"windowsize", window_, "300", "200"});
    QTRY_COMPARE_WITH_TIMEOUT(probe({"scrollbars"}), QString("2"), 10000);
    session_->screenshot("scrolling");
    QVERIFY(closeKlikora());
}

// The raised frame: a highlight outline with a shadow outline one pixel right and down; the
// scale's thumb: 20 pixels across the channel, on a white channel.
void EndToEndTest::classicPainting() {
    QVERIFY(startKlikora());
    const QPoint origin = pageOrigin();
    const QImage shot = session_->screenshot("classic");
    const int face = screenshots::brightness(shot.pixel(origin + QPoint(20, 60)));
    const QRect bevel(origin + QPoint(8, 40), QSize(385, 145));
    const int middleY = bevel.center().y();
    const int middleX = bevel.center().x();
    QVERIFY(screenshots::brightness(shot.pixel(bevel.left(), middleY)) > face);       // highlight
    QVERIFY(screenshots::brightness(shot.pixel(bevel.left() + 1, middleY)) < face);   // shadow
    QVERIFY(screenshots::brightness(shot.pixel(bevel.right() - 1, middleY)) > face);  // highlight
    QVERIFY(screenshots::brightness(shot.pixel(bevel.right(), middleY)) < face);      // shadow
    QVERIFY(screenshots::brightness(shot.pixel(middleX, bevel.top())) > face);
    QVERIFY(screenshots::brightness(shot.pixel(middleX, bevel.top() + 1)) < face);
    QVERIFY(screenshots::brightness(shot.pixel(middleX, bevel.bottom() - 1)) > face);
    QVERIFY(screenshots::brightness(shot.pixel(middleX, bevel.bottom())) < face);

    // The thumb stands at 0, at the left end of the scale: the rows it covers run on without
    // a gap from its top edge to its point, clear of the tick marks further down.
    const QRect slider = XSession::box(probe({"slider"}));
    const auto inked = [&](int y) {
        for (int x = slider.left(); x < slider.left() + 12; ++x) {
            if (screenshots::brightness(shot.pixel(x, y)) != face) {
                return true;
            }
        }
        return false;
    };
    int top = slider.top();
    while (top <= slider.bottom() && !inked(top)) {
        ++top;
    }
    int bottom = top;
    while (bottom + 1 <= slider.bottom() && inked(bottom + 1)) {
        ++bottom;
    }
    QCOMPARE(bottom - top + 1, 20);
    // The channel right of the thumb is white inside its sunken edge.
    const QPoint channel(slider.left() + 150, slider.top() + 8);
    QCOMPARE(QColor(shot.pixel(channel)), QColor(Qt::white));
    QVERIFY(closeKlikora());
}

void EndToEndTest::roundByPointer_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("timePattern");  // as QTime writes the locale's long time
    QTest::newRow("24-hour clock (C)") << "C.UTF-8"
                                       << "HH:mm:ss";
    QTest::newRow("12-hour clock (en_US)") << "en_US.UTF-8"
                                           << "h:mm:ss AP";
}

// A whole round by pointer: Старт, then the target at the places the model predicts, each
// seen on the screen; the result line carries the times of the first and the eleventh click
// by the test's clock, in the locale's form; the twelfth click begins the next round.
void EndToEndTest::roundByPointer() {
    QFETCH(QString, locale);
    QFETCH(QString, timePattern);
    QProcessEnvironment environment;
    environment.insert("LC_ALL", locale);
    environment.insert("LANG", locale);
    QVERIFY(startKlikora({}, environment));

    const QPoint origin = pageOrigin();
    session_->click(XSession::box(probe({"extents", kStart})).center());
    QTRY_VERIFY_WITH_TIMEOUT(targetBox().isValid(), 10000);
    QCOMPARE(targetBox(), QRect(origin + model::Round::kDesignedPlace, kTargetSize));
    const QImage reference = session_->screenshot("target-shown").copy(targetBox());

    model::Round round;
    round.start();
    QTime firstBefore, firstAfter, lastBefore, lastAfter;
    for (int click = 1; click <= 12; ++click) {
        const QPoint from = round.place();
        const QTime before = QTime::currentTime();
        session_->click(origin + from + QPoint(kTargetSize.width() / 2, kTargetSize.height() / 2));
        round.targetClick(round.progress(), QString());
        QVERIFY2(session_->waitForProgress(round.progress()),
                 qPrintable(QStringLiteral("progress after click %1").arg(click)));
        QVERIFY2(waitForTargetAt(origin + round.place(), reference,
                                 QStringLiteral("click-%1").arg(click)),
                 qPrintable(QStringLiteral("target not seen at %1,%2 after click %3")
                                .arg(round.place().x())
                                .arg(round.place().y())
                                .arg(click)));
        const QTime after = QTime::currentTime();
        if (click == 1) {
            firstBefore = before;
            firstAfter = after;
            // The next clicks fall in later seconds than the one that notes the start.
            waitForNextSecond();
        } else if (click == 11) {
            lastBefore = before;
            lastAfter = after;
        }
        const QString status = probe({"status"});
        QVERIFY2(click < 11 ? status.isEmpty() : status.startsWith("Your Time is:"),
                 qPrintable(QStringLiteral("click %1: status '%2'").arg(click).arg(status)));
    }

    const QString status = probe({"status"});
    bool found = false;
    for (const QString& start : timesBetween(firstBefore, firstAfter, timePattern)) {
        for (const QString& end : timesBetween(lastBefore, lastAfter, timePattern)) {
            found = found || status == "Your Time is:" + start + "....." + end;
        }
    }
    QVERIFY2(found,
             qPrintable(QStringLiteral("'%1' is not the first click's time (%2..%3) and "
                                       "the eleventh's (%4..%5)")
                            .arg(status, firstBefore.toString(timePattern),
                                 firstAfter.toString(timePattern), lastBefore.toString(timePattern),
                                 lastAfter.toString(timePattern))));
    QVERIFY(closeKlikora());
}

// The same round with the keyboard only: Tab, Space, Tab, then Enter and Space in turn.
void EndToEndTest::roundByKeyboard() {
    QVERIFY(startKlikora());
    const QPoint origin = pageOrigin();
    session_->keys({"Tab", "space"});
    QTRY_VERIFY_WITH_TIMEOUT(targetBox().isValid(), 10000);
    session_->keys({"Return"});  // the focus stays on the start button
    session_->keys({"Tab"});
    model::Round round;
    round.start();
    for (int click = 1; click <= 10; ++click) {
        session_->keys({click % 2 == 0 ? "Return" : "space"});
        round.targetClick(round.progress(), QString());
        QVERIFY(session_->waitForProgress(click));
        QCOMPARE(targetBox().topLeft(), origin + round.place());
    }
    QCOMPARE(probe({"status"}), QString());
    session_->keys({"KP_Enter"});
    QTRY_VERIFY_WITH_TIMEOUT(probe({"status"}).startsWith("Your Time is:"), 10000);
    QCOMPARE(probe({"progress"}), QString("0"));
    QCOMPARE(targetBox().topLeft(), origin + round.place());
    session_->screenshot("keyboard-round");
    QVERIFY(closeKlikora());
}

// Held down on the target for 1.5 s, Space clicks once, when it is let go; Enter clicks again
// at every repeat of the keyboard.
void EndToEndTest::heldKeys() {
    QVERIFY(startKlikora());
    const QPoint origin = pageOrigin();
    session_->keys({"Tab", "space", "Tab"});
    QTRY_VERIFY_WITH_TIMEOUT(targetBox().isValid(), 10000);

    // Three times: whether X's repeats would be taken for new presses varies from hold to hold.
    model::Round round;
    round.start();
    for (int hold = 0; hold < 3; ++hold) {
        session_->keyDown("space");
        QTest::qWait(1500);
        const QString whileHeld = probe({"progress"});
        session_->keyUp("space");
        QCOMPARE(whileHeld, QString::number(hold));
        QVERIFY(session_->waitForProgress(hold + 1));
        round.targetClick(hold, QString());
        QCOMPARE(targetBox().topLeft(), origin + round.place());
    }

    session_->keyDown("Return");
    QTest::qWait(1500);
    session_->keyUp("Return");
    // Tab, sent after the last repeat, takes the focus to the scale once every click is done.
    session_->keys({"Tab"});
    QTRY_COMPARE_WITH_TIMEOUT(probe({"focus"}), QString("slider:"), 10000);
    const int progress = probe({"progress"}).toInt();
    const QPoint place = targetBox().topLeft() - origin;
    model::Generator generator;
    int moves = 0;
    for (int move = 1; move <= 500 && moves == 0; ++move) {
        const int left = 16 + generator.below(296);
        const int top = 48 + generator.below(104);
        moves = QPoint(left, top) == place ? move : 0;
    }
    QVERIFY(moves > 0);
    const int enterClicks = model::clicksFrom(moves, progress) - 3;
    qInfo("Space held 1.5 s: 1 click, three times; Enter held 1.5 s: %d clicks", enterClicks);
    QVERIFY(enterClicks >= 2);
    QVERIFY(closeKlikora());
}

// A mouse press gives the pressed button the keyboard focus, before the button is let go:
// then Space clicks the target that the mouse clicked, and the arrow keys step the scale
// whose thumb it clicked.
void EndToEndTest::pressGivesFocus() {
    QVERIFY(startKlikora());
    const QPoint origin = pageOrigin();
    QVERIFY(!probe({"focus"}).startsWith("push button"));
    const QPoint start = XSession::box(probe({"extents", kStart})).center();
    session_->run("xdotool", {"mousemove", QString::number(start.x()), QString::number(start.y()),
                              "mousedown", "1"});
    const bool focusedWhilePressed = session_->waitUntil(
        10000, [&] { return probe({"focus"}) == QString("push button: ") + kStart; });
    const bool clickedWhilePressed = targetBox().isValid();
    session_->run("xdotool", {"mouseup", "1"});
    QVERIFY(focusedWhilePressed);
    QVERIFY(!clickedWhilePressed);
    QTRY_VERIFY_WITH_TIMEOUT(targetBox().isValid(), 10000);

    model::Round round;
    round.start();
    session_->click(targetBox().center());
    round.targetClick(round.progress(), QString());
    QVERIFY(session_->waitForProgress(1));
    QCOMPARE(probe({"focus"}), QString("push button: ") + kTarget);
    session_->keys({"space"});
    round.targetClick(round.progress(), QString());
    QVERIFY(session_->waitForProgress(2));
    QCOMPARE(targetBox().topLeft(), origin + round.place());

    // Clicked on its thumb, the scale keeps its value and takes the focus.
    const QRect slider = XSession::box(probe({"slider"}));
    session_->click(slider.topLeft() + model::Scale::thumb(2).center());
    QTRY_COMPARE_WITH_TIMEOUT(probe({"focus"}), QString("slider:"), 10000);
    session_->keys({"Right"});
    QVERIFY(
        session_->waitForProgress(model::Scale::afterKey(2, Qt::Key_Right, model::KeyHabit::Qt)));
    QVERIFY(closeKlikora());
}

// The border is the platform's default for a main window: resizable, with a caption, the
// system menu, minimise and maximise boxes and a close box, as the window asks the window
// manager in its hints and as the window manager then allows.
void EndToEndTest::windowBorder() {
    QVERIFY(startKlikora());
    // Motif hints: flags, functions, decorations (the bits as Motif defines them).
    const QString motif = session_->run("xprop", {"-id", window_, "_MOTIF_WM_HINTS"}).out;
    const QStringList fields = motif.section(" = ", 1).split(", ");
    QCOMPARE(fields.size(), 5);
    const auto number = [](const QString& text) { return text.trimmed().toUInt(nullptr, 16); };
    const unsigned flags = number(fields[0]);
    const unsigned functions = number(fields[1]);
    const unsigned decorations = number(fields[2]);
    const unsigned resize = 0x2, minimize = 0x8, maximize = 0x10, close = 0x20;
    const unsigned border = 0x2, resizeHandles = 0x4, title = 0x8, menu = 0x10, minimizeBox = 0x20,
                   maximizeBox = 0x40;
    const unsigned all = 0x1;  // "all but the bits set"
    if ((flags & 0x1) != 0) {
        const unsigned wanted = resize | minimize | maximize | close;
        QCOMPARE((functions & all) != 0 ? ~functions & wanted : functions & wanted, wanted);
    }
    QVERIFY2((flags & 0x2) != 0, qPrintable(motif));
    const unsigned looks = border | resizeHandles | title | menu | minimizeBox | maximizeBox;
    QCOMPARE((decorations & all) != 0 ? ~decorations & looks : decorations & looks, looks);

    // No maximum size, or one larger than the minimum: the user may resize it.
    const QString sizes = session_->run("xprop", {"-id", window_, "WM_NORMAL_HINTS"}).out;
    const QRegularExpression sizeHint("program specified (minimum|maximum) size: (\\d+) by (\\d+)");
    QSize smallest, largest;
    for (auto it = sizeHint.globalMatch(sizes); it.hasNext();) {
        const auto match = it.next();
        (match.captured(1) == "minimum" ? smallest : largest) =
            QSize(match.captured(2).toInt(), match.captured(3).toInt());
    }
    QVERIFY2(largest.isEmpty() ||
                 (largest.width() > smallest.width() && largest.height() > smallest.height()),
             qPrintable(sizes));

    const QString actions = session_->run("xprop", {"-id", window_, "_NET_WM_ALLOWED_ACTIONS"}).out;
    for (const char* action :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
          "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_CLOSE"}) {
        QVERIFY2(actions.contains(action), qPrintable(actions));
    }
    QVERIFY(closeKlikora());
}

// Ctrl+Tab to the about page and back leaves target, progress and status as they were.
void EndToEndTest::pageSwitchKeepsTrainerState() {
    QVERIFY(startKlikora());
    session_->keys({"Tab", "space", "Tab", "Return", "Return", "Return"});
    QVERIFY(session_->waitForProgress(3));
    const QRect target = targetBox();
    const QImage trainer = session_->screenshot("trainer");
    session_->keys({"ctrl+Tab"});
    QTRY_VERIFY_WITH_TIMEOUT(
        screenshots::sameFraction(session_->screenshot("about"), trainer) < 0.99, 10000);
    session_->keys({"ctrl+shift+Tab"});
    QTRY_VERIFY_WITH_TIMEOUT(
        screenshots::sameFraction(session_->screenshot("trainer-again"), trainer) > 0.999, 10000);
    QCOMPARE(probe({"progress"}), QString("3"));
    QCOMPARE(probe({"status"}), QString());
    QCOMPARE(targetBox(), target);
    QVERIFY(closeKlikora());
}

void EndToEndTest::pasteIntoAbout_data() {
    QTest::addColumn<QString>("offered");  // what the selection's owner offers, "": no owner
    QTest::addColumn<QString>("gesture");
    for (const QString& offered : {QString(), QString("image"), QString("text")}) {
        for (const char* gesture : {"ctrl+v", "shift+Insert", "middle click"}) {
            const QString owner = offered.isEmpty() ? "no owner" : "an owner of " + offered;
            QTest::newRow(qPrintable(gesture + (", " + owner))) << offered << QString(gesture);
        }
    }
}

// Pasting into the about text inserts the text on offer, or nothing where no text is, and the
// program goes on.
void EndToEndTest::pasteIntoAbout() {
    QFETCH(QString, offered);
    QFETCH(QString, gesture);
    QTemporaryDir dir;
    const QString marker = "Вставка 42";
    std::unique_ptr<QProcess> owner;
    if (!offered.isEmpty()) {
        // The middle button pastes the primary selection, the keys the clipboard.
        const QString selection = gesture == "middle click" ? "primary" : "clipboard";
        QStringList arguments{"-quiet", "-selection", selection};
        QString source = dir.filePath("offer.txt");
        if (offered == "image") {
            source = dir.filePath("offer.png");
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(source));
            arguments << "-t"
                      << "image/png";
        } else {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(marker.toUtf8());
        }
        owner = session_->launch("xclip", arguments << "-i" << source);
        QVERIFY(owner->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            !session_->run("xclip", {"-o", "-selection", selection, "-t", "TARGETS"}).out.isEmpty(),
            10000);
    }
    QVERIFY(startKlikora());
    const QString original = probe({"memo"});
    QVERIFY(!original.contains('#'));
    const QPoint origin = pageOrigin();
    session_->keys({"ctrl+Tab", "Tab", "ctrl+End"});
    if (gesture == "middle click") {
        session_->click(origin + QPoint(8 + 100, 88 + 30), 2);
    } else {
        session_->keys({gesture});
    }
    // A key typed after the paste: once it shows, the paste has been handled.
    session_->keys({"numbersign"});
    QString after;
    QTRY_VERIFY_WITH_TIMEOUT((after = probe({"memo"})).contains('#'), 10000);
    after.remove('#');
    QCOMPARE(klikora_->state(), QProcess::Running);
    if (offered == "text" && gesture != "middle click") {
        // At the very end: after the text's last line break, which the probe's answer lacks.
        QCOMPARE(after, original + "\n" + marker);
    } else if (offered == "text") {
        QVERIFY2(after.contains(marker), qPrintable(after));
        QCOMPARE(after.size(), original.size() + marker.size());
    } else {
        // The marker typed at the very end brings the last line break into the answer.
        QCOMPARE(after, gesture == "middle click" ? original : original + "\n");
    }
    QVERIFY(closeKlikora());
    if (owner) {
        owner->kill();
        owner->waitForFinished();
    }
}

void EndToEndTest::iconNameIsTheApplicationTitle_data() {
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("title");
    QTest::newRow("klikora") << "klikora"
                             << "klikora";
    QTest::newRow("renamed KliKora.Game") << "KliKora.Game"
                                          << "Klikora";
}

// Taskbars and icon boxes name the window by its icon name, which is the application's title
// from the program file's name, in both the ICCCM's property and EWMH's;
// the caption stays the window's own.
void EndToEndTest::iconNameIsTheApplicationTitle() {
    QFETCH(QString, programFile);
    QFETCH(QString, title);
    QTemporaryDir dir;
    const QString program = dir.filePath(programFile);
    QVERIFY(QFile::copy(KLIKORA_BINARY, program));
    klikora_ = session_->launch(program, {});
    window_ = session_->waitForWindow(kCaption);
    QVERIFY(!window_.isEmpty());
    const auto property = [this](const QString& name) {
        return session_->run("xprop", {"-id", window_, name}).out;
    };
    QTRY_COMPARE_WITH_TIMEOUT(property("WM_ICON_NAME"),
                              QStringLiteral("WM_ICON_NAME(STRING) = \"%1\"").arg(title), 10000);
    QCOMPARE(property("_NET_WM_ICON_NAME"),
             QStringLiteral("_NET_WM_ICON_NAME(UTF8_STRING) = \"%1\"").arg(title));
    QCOMPARE(property("_NET_WM_NAME"),
             QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"").arg(kCaption));
    QVERIFY(closeKlikora());
}

void EndToEndTest::withoutStandInFonts_data() {
    // clang-format off
    QTest::addColumn<QString>("fontFolder");
    QTest::newRow("only the window font's stand-in") << "/usr/share/fonts/truetype/dejavu";
    QTest::newRow("no fonts at all") << "/nonexistent";
    // clang-format on
}

// Without the stand-in fonts the program still starts and runs with fallback fonts.
void EndToEndTest::withoutStandInFonts() {
    QFETCH(QString, fontFolder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile config(dir.filePath("fonts.conf"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("<?xml version=\"1.0\"?><fontconfig><dir>%1</dir>"
                                "<cachedir>%2</cachedir></fontconfig>")
                     .arg(fontFolder, dir.path())
                     .toUtf8());
    config.close();

    // The window appears, and closed as a user closes it, the program ends with code 0, so
    // its event loop was running.
    QProcessEnvironment fonts;
    fonts.insert("FONTCONFIG_FILE", config.fileName());
    klikora_ = session_->launch(KLIKORA_BINARY, {}, fonts);
    window_ = session_->waitForWindow(kCaption);
    QVERIFY2(!window_.isEmpty(), "no window appeared");
    QVERIFY(closeKlikora());
}

void EndToEndTest::memoMenuInTheUserLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>(
        "items");  // as Qt's own translations have them, with their shortcuts
    QTest::newRow("Russian") << "ru_RU.UTF-8"
                             << QStringList{
                                    "Отменить действие\tCtrl+Z", "Повторить действие\tCtrl+Shift+Z",
                                    "Вырезать\tCtrl+X",          "Копировать\tCtrl+C",
                                    "Вставить\tCtrl+V",          "Удалить",
                                    "Выделить всё\tCtrl+A"};
    QTest::newRow("English") << "en_US.UTF-8"
                             << QStringList{"Undo\tCtrl+Z",      "Redo\tCtrl+Shift+Z",
                                            "Cut\tCtrl+X",       "Copy\tCtrl+C",
                                            "Paste\tCtrl+V",     "Delete",
                                            "Select All\tCtrl+A"};
    // A language written right to left: the menu in it, the window as designed all the same.
    QTest::newRow("Arabic") << "ar_EG.UTF-8"
                            << QStringList{"تراجع\tCtrl+Z",   "أعد\tCtrl+Shift+Z", "قصّ\tCtrl+X",
                                           "انسخ\tCtrl+C",    "ألصق\tCtrl+V",      "احذف",
                                           "حدّد الكلّ\tCtrl+A"};
}

// The about page's text box offers its context menu in the desktop's language, as the
// desktop's own text boxes do; the window's own texts and its layout stay as they are.
void EndToEndTest::memoMenuInTheUserLanguage() {
    QFETCH(QString, language);
    QFETCH(QStringList, items);
    QProcessEnvironment locale;
    locale.insert("LANG", language);
    locale.insert("LC_ALL", language);
    locale.insert("LANGUAGE", "");
    QVERIFY(startKlikora({}, locale));
    // Left to right: the first page's tab before the second's, the start button in its place.
    QVERIFY(XSession::box(probe({"extents", "Тренажор"})).right() <
            XSession::box(probe({"extents", "О программе"})).left());
    QCOMPARE(XSession::box(probe({"extents", kStart})), QRect(203, 174, 75, 25));
    const QPoint origin = pageOrigin();
    session_->keys({"ctrl+Tab"});
    const auto menu = session_->startProbe({"menu"});
    session_->click(origin + QPoint(8 + 100, 88 + 30), 3);
    QVERIFY(menu->waitForFinished(90000));
    QStringList shown =
        QString::fromUtf8(menu->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    session_->screenshot("memo-menu-" + language);
    QCOMPARE(shown, items);
    session_->keys({"Escape"});
    QCOMPARE(probe({"labels"}).split('\n').contains("Издатель :"), true);
    QVERIFY(closeKlikora());
}

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_e2e.moc"
