// SPDX-License-Identifier: MIT
// What the classic controls draw, read back from the pixels of a grabbed window.
#include <QtTest>

#include <QSlider>

#include "Screenshots.h"
#include "controls/ClassicStyle.h"
#include "controls/RaisedBevel.h"

// Draws widgets into images with grab(), without showing a window, and compares single pixels with
// palette colours that the tests set themselves. The style is installed for the whole application
// before the first test, so the slider is drawn by it. The bevel test runs once per data row,
// building a new parent and bevel for each pixel it looks at.
class PaintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(new controls::ClassicStyle); }
    void raisedBevel_data();
    void raisedBevel();
    void trackBarThumbAndChannel();
};

// The frame's last column is 384 and its last row 144. Edge rows are sampled near the middle, at x
// 192 or y 72, well away from the corners, where the two outlines meet.
void PaintingTest::raisedBevel_data() {
    // clang-format off
    QTest::addColumn<QPoint>("pixel");  // in a 385 x 145 frame
    QTest::addColumn<QString>("role");
    QTest::newRow("left edge: highlight") << QPoint(0, 72) << "Light";
    QTest::newRow("inside the left edge: shadow") << QPoint(1, 72) << "Dark";
    QTest::newRow("top edge: highlight") << QPoint(192, 0) << "Light";
    QTest::newRow("below the top edge: shadow") << QPoint(192, 1) << "Dark";
    // With the highlight outline running from (0, 0) to (383, 143) and the shadow from (1, 1) to
    // (384, 144), the highlight lies inside the shadow on the right and bottom, the reverse of the
    // left and top.
    QTest::newRow("inside the right edge: highlight") << QPoint(383, 72) << "Light";
    QTest::newRow("right edge: shadow") << QPoint(384, 72) << "Dark";
    QTest::newRow("above the bottom edge: highlight") << QPoint(192, 143) << "Light";
    QTest::newRow("bottom edge: shadow") << QPoint(192, 144) << "Dark";
    QTest::newRow("top left corner: highlight") << QPoint(0, 0) << "Light";
    QTest::newRow("bottom right corner: shadow") << QPoint(384, 144) << "Dark";
    // The bevel must not fill its inside: the parent's background has to show through.
    QTest::newRow("inside: what lies below") << QPoint(100, 70) << "Window";
    // clang-format on
}

// A raised frame: a highlight outline, and a shadow outline one pixel right and down.
void PaintingTest::raisedBevel() {
    QFETCH(QPoint, pixel);
    QFETCH(QString, role);
    QWidget parent;
    parent.resize(400, 160);
    controls::RaisedBevel bevel(&parent);
    bevel.setGeometry(0, 0, 385, 145);
    QPalette palette;
    palette.setColor(QPalette::Light, QColor(255, 255, 255));
    palette.setColor(QPalette::Dark, QColor(128, 128, 128));
    palette.setColor(QPalette::Window, QColor(212, 208, 200));
    parent.setPalette(palette);
    // Grabbing the parent draws the bevel over the parent's background. The bevel sits at (0, 0),
    // so the row's pixel is the same in both.
    const QImage image = parent.grab().toImage();
    const QHash<QString, QColor> colours{{"Light", QColor(255, 255, 255)},
                                         {"Dark", QColor(128, 128, 128)},
                                         {"Window", QColor(212, 208, 200)}};
    QCOMPARE(QColor(image.pixel(pixel)), colours.value(role));
}

// The scale's thumb spans 20 pixels across the channel, from its top edge to its point; the
// channel is white.
void PaintingTest::trackBarThumbAndChannel() {
    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 10);
    slider.setTickPosition(QSlider::TicksBelow);
    slider.setTickInterval(1);
    slider.resize(297, 25);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(212, 208, 200));
    palette.setColor(QPalette::Base, Qt::white);
    slider.setPalette(palette);
    const QImage image = slider.grab().toImage();
    const int face = screenshots::brightness(QColor(212, 208, 200).rgb());
    // A row counts as inked when one of its first 12 pixels differs in brightness from the
    // background. The slider stands at its minimum, 0, so the thumb is at this left end.
    const auto inked = [&](int y) {
        for (int x = 0; x < 12; ++x) {
            if (screenshots::brightness(image.pixel(x, y)) != face) {
                return true;
            }
        }
        return false;
    };
    int top = 0;
    while (top < image.height() && !inked(top)) {
        ++top;
    }
    // The run ends at the first row without ink, so ink further down, beyond a gap, is not
    // counted. A thumb on rows 2 to 21 gives 21 - 2 + 1 = 20; an image with no ink gives 1 and
    // fails.
    int bottom = top;
    while (bottom + 1 < image.height() && inked(bottom + 1)) {
        ++bottom;
    }
    QCOMPARE(bottom - top + 1, 20);
    // Column 150 is about half way along the 297 pixels, far from the thumb, so the channel itself
    // is sampled there.
    QCOMPARE(QColor(image.pixel(150, top + 8)), QColor(Qt::white));
}

QTEST_MAIN(PaintingTest)
#include "tst_painting.moc"
