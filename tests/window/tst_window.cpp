// SPDX-License-Identifier: MIT
#include <QtTest>

#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>

#include "RoundModel.h"
#include "WindowFixture.h"
#include "controls/ClassicStyle.h"
#include "controls/RaisedBevel.h"

namespace {

QWidget* focused() { return QApplication::focusWidget(); }

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(focused(), key, modifiers);
}

// Where a component lives: a tab page belongs to its page control, not to the inner stack.
QString ownerName(const QWidget* widget) {
    QWidget* parent = widget->parentWidget();
    if (qobject_cast<QStackedWidget*>(parent) != nullptr &&
        qobject_cast<QTabWidget*>(parent->parentWidget()) != nullptr) {
        parent = parent->parentWidget();
    }
    return parent != nullptr ? parent->objectName() : QString();
}

QString caption(const TForm1& form, const QWidget* widget) {
    if (widget == &form) {
        return form.windowTitle();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    const int page = form.PageControl1->indexOf(const_cast<QWidget*>(widget));
    return page >= 0 ? form.PageControl1->tabText(page) : QString();
}

// Every component's place in the window's coordinates.
QPoint placeInWindow(const TForm1& form, const QWidget* widget) {
    return widget->mapTo(&form, QPoint(0, 0));
}

QList<QWidget*> focusCycle(int steps, Qt::KeyboardModifiers modifiers) {
    QList<QWidget*> seen{focused()};
    for (int i = 0; i < steps; ++i) {
        pressKey(Qt::Key_Tab, modifiers);
        seen << focused();
    }
    return seen;
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startState();
    void layout_data();
    void layout();
    void aboutText();
    void aboutLabelsMeasuredWhenShown();
    void controlsGetTheirFontOnce();
    void targetDrawnAboveLabel();

    void wholeRoundByMouse();
    void wholeRoundByKeyboard();
    void enterRepeatsSpaceClicksOnce();
    void sliderUserMoves_data();
    void sliderUserMoves();
    void localeChangeAppliesToLaterTimes();

    void tabOrder_data();
    void tabOrder();
    void pageSwitchingByKeyboard_data();
    void pageSwitchingByKeyboard();
    void pageSwitchingKeepsState();
    void aboutTextIsEditableAndCopyable();

    void autoScroll_data();
    void autoScroll();
};

void WindowTest::initTestCase() { QApplication::setStyle(new controls::ClassicStyle); }

void WindowTest::init() {
    // A slot the layout names but the window lacks shows only as this warning.
    QTest::failOnWarning(QRegularExpression("QObject::connect"));
}

// The window opens on the trainer page, target hidden at its place, scale at 0, no status,
// the keyboard focus on the row of tabs.
void WindowTest::startState() {
    WindowFixture f;
    QVERIFY(f.showActive());
    QCOMPARE(f.form->PageControl1->currentWidget(), f.form->TabSheet1);
    QVERIFY(!f.form->Button2->isVisible());
    QCOMPARE(f.targetPlace(), QPoint(160, 144));
    QCOMPARE(f.progress(), 0);
    QCOMPARE(f.status(), QString());
    QCOMPARE(focused(), f.form->PageControl1->tabBar());
    QCOMPARE(f.form->pos(), QPoint(192, 117));
    QCOMPARE(f.form->frameGeometry().size(), QSize(420, 275));
}

void WindowTest::layout_data() {
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QRect>("geometry");  // a label's size is its text's, in the stand-in font
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("family");  // the packaged stand-in of the layout's font
    QTest::addColumn<int>("fontPixels");  // -1: the system's font

    const QString sans = "DejaVu Sans";
    QTest::newRow("Form1") << "Form1" << "TForm1" << "" << QRect() << "Klikora v1.0" << true << sans << 11;
    QTest::newRow("PageControl1") << "PageControl1" << "QTabWidget" << "clientContent" << QRect(0, 8, 409, 217) << "" << true << sans << 11;
    QTest::newRow("StatusBar1") << "StatusBar1" << "QStatusBar" << "clientContent" << QRect(0, 228, 412, 19) << "" << true << "" << -1;
    QTest::newRow("TabSheet1") << "TabSheet1" << "QWidget" << "PageControl1" << QRect() << "Тренажор" << true << sans << 11;
    QTest::newRow("Bevel1") << "Bevel1" << "controls::RaisedBevel" << "TabSheet1" << QRect(8, 40, 385, 145) << "" << true << sans << 11;
    QTest::newRow("Label1") << "Label1" << "controls::AutoSizeLabel" << "TabSheet1" << QRect(120, 88, 115, 53) << "Ravelko" << true << "Blankenburg_UNZ1A" << 48;
    QTest::newRow("Button1") << "Button1" << "controls::ClassicButton" << "TabSheet1" << QRect(8, 8, 75, 25) << "Старт" << true << sans << 11;
    QTest::newRow("Button2") << "Button2" << "controls::ClassicButton" << "TabSheet1" << QRect(160, 144, 75, 25) << "Нажми тут!" << false << sans << 11;
    QTest::newRow("TrackBar1") << "TrackBar1" << "controls::ClassicTrackBar" << "TabSheet1" << QRect(96, 8, 297, 25) << "" << true << sans << 11;
    QTest::newRow("TabSheet2") << "TabSheet2" << "QWidget" << "PageControl1" << QRect() << "О программе" << true << sans << 11;
    QTest::newRow("Label2") << "Label2" << "controls::AutoSizeLabel" << "TabSheet2" << QRect(56, 8, 129, 39) << "Klikora v1.0" << true << "Blankenburg_UNZ1A" << 35;
    QTest::newRow("Label5") << "Label5" << "controls::AutoSizeLabel" << "TabSheet2" << QRect(56, 56, 115, 25) << "Издатель :" << true << "TriodPostnaja" << 24;
    QTest::newRow("Label3") << "Label3" << "controls::AutoSizeLabel" << "TabSheet2" << QRect(192, 48, 90, 39) << "Ravelko" << true << "Dancing Script" << 32;
    QTest::newRow("Memo1") << "Memo1" << "controls::ClassicMemo" << "TabSheet2" << QRect(8, 88, 385, 89) << "" << true << sans << 11;
    // clang-format on
}

// Each component with its class, owner, place and size at the designed client size of
// 412 x 247, caption, visibility and the font the layout asks for (or its stand-in).
void WindowTest::layout() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, owner);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, visible);
    QFETCH(QString, family);
    QFETCH(int, fontPixels);

    WindowFixture f;
    f.form->resize(412, 247);
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QWidget* widget = name == "Form1" ? f.form.get() : f.form->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->metaObject()->className(), className);
    QCOMPARE(ownerName(widget), owner);
    if (qobject_cast<QLabel*>(widget) != nullptr) {
        // A label measures itself when first shown.
        f.form->PageControl1->setCurrentWidget(widget->parentWidget());
    }
    if (geometry.isValid()) {
        QCOMPARE(widget->geometry(), geometry);
    }
    QCOMPARE(::caption(*f.form, widget), caption);
    // A page the page control is not showing counts as visible.
    QCOMPARE(f.form->PageControl1->indexOf(widget) >= 0 || !widget->isHidden(), visible);
    if (fontPixels > 0) {
        QCOMPARE(widget->font().family(), family);
        QCOMPARE(widget->font().pixelSize(), fontPixels);
        if (QFontDatabase::families().contains(family)) {
            // Drawn in that face, not a fallback; the window font's stand-in measures 13 like
            // the design font, so the layout keeps its designed size.
            QCOMPARE(QFontInfo(widget->font()).family(), family);
            if (widget == f.form.get()) {
                QCOMPARE(QFontMetrics(widget->font()).height(), 13);
            }
        }
        QCOMPARE(widget->font().bold() || widget->font().italic() || widget->font().underline(),
                 false);
    } else {
        // The system's font: the platform's general font, in its own family and size.
        const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        QCOMPARE(widget->font().family(), system.family());
        QCOMPARE(widget->font().pointSizeF(), system.pointSizeF());
        QCOMPARE(widget->font().pixelSize(), system.pixelSize());
        QCOMPARE(QFontInfo(widget->font()).pixelSize(), QFontInfo(system).pixelSize());
    }
}

