// SPDX-License-Identifier: MIT
// Random input against a real window, compared after every event with the test's own model of
// the game. A failure names the seed and the event, so the run can be replayed. Run offscreen,
// and (with KLIKORA_MONKEY_ON_X set) on a private X server, whose clipboard is a real one.
#include <QtTest>

#include <QClipboard>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <functional>
#include <memory>
#include <optional>

#include "RoundModel.h"
#include "WindowFixture.h"
#include "XSession.h"
#include "controls/ClassicStyle.h"

namespace {

// A locale's time settings as the program takes them, and the same form as the test writes
// it, with Qt's own time formatting.
struct TimeForm {
    // Used for the action text of a failure message only.
    QString name;
    timetext::TimeFormatSettings settings;
    // Must write the same text as the settings above, but by separate code: the window formats
    // with the settings and the model with this function. Changing one of them alone makes the run
    // fail at a later report.
    std::function<QString(const QTime&)> write;
};

timetext::TimeFormatSettings settings(bool leadingZero, bool twelveHour, bool before,
                                      const char* separator, const char* am, const char* pm) {
    timetext::TimeFormatSettings s;
    s.leadingZero = leadingZero;
    s.twelveHourClock = twelveHour;
    s.designatorBefore = before;
    s.separator = separator;
    // An empty literal becomes a present but empty designator, which writes nothing. Left at
    // nullopt, a 12-hour clock would write am or pm.
    s.morningDesignator = std::string(am);
    s.eveningDesignator = std::string(pm);
    return s;
}

// The first entry is the form a run starts with. The number of entries bounds a random draw, so
// adding one changes what a known seed replays.
const QList<TimeForm> kTimeForms{
    {"24-hour", settings(true, false, false, ":", "", ""),
     [](const QTime& t) { return t.toString("HH:mm:ss"); }},
    {"12-hour", settings(false, true, false, ":", "AM", "PM"),
     [](const QTime& t) { return t.toString("h:mm:ss AP"); }},
    {"12-hour, designator first", settings(false, true, true, ":", "오전", "오후"),
     [](const QTime& t) {
         // Built by hand because QTime::toString() would put its own am and pm texts here. The
         // hour modulo 12 is 0 at midnight and noon and is written as 12, so 00:05:09 reads "오전
         // 12:05:09".
         return QStringLiteral("%1 %2:%3")
             .arg(t.hour() < 12 ? "오전" : "오후")
             .arg(t.hour() % 12 == 0 ? 12 : t.hour() % 12)
             .arg(t.toString("mm:ss"));
     }},
    {"full stops, no leading zero", settings(false, false, false, ".", "", ""),
     [](const QTime& t) { return t.toString("H.mm.ss"); }},
};

// One pair is drawn for each key event, with equal chances. Shift+Tab is listed as Key_Backtab
// with Shift, which is how Qt delivers it. As with the time forms, the length of the list is part
// of what a seed replays.
const QList<QPair<Qt::Key, Qt::KeyboardModifiers>> kKeys{
    {Qt::Key_Tab, Qt::NoModifier},
    {Qt::Key_Backtab, Qt::ShiftModifier},
    {Qt::Key_Return, Qt::NoModifier},
    {Qt::Key_Enter, Qt::KeypadModifier},
    {Qt::Key_Space, Qt::NoModifier},
    {Qt::Key_Tab, Qt::ControlModifier},
    {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_Left, Qt::NoModifier},
    {Qt::Key_Right, Qt::NoModifier},
    {Qt::Key_Up, Qt::NoModifier},
    {Qt::Key_Down, Qt::NoModifier},
    {Qt::Key_PageUp, Qt::NoModifier},
    {Qt::Key_PageDown, Qt::NoModifier},
    {Qt::Key_Home, Qt::NoModifier},
    {Qt::Key_End, Qt::NoModifier},
    {Qt::Key_Return, Qt::ShiftModifier},
    {Qt::Key_Return, Qt::AltModifier},
    {Qt::Key_Escape, Qt::NoModifier},
    {Qt::Key_A, Qt::NoModifier},
    {Qt::Key_F4, Qt::NoModifier},
    {Qt::Key_Delete, Qt::NoModifier},
    {Qt::Key_Backspace, Qt::NoModifier},
    // The shortcuts of a text box: paste, copy, cut, select all, undo, redo.
    {Qt::Key_V, Qt::ControlModifier},
    {Qt::Key_Insert, Qt::ShiftModifier},
    {Qt::Key_C, Qt::ControlModifier},
    {Qt::Key_X, Qt::ControlModifier},
    {Qt::Key_A, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier},
    {Qt::Key_Y, Qt::ControlModifier},
};

// What the clipboard may offer: text, only an image, or nothing at all. `pasted` becomes the
// text that a paste by key (which takes the clipboard, not the selection) then inserts.
void offerOnClipboard(int kind, std::optional<QString>& pasted) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Kind 0 empties the selection too, where there is one, so that neither a key nor a middle
    // click finds anything to paste.
    if (kind == 0) {
        clipboard->clear(QClipboard::Clipboard);
        if (clipboard->supportsSelection()) {
            clipboard->clear(QClipboard::Selection);
        }
        pasted.reset();
        return;
    }
    // The selection is what a middle click pastes, where the platform has one.
    const QClipboard::Mode mode = kind % 2 == 1 && clipboard->supportsSelection()
                                      ? QClipboard::Selection
                                      : QClipboard::Clipboard;
    const QString text = QStringLiteral("вставка");
    // Not deleted here: setMimeData() hands it over to the clipboard.
    auto* data = new QMimeData;
    // Kinds 1 and 2 offer text, 3 and 4 an image; the odd ones go to the selection where the
    // platform has one. So 1 is text in the selection and 4 an image on the clipboard, and without
    // a selection all four go to the clipboard.
    if (kind <= 2) {
        data->setText(text);
    } else {
        QImage image(4, 4, QImage::Format_RGB32);
        // A new QImage has undefined pixels until it is filled.
        image.fill(Qt::red);
        data->setImageData(image);
    }
    clipboard->setMimeData(data, mode);
    // An offer in the selection leaves `pasted` as it was, since a paste by key does not look
    // there. An image on the clipboard resets it, as it replaces any text that was on offer.
    if (mode == QClipboard::Clipboard) {
        pasted = kind <= 2 ? std::optional<QString>(text) : std::nullopt;
    }
}

