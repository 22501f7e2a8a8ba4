// SPDX-License-Identifier: MIT
#include <QtTest>

#include <QScreen>

#include "controls/ClassicButton.h"

namespace {

// Where a widget stood each time it was painted.
struct PaintPlaces : QObject {
    QList<QPoint> places;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            places << static_cast<QWidget*>(watched)->pos();
        }
        return false;
    }
};

void sendMouse(QWidget* target, QEvent::Type type) {
    const QPointF centre(target->width() / 2.0, target->height() / 2.0);
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, centre, target->mapToGlobal(centre), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void sendKey(QWidget* target, QEvent::Type type, Qt::Key key) {
    QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r");
    QApplication::sendEvent(target, &event);
}

}  // namespace

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void clickedButtonPaintsOnceWhereTheClickLeavesIt_data();
    void clickedButtonPaintsOnceWhereTheClickLeavesIt();
};

void ControlsTest::clickedButtonPaintsOnceWhereTheClickLeavesIt_data() {
    // clang-format off
    QTest::addColumn<QString>("input");
    QTest::addColumn<QPoint>("moveTo");  // null: the click's handler leaves the button alone
    QTest::newRow("mouse, moved") << "mouse" << QPoint(120, 70);
    QTest::newRow("mouse, left in place") << "mouse" << QPoint();
    QTest::newRow("Space, moved") << "Space" << QPoint(120, 70);
    QTest::newRow("Space, left in place") << "Space" << QPoint();
    QTest::newRow("Enter, moved") << "Enter" << QPoint(120, 70);
    // clang-format on
}

// A click whose handler moves the button paints it only where it ends up, once, in the next
// paint pass, never raised at its old place first; a button left in place is painted raised.
// What is then on screen is what a full repaint of the window draws.
void ControlsTest::clickedButtonPaintsOnceWhereTheClickLeavesIt() {
    QFETCH(QString, input);
    QFETCH(QPoint, moveTo);

    QWidget window;
    window.resize(240, 120);
    auto* button = new controls::ClassicButton(&window);
    button->setText(QStringLiteral("Нажми тут!"));
    button->setGeometry(16, 16, 75, 25);
    const QPoint end = moveTo.isNull() ? button->pos() : moveTo;
    connect(button, &QAbstractButton::clicked, button, [&] {
        if (!moveTo.isNull()) {
            button->move(moveTo);
        }
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    PaintPlaces paints;
    button->installEventFilter(&paints);

    // Pressing shows the button sunken at once; that stays.
    if (input == "mouse") {
        sendMouse(button, QEvent::MouseButtonPress);
    } else if (input == "Space") {
        sendKey(button, QEvent::KeyPress, Qt::Key_Space);
    }
    QCOMPARE(clicks.size(), 0);
    paints.places.clear();

    if (input == "mouse") {
        sendMouse(button, QEvent::MouseButtonRelease);
    } else if (input == "Space") {
        sendKey(button, QEvent::KeyRelease, Qt::Key_Space);
    } else {
        sendKey(button, QEvent::KeyPress, Qt::Key_Return);
        sendKey(button, QEvent::KeyRelease, Qt::Key_Return);
    }
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(paints.places, QList<QPoint>());

    QTRY_COMPARE(paints.places, QList<QPoint>{end});
    QCoreApplication::processEvents();
    QCOMPARE(paints.places, QList<QPoint>{end});
    QVERIFY(!button->isDown());
    QCOMPARE(window.screen()->grabWindow(window.winId()).toImage(), window.grab().toImage());
}

QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