void WindowTest::aboutText() {
    const QStringList lines = model::aboutTextLines(QStringLiteral(KLIKORA_CONTACT_EMAIL));
    QCOMPARE(lines.size(), 26);
    WindowFixture f;
    QCOMPARE(f.form->Memo1->toPlainText(), lines.join(u'\n') + u'\n');
    QCOMPARE(f.form->Memo1->blockCount(), 27);
    QVERIFY(!f.form->Memo1->isReadOnly());
    QCOMPARE(f.form->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(f.form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// The about page's labels take the size of their text when the page is first opened.
void WindowTest::aboutLabelsMeasuredWhenShown() {
    WindowFixture f;
    QVERIFY(f.showActive());
    QCOMPARE(f.form->Label1->size(), QSize(115, 53));
    QCOMPARE(f.form->Label5->size(), QSize(119, 26));  // as laid out, not yet measured
    pressKey(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(f.form->Label2->size(), QSize(129, 39));
    QCOMPARE(f.form->Label5->size(), QSize(115, 25));
    QCOMPARE(f.form->Label3->size(), QSize(90, 39));
}

// The window's font is settled while it is built: showing it and switching pages changes
// no control's font, which would measure and lay out everything again.
void WindowTest::controlsGetTheirFontOnce() {
    struct FontChanges : QObject {
        QStringList names;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::FontChange && watched->isWidgetType()) {
                names << watched->objectName() + " (" + watched->metaObject()->className() + ")";
            }
            return false;
        }
    } changes;
    WindowFixture f;
    qApp->installEventFilter(&changes);
    QVERIFY(f.showActive());
    pressKey(Qt::Key_Tab, Qt::ControlModifier);
    pressKey(Qt::Key_Tab, Qt::ControlModifier);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&changes);
    QCOMPARE(changes.names, QStringList());
}

// Where the target and the big label overlap, the target is on top and takes the click.
void WindowTest::targetDrawnAboveLabel() {
    WindowFixture f;
    f.form->show();
    f.clickStart();
    const QPoint middle = f.form->Label1->geometry().center();
    f.form->Button2->move(middle - QPoint(10, 10));
    QCOMPARE(f.form->TabSheet1->childAt(middle), f.form->Button2);
}

// A whole round by mouse: the first click finds the target at its designed place, ten
// moves follow the fixed sequence, the eleventh click reports and leaves the target, the
// twelfth begins the next round at once.
void WindowTest::wholeRoundByMouse() {
    WindowFixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QVERIFY(!f.form->Button2->isVisible());
    f.clickStart();
    QVERIFY(f.form->Button2->isVisible());
    QCOMPARE(f.targetPlace(), QPoint(160, 144));

    f.clock = QTime(14, 3, 7, 900);
    for (int move = 0; move < 10; ++move) {
        f.clickTarget();
        QCOMPARE(f.targetPlace(), model::kFirstPlaces[move]);
        QCOMPARE(f.progress(), move + 1);
        f.clock = f.clock.addSecs(2);
    }
    QCOMPARE(f.status(), QString());
    f.clock = QTime(14, 3, 29);
    f.clickTarget();
    QCOMPARE(f.status(), QString("Your Time is:14:03:07.....14:03:29"));
    QCOMPARE(f.progress(), 0);
    QCOMPARE(f.targetPlace(), model::kFirstPlaces[9]);

    f.clickStart();  // changes nothing while a round is on
    f.clickTarget();
    QCOMPARE(f.progress(), 1);
    QCOMPARE(f.targetPlace(), model::kFirstPlaces[10]);
    QCOMPARE(f.status(), QString("Your Time is:14:03:07.....14:03:29"));
    QCOMPARE(QString::fromStdString(f.state.startTimeText), QString("14:03:29"));
}

// The same round without the mouse: Tab to the start button, Space; Tab to the target,
// Enter and Space. Enter with a modifier clicks nothing.
void WindowTest::wholeRoundByKeyboard() {
    WindowFixture f;
    QVERIFY(f.showActive());
    pressKey(Qt::Key_Tab);
    QCOMPARE(focused(), f.form->Button1);
    pressKey(Qt::Key_Space);
    QVERIFY(f.form->Button2->isVisible());
    QCOMPARE(focused(), f.form->Button1);  // the focus stays on the start button
    pressKey(Qt::Key_Return);
    QCOMPARE(f.progress(), 0);
    pressKey(Qt::Key_Tab);
    QCOMPARE(focused(), f.form->Button2);

    for (Qt::KeyboardModifier modifier :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        pressKey(Qt::Key_Return, modifier);
    }
    QCOMPARE(f.progress(), 0);

    for (int move = 0; move < 10; ++move) {
        pressKey(move % 3 == 0 ? Qt::Key_Space : move % 3 == 1 ? Qt::Key_Return : Qt::Key_Enter);
        QCOMPARE(f.targetPlace(), model::kFirstPlaces[move]);
        QCOMPARE(focused(), f.form->Button2);
    }
    f.clock = QTime(14, 4, 0);
    pressKey(Qt::Key_Return);
    QCOMPARE(f.status(), QString("Your Time is:14:03:07.....14:04:00"));
    QCOMPARE(f.progress(), 0);
}

// Holding Enter clicks at every repeat; Space clicks once, when it is released.
void WindowTest::enterRepeatsSpaceClicksOnce() {
    WindowFixture f;
    QVERIFY(f.showActive());
    f.clickStart();
    f.form->Button2->setFocus();
    QSignalSpy clicks(f.form->Button2, &QAbstractButton::clicked);
    for (bool repeat : {false, true, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", repeat);
        QApplication::sendEvent(f.form->Button2, &press);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(f.form->Button2, &release);
    QCOMPARE(clicks.size(), 4);
    QCOMPARE(f.progress(), 4);

    for (bool repeat : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", repeat);
        QApplication::sendEvent(f.form->Button2, &press);
    }
    QCOMPARE(clicks.size(), 4);
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(f.form->Button2, &spaceUp);
    QCOMPARE(clicks.size(), 5);
}

void WindowTest::sliderUserMoves_data() {
    // clang-format off
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("moved");
    QTest::addColumn<int>("afterClick");
    QTest::addColumn<QString>("status");

    QTest::newRow("thumb dragged two places right") << 3 << "drag 57" << 5 << 6 << "";
    QTest::newRow("thumb dragged one place left") << 3 << "drag -29" << 2 << 3 << "";
    QTest::newRow("thumb dragged less than half a place stays") << 3 << "drag 14" << 3 << 4 << "";
    QTest::newRow("thumb dragged past the right end") << 3 << "drag 400" << 10 << 0 << "Your Time is:.....14:03:07";
    QTest::newRow("thumb dragged past the left end: a new start") << 7 << "drag -400" << 0 << 1 << "";
    QTest::newRow("channel click right of the thumb pages up") << 3 << "channel right" << 5 << 6 << "";
    QTest::newRow("channel click left of the thumb pages down") << 6 << "channel left" << 4 << 5 << "";
    // clang-format on

    // Each key of the model's table, in the middle, next to the end it moves towards and at
    // that end: Qt's habit, as on Linux desktops.
    for (const model::KeyOnScale& row : model::kKeysOnScale) {
        const QString key = QKeySequence(row.key).toString();
        const bool up = row.qt > 0;
        for (const int start : {3, up ? 9 : 1, up ? 10 : 0}) {
            const int moved = model::Scale::afterKey(start, row.key, model::KeyHabit::Qt);
            QTest::addRow("%s at %d", qPrintable(key), start)
                << start << "key " + key << moved << (moved == 10 ? 0 : moved + 1)
                << (moved == 10 ? "Your Time is:.....14:03:07" : "");
        }
    }
}

// The scale is the user's too; the next target click acts on the value it finds.
void WindowTest::sliderUserMoves() {
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, moved);
    QFETCH(int, afterClick);
    QFETCH(QString, status);

    WindowFixture f;
    QVERIFY(f.showActive());
    f.clickStart();
    QSlider* slider = f.form->TrackBar1;
    slider->setValue(start);
    if (action.startsWith("channel")) {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->value();
        option.tickPosition = slider->tickPosition();
        const QRect thumb = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                            QStyle::SC_SliderHandle, slider);
        const int x = action.endsWith("right") ? slider->width() - 4 : 4;
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(x, thumb.center().y()));
        QCOMPARE(focused(), slider);
    } else if (action.startsWith("drag")) {
        // Taken by the middle of the thumb, where the tests' model of the scale has it.
        const QPoint from = model::Scale::thumb(start).center();
        const QPoint to = from + QPoint(action.section(' ', 1).toInt(), 0);
        QTest::mousePress(slider, Qt::LeftButton, {}, from);
        QTest::mouseMove(slider, to);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
        QCOMPARE(focused(), slider);
    } else {
        slider->setFocus();
        const QKeySequence key = QKeySequence::fromString(action.section(' ', 1));
        QCOMPARE(key.count(), 1);
        pressKey(key[0].key());
    }
    QCOMPARE(slider->value(), moved);
    f.clickTarget();
    QCOMPARE(f.progress(), afterClick);
    QCOMPARE(f.status(), status);
}

