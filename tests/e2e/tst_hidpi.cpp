// SPDX-License-Identifier: MIT
// The real program on X servers whose desktops set 96, 120, 144 and 192 pixels per inch in the
// X resources (Xft.dpi), as desktops do for 100 % to 200 %, with nothing else set: the window
// keeps its place and outer size in screen pixels, its layout grows with the window font, and
// the target's places keep their unscaled ranges.
#include <QtTest>

#include <QImage>

#include "RoundModel.h"
#include "Screenshots.h"
#include "XSession.h"

class HighDpiTest : public QObject {
    Q_OBJECT

private slots:
    void layoutOnScreen_data();
    void layoutOnScreen();
};

void HighDpiTest::layoutOnScreen_data() {
    // clang-format off
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QPoint>("pageOrigin");  // the trainer page's top left corner on the screen
    QTest::addColumn<QRect>("startButton");  // Button1, TrackBar1 and Button2 in the page
    QTest::addColumn<QRect>("scale");
    QTest::addColumn<QRect>("target");
    QTest::addColumn<QPoint>("frame");  // Bevel1's top left corner in the page
    QTest::addColumn<int>("scrollBars");
    QTest::newRow("96 dpi") << 96 << QPoint(195, 166) << QRect(8, 8, 75, 25) << QRect(96, 8, 297, 25) << QRect(160, 144, 75, 25) << QPoint(8, 40) << 0;
    QTest::newRow("120 dpi") << 120 << QPoint(195, 173) << QRect(10, 10, 92, 31) << QRect(118, 10, 366, 31) << QRect(197, 177, 92, 31) << QPoint(10, 49) << 2;
    QTest::newRow("144 dpi") << 144 << QPoint(195, 183) << QRect(12, 12, 116, 39) << QRect(148, 12, 457, 39) << QRect(246, 222, 116, 38) << QPoint(12, 62) << 2;
    QTest::newRow("192 dpi") << 192 << QPoint(195, 197) << QRect(15, 15, 145, 48) << QRect(185, 15, 571, 48) << QRect(308, 277, 144, 48) << QPoint(15, 77) << 2;
    // clang-format on
}

void HighDpiTest::layoutOnScreen() {
    QFETCH(int, dpi);
    QFETCH(QPoint, pageOrigin);
    QFETCH(QRect, startButton);
    QFETCH(QRect, scale);
    QFETCH(QRect, target);
    QFETCH(QPoint, frame);
    QFETCH(int, scrollBars);

    XSession::Options options;
    options.dpi = dpi;
    XSession session(options);
    QVERIFY2(session.start(), qPrintable(session.error()));
    auto program = session.launch(KLIKORA_BINARY, {});
    const QString window = session.waitForWindow("Klikora v1.0");
    QVERIFY(!window.isEmpty());
    QVERIFY(session.waitForProgress(0, 20000));

    QCOMPARE(session.frameGeometry(window), QRect(192, 117, 420, 275));
    QCOMPARE(XSession::box(session.probe({"extents", "Старт"}).out),
             startButton.translated(pageOrigin));
    QCOMPARE(XSession::box(session.probe({"slider"}).out), scale.translated(pageOrigin));
    QCOMPARE(session.probe({"scrollbars"}).out.toInt(), scrollBars);

    // Drawn in whole pixels: the frame's highlight line, then its shadow line, one pixel each,
    // along its left and top edges.
    const QImage shot = session.screenshot(QStringLiteral("dpi-%1").arg(dpi));
    const QPoint corner = pageOrigin + frame;
    const auto brightness = [&](const QPoint& p) { return screenshots::brightness(shot.pixel(p)); };
    const int face = brightness(corner + QPoint(30, 30));
    QVERIFY(brightness(corner + QPoint(0, 20)) > face);
    QVERIFY(brightness(corner + QPoint(1, 20)) < face);
    QCOMPARE(brightness(corner + QPoint(2, 20)), face);
    QVERIFY(brightness(corner + QPoint(20, 0)) > face);
    QVERIFY(brightness(corner + QPoint(20, 1)) < face);
    QCOMPARE(brightness(corner + QPoint(20, 2)), face);

    // Where the client area scrolls, it scrolls the focused target into view: the page's
    // origin is found again from the start button each time.
    const auto origin = [&] {
        return XSession::box(session.probe({"extents", "Старт"}).out).topLeft() -
               startButton.topLeft();
    };
    const auto targetInPage = [&] {
        return XSession::box(session.probe({"extents", "Нажми тут!"}).out).translated(-origin());
    };
    session.keys({"Tab", "space", "Tab"});
    QTRY_COMPARE_WITH_TIMEOUT(targetInPage(), target, 10000);
    // The first moves, unscaled: the target keeps its scaled size.
    for (int move = 0; move < 3; ++move) {
        const QPoint place = model::kFirstPlaces[move];
        session.keys({"Return"});
        QVERIFY(session.waitForProgress(move + 1));
        QCOMPARE(targetInPage(), QRect(place, target.size()));
        const QRect onScreen = XSession::box(session.probe({"extents", "Нажми тут!"}).out);
        qInfo("%d dpi, move %d: target at %d,%d on the screen, %d,%d in the page", dpi, move + 1,
              onScreen.x(), onScreen.y(), place.x(), place.y());
    }
    QVERIFY(session.closeWindow(window, *program));
}

QTEST_GUILESS_MAIN(HighDpiTest)
#include "tst_hidpi.moc"