// A text box's text after a paste by key: its selection (or nothing, at its cursor) replaced
// by the text on offer; nothing changes where no text is on offer.
QString afterPaste(const QString& text, const QTextCursor& cursor,
                   const std::optional<QString>& pasted) {
    if (!pasted) {
        return text;
    }
    // With "abcdef", a selection from 2 to 4 and "X" on offer, this gives "ab" + "X" + "ef".
    // Without a selection both positions are the cursor's, so nothing is removed.
    return text.left(cursor.selectionStart()) + *pasted + text.mid(cursor.selectionEnd());
}

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void randomInput_data();
    void randomInput();
};

void MonkeyTest::initTestCase() {
    // Set before the first window is built. The application takes ownership of the style.
    QApplication::setStyle(new controls::ClassicStyle);
    qInfo("platform %s", qPrintable(QGuiApplication::platformName()));
}

void MonkeyTest::randomInput_data() {
    // clang-format off
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("events");
    // A seed from the environment replaces both fixed rows and gets a longer run. The number of
    // events takes no part in the draws, so the longer run begins with the same draws as a shorter
    // one on that seed. A value that is not a number counts as seed 0.
    const QByteArray seed = qgetenv("KLIKORA_MONKEY_SEED");
    if (!seed.isEmpty()) {
        QTest::newRow("seed from the environment") << seed.toUInt() << 50000;
        return;
    }
    QTest::newRow("seed 1") << 1u << 20000;
    QTest::newRow("seed 20261215") << 20261215u << 20000;
    // clang-format on
}