// The window re-reads the locale's time settings when the platform announces a change;
// the two times of one result line may then differ in form.
void WindowTest::localeChangeAppliesToLaterTimes() {
    WindowFixture f;
    f.form->show();
    f.clickStart();
    f.clickTarget();
    f.form->TrackBar1->setValue(10);
    f.settings = timetext::readLocaleTimeSettings(QLocale("en_US"));
    f.clock = QTime(14, 3, 29);
    f.clickTarget();
    QCOMPARE(f.status(), QString("Your Time is:14:03:07.....14:03:29"));  // not announced yet

    f.form->TrackBar1->setValue(10);
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(f.form.get(), &change);
    f.clickTarget();
    QCOMPARE(f.status(), QString("Your Time is:14:03:07.....2:03:29 PM"));
}

void WindowTest::tabOrder_data() {
    // clang-format off
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("targetShown");
    QTest::addColumn<QStringList>("forward");

    QTest::newRow("trainer page, target hidden") << 0 << false << QStringList{"qt_tabwidget_tabbar", "Button1", "TrackBar1", "qt_tabwidget_tabbar"};
    QTest::newRow("trainer page, target shown") << 0 << true << QStringList{"qt_tabwidget_tabbar", "Button1", "Button2", "TrackBar1", "qt_tabwidget_tabbar"};
    QTest::newRow("about page") << 1 << false << QStringList{"qt_tabwidget_tabbar", "Memo1", "qt_tabwidget_tabbar"};
    // clang-format on
}

// Tab and Shift+Tab cycle from the tab row through the page's controls and back.
void WindowTest::tabOrder() {
    QFETCH(int, page);
    QFETCH(bool, targetShown);
    QFETCH(QStringList, forward);

    WindowFixture f;
    QVERIFY(f.showActive());
    if (targetShown) {
        f.form->Button1Click();
    }
    f.form->PageControl1->setCurrentIndex(page);
    f.form->PageControl1->tabBar()->setFocus();
    const auto names = [](const QList<QWidget*>& widgets) {
        QStringList result;
        for (QWidget* widget : widgets) {
            result << widget->objectName();
        }
        return result;
    };
    QCOMPARE(names(focusCycle(forward.size() - 1, Qt::NoModifier)), forward);
    QStringList backward = forward;
    std::reverse(backward.begin(), backward.end());
    QCOMPARE(names(focusCycle(forward.size() - 1, Qt::ShiftModifier)), backward);
}

void WindowTest::pageSwitchingByKeyboard_data() {
    // clang-format off
    QTest::addColumn<bool>("targetShown");
    QTest::addColumn<QString>("focusAt");
    QTest::addColumn<QStringList>("expected");  // page, focus after Ctrl+Tab; again; Ctrl+Shift+Tab

    const QStringList toFirstControls{"TabSheet2", "Memo1", "TabSheet1", "Button1", "TabSheet2", "Memo1"};
    QTest::newRow("from the start button") << false << "Button1" << toFirstControls;
    QTest::newRow("from the scale") << false << "TrackBar1" << toFirstControls;
    QTest::newRow("from the tab row") << false << "qt_tabwidget_tabbar" << QStringList{"TabSheet2", "qt_tabwidget_tabbar", "TabSheet1", "qt_tabwidget_tabbar", "TabSheet2", "qt_tabwidget_tabbar"};
    // With the target shown, focus could land on it, the second control of the page.
    QTest::newRow("target shown, from the start button") << true << "Button1" << toFirstControls;
    QTest::newRow("target shown, from the target") << true << "Button2" << toFirstControls;
    QTest::newRow("target shown, from the scale") << true << "TrackBar1" << toFirstControls;
    // clang-format on
}