void MonkeyTest::randomInput() {
    QFETCH(quint32, seed);
    QFETCH(int, events);

    // The random choices of a run come from this one generator. An extra draw anywhere in the loop
    // shifts the ones after it, and known seeds then replay something else.
    QRandomGenerator random(seed);
    WindowFixture f;
    TimeForm form = kTimeForms.first();
    f.settings = form.settings;
    f.clock = QTime(23, 40, 0);  // rounds will span midnight
    QVERIFY(f.showActive());
    TForm1& window = *f.form;
    // The spies tell the model what really happened. A button can be clicked by mouse or by a key,
    // and an event may also miss it, so the model follows the signals counted and not the action
    // drawn.
    QSignalSpy startClicks(window.Button1, &QAbstractButton::clicked);
    QSignalSpy targetClicks(window.Button2, &QAbstractButton::clicked);
    model::Round round;
    // What the about text must still read. It is renewed only after an event aimed at the text
    // box, so a change caused by something else fails the run.
    QString about = window.Memo1->toPlainText();
    std::optional<QString> onClipboard;  // the text a paste by key inserts, as the test offered it
    int reports = 0;
    int pastes = 0;
    int scaleMoves = 0;

    for (int event = 0; event < events; ++event) {
        // The scale before the event. The model needs this value for a click on the target,
        // because by the time the click is counted the window has already moved the scale.
        const int progressFound = f.progress();
        const qsizetype startsBefore = startClicks.size();
        const qsizetype clicksBefore = targetClicks.size();
        QString action;
        bool intoAbout = false;              // the about text may change
        std::optional<QString> pastedAbout;  // what the about text must read after a paste
        int scaleByHand = -1;  // where the model puts the scale the user moved; -1: untouched
        // Out of 100: 25 target clicks, 3 start clicks, 16 clicks anywhere, 8 drags of the scale,
        // 4 tabs, 32 keys, 4 clipboard offers, 4 resizes and 4 locale changes. While the target is
        // not visible, its 25 fall through to the start button.
        const int choice = random.bounded(100);

        bool targetPressed = false;  // a mouse press gives the target the focus
        if (choice < 25 && window.Button2->isVisible()) {
            action = "click target";
            f.clickTarget();
            targetPressed = true;
        } else if (choice < 28) {
            action = "click start";
            f.clickStart();
        } else if (choice < 44) {
            // bounded() needs a positive limit, hence the 1.
            const QPoint point(random.bounded(qMax(1, window.width())),
                               random.bounded(qMax(1, window.height())));
            // childAt() gives the innermost visible child, or null where only the window itself
            // lies under the point.
            QWidget* widget = window.childAt(point);
            widget = widget != nullptr ? widget : &window;
            // Left stands twice in the list, so half of these clicks are left clicks and a quarter
            // each right and middle.
            const Qt::MouseButton button =
                std::array{Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                           Qt::MiddleButton}[random.bounded(4)];
            action = QStringLiteral("click %1 with %2 at %3,%4")
                         .arg(widget->objectName())
                         .arg(int(button))
                         .arg(point.x())
                         .arg(point.y());
            // Clicks on the text land on a child of the box, such as its viewport. For the box
            // itself isAncestorOf() is false, so a click on its frame must leave the text alone.
            intoAbout = window.Memo1->isAncestorOf(widget);
            // The event and the model's scale both take the point in the widget's own coordinates,
            // not the window's.
            const QPoint at = widget->mapFrom(&window, point);
            if (widget == window.TrackBar1) {
                scaleByHand = model::Scale::afterClick(round.progress(), button, at);
            }
            QTest::mouseClick(widget, button, {}, at);
        } else if (choice < 52) {
            QSlider* slider = window.TrackBar1;
            const QPoint from(random.bounded(slider->width()), slider->height() / 2);
            // The end may lie up to 50 pixels beyond either side, and above or below the scale, so
            // drags past both ends are covered.
            const QPoint to(random.bounded(-50, slider->width() + 50), random.bounded(-20, 40));
            action =
                QStringLiteral("drag slider %1 -> %2,%3").arg(from.x()).arg(to.x()).arg(to.y());
            // On a page that is not in front the drag is left out, and scaleByHand stays at -1 so
            // that the model keeps its scale. The points are drawn before this check.
            if (slider->isVisible()) {
                scaleByHand = model::Scale::afterLeftDrag(round.progress(), from, to);
                QTest::mousePress(slider, Qt::LeftButton, {}, from);
                QTest::mouseMove(slider, to);
                QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
            }
        } else if (choice < 56) {
            QTabBar* tabs = window.PageControl1->tabBar();
            const int tab = random.bounded(tabs->count());
            action = QStringLiteral("click tab %1").arg(tab);
            if (tabs->isVisible()) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            }
        } else if (choice < 88) {
            const auto& [key, modifiers] = kKeys[random.bounded(kKeys.size())];
            // Keys go to the widget with the focus, as from a real keyboard, and to the window if
            // there is none.
            QWidget* target =
                QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
            action = QStringLiteral("key %1 (%2) to %3")
                         .arg(key, 0, 16)
                         .arg(int(modifiers))
                         .arg(target->objectName());
            intoAbout = target == static_cast<QWidget*>(window.Memo1);
            if (target == window.TrackBar1) {
                // A key with a modifier must leave the scale where it is; the others follow the
                // model's rules for Qt's keys.
                scaleByHand =
                    modifiers == Qt::NoModifier
                        ? model::Scale::afterKey(round.progress(), key, model::KeyHabit::Qt)
                        : round.progress();
            }
            const bool paste = (key == Qt::Key_V && modifiers == Qt::ControlModifier) ||
                               (key == Qt::Key_Insert && modifiers == Qt::ShiftModifier);
            const bool copy =
                (key == Qt::Key_C || key == Qt::Key_X) && modifiers == Qt::ControlModifier;
            // Read before the key is sent, because a paste replaces the selection and moves the
            // cursor, and the expected text depends on both.
            const QTextCursor cursor = window.Memo1->textCursor();
            if (intoAbout && paste) {
                ++pastes;
                pastedAbout = afterPaste(window.Memo1->toPlainText(), cursor, onClipboard);
            }
            // Copy and cut replace what the test last offered, so a later paste must insert this
            // text. Without a selection the clipboard keeps what it had. Going through selection()
            // gives line feeds between paragraphs, where selectedText() would give U+2029.
            if (intoAbout && copy && cursor.hasSelection()) {
                onClipboard = cursor.selection().toPlainText();
            }
            QTest::keyClick(target, key, modifiers);
        } else if (choice < 92) {
            const int kind = random.bounded(5);
            action = QStringLiteral("clipboard offers %1").arg(kind);
            offerOnClipboard(kind, onClipboard);
        } else if (choice < 96) {
            // The upper limits are excluded, so the sizes asked for run from 1x1 to 2000x1500.
            const QSize size(random.bounded(1, 2001), random.bounded(1, 1501));
            action = QStringLiteral("resize %1x%2").arg(size.width()).arg(size.height());
            window.resize(size);
        } else {
            form = kTimeForms[random.bounded(kTimeForms.size())];
            action = "locale " + form.name;
            // The new settings must be in place before the event goes out, so that a window
            // reading them in response finds the new ones. Times already given to the model stay
            // in the old form, so a report may show two forms.
            f.settings = form.settings;
            QEvent change(QEvent::LocaleChange);
            // Delivered at once, not queued, so the next event already meets the new form.
            QCoreApplication::sendEvent(qApp, &change);
        }
        // Gives posted events, such as repaints and layout requests, a turn now and then. Between
        // these turns the input meets a window that may still have such work waiting.
        if (event % 64 == 0) {
            QCoreApplication::processEvents();
        }

        const QString context =
            QStringLiteral("seed %1, event %2: %3").arg(seed).arg(event).arg(action);
        if (startClicks.size() > startsBefore) {
            round.start();
        }
        const qsizetype clicks = targetClicks.size() - clicksBefore;
        QVERIFY2(clicks <= 1, qPrintable(context + ": more than one click"));
        if (clicks == 1) {
            const QString statusBefore = round.status();
            // The model gets the time in the form now in force, and must do so before the clock
            // moves on at the end of the pass.
            round.targetClick(progressFound, form.write(f.clock));
            // A report is recognised by a changed status text. The count serves the summary and
            // the last check.
            reports += round.status() != statusBefore ? 1 : 0;
        } else if (scaleByHand >= 0) {
            // Compared before the model takes the new value; afterwards the two would be equal.
            // This branch is left out after a target click, which moves the scale by itself.
            scaleMoves += scaleByHand != round.progress() ? 1 : 0;
            round.setProgress(scaleByHand);
        }
        QVERIFY2(f.progress() == round.progress(),
                 qPrintable(context + QStringLiteral(": progress %1, expected %2")
                                          .arg(f.progress())
                                          .arg(round.progress())));
        // isHidden() and not isVisible(): a revealed target on a page in the background is not
        // visible, but it is not hidden either.
        QVERIFY2(!window.Button2->isHidden() == round.visible(),
                 qPrintable(context + ": target shown wrongly"));
        QVERIFY2(f.targetPlace() == round.place(),
                 qPrintable(context + QStringLiteral(": target at %1,%2, expected %3,%4")
                                          .arg(f.targetPlace().x())
                                          .arg(f.targetPlace().y())
                                          .arg(round.place().x())
                                          .arg(round.place().y())));
        QVERIFY2(f.status() == round.status(),
                 qPrintable(context + ": status " + f.status() + ", expected " + round.status()));
        QVERIFY2(!targetPressed || QApplication::focusWidget() == window.Button2,
                 qPrintable(context + ": the pressed target did not take the focus"));
        if (pastedAbout) {
            QVERIFY2(window.Memo1->toPlainText() == *pastedAbout,
                     qPrintable(context + ": the paste did not insert the text on offer once"));
        }
        // The box was the aim of this event, so its text is taken over as it stands and the check
        // below cannot fail. For such events the paste check above is the one that judges the
        // text.
        if (intoAbout) {
            about = window.Memo1->toPlainText();
        }
        QVERIFY2(window.Memo1->toPlainText() == about,
                 qPrintable(context + ": about text changed"));
        // One second for each event. Starting from 23:40:00, event 1200 happens at 00:00:00, where
        // addSecs() wraps round.
        f.clock = f.clock.addSecs(1);
    }
    qInfo(
        "seed %u on %s: %d events, %lld target clicks, %d reports, %d pastes into the text, "
        "%d moves of the scale by hand",
        seed, qPrintable(QGuiApplication::platformName()), events, qlonglong(targetClicks.size()),
        reports, pastes, scaleMoves);
    // A run without a report would have compared nothing but an empty status, so it does not count
    // as passed.
    QVERIFY(reports > 0);
}

// Written out instead of using a Qt Test macro, because the X session has to be running before the
// application object exists.
int main(int argc, char** argv) {
    // On a real X server the clipboard is the server's: nobody may own it, or another
    // program, or this one.
    std::unique_ptr<XSession> session;
    if (qEnvironmentVariableIsSet("KLIKORA_MONKEY_ON_X")) {
        XSession::Options options;
        options.accessibility = false;
        session = std::make_unique<XSession>(options);
        if (!session->start()) {
            qFatal("no X session: %s", qPrintable(session->error()));
        }
        // These variables must be set before QApplication is constructed, since its constructor
        // chooses the platform plugin and connects to the display.
        qputenv("DISPLAY", session->display().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", session->environment().value("XDG_RUNTIME_DIR").toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // Declared after the session, so it is destroyed first and leaves the display before the
    // session object goes.
    QApplication application(argc, argv);
    MonkeyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_monkey.moc"