// Ctrl+Tab and Ctrl+Shift+Tab switch pages, wrapping round; focus on a control of the page
// being left moves to the first control of the new page.
void WindowTest::pageSwitchingByKeyboard() {
    QFETCH(bool, targetShown);
    QFETCH(QString, focusAt);
    QFETCH(QStringList, expected);

    WindowFixture f;
    QVERIFY(f.showActive());
    if (targetShown) {
        f.clickStart();
        QVERIFY(f.form->Button2->isVisible());
    }
    f.form->findChild<QWidget*>(focusAt)->setFocus();
    QCOMPARE(focused()->objectName(), focusAt);
    QStringList seen;
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::ControlModifier | Qt::ShiftModifier}) {
        pressKey(modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
        seen << f.form->PageControl1->currentWidget()->objectName() << focused()->objectName();
    }
    QCOMPARE(seen, expected);
}

// Switching pages, by mouse or keyboard, changes nothing on the trainer page.
void WindowTest::pageSwitchingKeepsState() {
    WindowFixture f;
    QVERIFY(f.showActive());
    f.clickStart();
    for (int i = 0; i < 11; ++i) {
        f.clickTarget();
    }
    f.clickTarget();
    const QPoint place = f.targetPlace();
    const QString status = f.status();
    const QString about = f.form->Memo1->toPlainText();

    QTabBar* tabs = f.form->PageControl1->tabBar();
    for (int round = 0; round < 3; ++round) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(f.form->PageControl1->currentIndex(), 1);
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.form->PageControl1->currentIndex(), 0);
    }
    QVERIFY(f.form->Button2->isVisible());
    QCOMPARE(f.targetPlace(), place);
    QCOMPARE(f.progress(), 1);
    QCOMPARE(f.status(), status);
    QCOMPARE(f.form->Memo1->toPlainText(), about);
}

// The about text can be edited and copied; edits touch nothing else.
void WindowTest::aboutTextIsEditableAndCopyable() {
    WindowFixture f;
    QVERIFY(f.showActive());
    f.form->PageControl1->setCurrentIndex(1);
    controls::ClassicMemo* memo = f.form->Memo1;
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString("Привет"), Qt::NoModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    QVERIFY(memo->toPlainText().endsWith("\nПривет\n"));
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), memo->toPlainText());
    QCOMPARE(f.progress(), 0);
    QVERIFY(!f.form->Button2->isVisible());
    QCOMPARE(f.status(), QString());
    QCOMPARE(f.form->Label2->text(), QString("Klikora v1.0"));
}

void WindowTest::autoScroll_data() {
    // clang-format off
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");

    QTest::newRow("designed client area") << QSize(412, 247) << false << false;
    QTest::newRow("exactly the extent") << QSize(409, 244) << false << false;
    QTest::newRow("enlarged") << QSize(800, 600) << false << false;
    QTest::newRow("one pixel too low") << QSize(600, 243) << false << true;
    QTest::newRow("narrow") << QSize(300, 400) << true << false;
    QTest::newRow("small") << QSize(200, 120) << true << true;
    QTest::newRow("tiny") << QSize(1, 1) << true << true;
    // clang-format on
}

// Below the page control's extent scroll bars appear and the status bar scrolls along
// right below the page control; otherwise it is docked along the bottom, as wide as the
// client area, with the size grip in the corner. The page control never moves or grows.
void WindowTest::autoScroll() {
    QFETCH(QSize, client);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);

    WindowFixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.form->resize(client);
    QApplication::processEvents();
    auto* area = f.form->findChild<QScrollArea*>("clientArea");
    QCOMPARE(area->horizontalScrollBar()->isVisible(), horizontal);
    QCOMPARE(area->verticalScrollBar()->isVisible(), vertical);
    QCOMPARE(f.form->PageControl1->geometry(), QRect(0, 8, 409, 217));

    QStatusBar* bar = f.form->StatusBar1;
    const QSize viewport = area->viewport()->size();
    if (!horizontal && !vertical) {
        QCOMPARE(QRect(placeInWindow(*f.form, bar), bar->size()),
                 QRect(0, client.height() - 19, client.width(), 19));
        QVERIFY(bar->findChild<QSizeGrip*>() != nullptr);
    } else {
        QCOMPARE(bar->pos(), QPoint(0, 225));
        QCOMPARE(bar->width(), qMax(409, viewport.width()));
        QVERIFY(bar->findChild<QSizeGrip*>() == nullptr);
    }
    // Scrolled to the end, the whole bar is in view.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QVERIFY(bar->mapTo(area->viewport(), QPoint(0, bar->height())).y() <= viewport.height());
}

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
