// SPDX-License-Identifier: MIT
// What the classic controls draw, read back from the pixels of a grabbed window.
#include <QtTest>

#include <QLabel>
#include <QSlider>
#include <QTabWidget>

#include "RoundModel.h"
#include "Screenshots.h"
#include "WindowFixture.h"
#include "controls/ClassicMemo.h"
#include "controls/ClassicStyle.h"
#include "controls/RaisedBevel.h"

namespace {

// Colours no system uses for these roles, so that each pixel says where it came from.
const QColor kPageFace(64, 160, 96);
const QColor kBase(250, 240, 200);
const QColor kDark(128, 0, 0);
const QColor kLight(0, 255, 255);
const QColor kShadow(0, 0, 0);

// A window whose pages carry the colours above.
void colourPages(TForm1& form) {
    for (QWidget* page : {form.TabSheet1, form.TabSheet2}) {
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, kPageFace);
        palette.setColor(QPalette::Base, kBase);
        palette.setColor(QPalette::Dark, kDark);
        palette.setColor(QPalette::Light, kLight);
        palette.setColor(QPalette::Shadow, kShadow);
        page->setPalette(palette);
    }
}

// Whether a pixel is the background, the ink, or the two mixed at an edge of the glyphs:
// each of its channels lies between theirs.
bool backgroundOrInk(QRgb pixel, const QColor& background, const QColor& ink) {
    const auto between = [](int value, int a, int b) {
        return value >= std::min(a, b) - 2 && value <= std::max(a, b) + 2;
    };
    return between(qRed(pixel), background.red(), ink.red()) &&
           between(qGreen(pixel), background.green(), ink.green()) &&
           between(qBlue(pixel), background.blue(), ink.blue());
}

// The page with its labels drawn, in the page's own pixels.
QImage pagePicture(TForm1& form, QWidget* page) {
    form.PageControl1->setCurrentWidget(page);
    QCoreApplication::processEvents();
    return page->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class PaintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(new controls::ClassicStyle); }
    void raisedBevel_data();
    void raisedBevel();
    void trackBarThumbAndChannel();
    void windowTrackBarTicks();
    void labelColours_data();
    void labelColours();
    void laterLabelDrawnOverEarlier();
    void memoSunkenInWindowColour();
};

void PaintingTest::raisedBevel_data() {
    // clang-format off
    QTest::addColumn<QPoint>("pixel");  // in a 385 x 145 frame
    QTest::addColumn<QString>("role");
    QTest::newRow("left edge: highlight") << QPoint(0, 72) << "Light";
    QTest::newRow("inside the left edge: shadow") << QPoint(1, 72) << "Dark";
    QTest::newRow("top edge: highlight") << QPoint(192, 0) << "Light";
    QTest::newRow("below the top edge: shadow") << QPoint(192, 1) << "Dark";
    QTest::newRow("inside the right edge: highlight") << QPoint(383, 72) << "Light";
    QTest::newRow("right edge: shadow") << QPoint(384, 72) << "Dark";
    QTest::newRow("above the bottom edge: highlight") << QPoint(192, 143) << "Light";
    QTest::newRow("bottom edge: shadow") << QPoint(192, 144) << "Dark";
    QTest::newRow("top left corner: highlight") << QPoint(0, 0) << "Light";
    QTest::newRow("bottom right corner: shadow") << QPoint(384, 144) << "Dark";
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
    int bottom = top;
    while (bottom + 1 < image.height() && inked(bottom + 1)) {
        ++bottom;
    }
    QCOMPARE(bottom - top + 1, 20);
    QCOMPARE(QColor(image.pixel(150, top + 8)), QColor(Qt::white));
}

// The window's own scale has a tick mark below the channel for each of its 11 values, under
// the middle of the thumb's place for that value.
void PaintingTest::windowTrackBarTicks() {
    WindowFixture f;
    colourPages(*f.form);
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    const QImage page = pagePicture(*f.form, f.form->TabSheet1);
    const QRect scale = f.form->TrackBar1->geometry();
    QCOMPARE(scale.width(), model::Scale::kWidth);
    QList<int> ticks;
    for (int x = 0; x < scale.width(); ++x) {
        bool inked = false;
        for (int y = model::Scale::kThumbHeight; y < scale.height(); ++y) {
            inked = inked || QColor(page.pixel(scale.topLeft() + QPoint(x, y))) != kPageFace;
        }
        if (inked && (ticks.isEmpty() || ticks.last() != x - 1)) {
            ticks << x;
        }
    }
    QList<int> expected;
    for (int value = 0; value <= model::Scale::kMax; ++value) {
        expected << model::Scale::tickAt(value);
    }
    QCOMPARE(ticks, expected);
}

void PaintingTest::labelColours_data() {
    // clang-format off
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("Label1 blue") << "Label1" << QColor(0, 0, 255);
    QTest::newRow("Label2 yellow") << "Label2" << QColor(255, 255, 0);
    QTest::newRow("Label5 blue") << "Label5" << QColor(0, 0, 255);
    QTest::newRow("Label3 blue") << "Label3" << QColor(0, 0, 255);
    // clang-format on
}

// Each label paints its whole rectangle in its parent's colour and its text in pure blue or
// pure yellow on it.
void PaintingTest::labelColours() {
    QFETCH(QString, label);
    QFETCH(QColor, ink);
    WindowFixture f;
    colourPages(*f.form);
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    auto* widget = f.form->findChild<QLabel*>(label);
    const QImage page = pagePicture(*f.form, widget->parentWidget());
    const QRect area = widget->geometry();
    int background = 0;
    int pureInk = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            QVERIFY2(
                backgroundOrInk(pixel, kPageFace, ink),
                qPrintable(QStringLiteral("%1 at %2,%3").arg(QColor(pixel).name()).arg(x).arg(y)));
            background += QColor(pixel) == kPageFace ? 1 : 0;
            pureInk += QColor(pixel) == ink ? 1 : 0;
        }
    }
    QVERIFY2(pureInk > 50, qPrintable(QString::number(pureInk)));
    QVERIFY2(background > area.width() * area.height() / 3,
             qPrintable(QString::number(background)));
}

// Label3, created after Label2, is drawn over it where they overlap: moved onto Label2's
// text, it hides the yellow letters under its own background.
void PaintingTest::laterLabelDrawnOverEarlier() {
    WindowFixture f;
    colourPages(*f.form);
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    pagePicture(*f.form, f.form->TabSheet2);  // the labels measure their texts
    f.form->Label3->move(f.form->Label2->pos() + QPoint(20, 5));
    const QRect overlap = f.form->Label3->geometry() & f.form->Label2->geometry();
    QVERIFY(overlap.width() > 40 && overlap.height() > 20);
    const QImage page = pagePicture(*f.form, f.form->TabSheet2);
    for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
        for (int x = overlap.left(); x <= overlap.right(); ++x) {
            QVERIFY2(backgroundOrInk(page.pixel(x, y), kPageFace, QColor(0, 0, 255)),
                     qPrintable(QStringLiteral("%1 at %2,%3")
                                    .arg(QColor(page.pixel(x, y)).name())
                                    .arg(x)
                                    .arg(y)));
        }
    }
}

// The about text lies in the window colour inside a sunken three-dimensional border: a
// shadow line and a dark shadow line inside it along the top and left, a highlight line and
// inside it a line in the classic light colour, which is the face's own, along the bottom
// and right.
void PaintingTest::memoSunkenInWindowColour() {
    WindowFixture f;
    colourPages(*f.form);
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    const QImage page = pagePicture(*f.form, f.form->TabSheet2);
    const QRect memo = f.form->Memo1->geometry();
    const int middleY = memo.center().y();
    const int middleX = memo.left() + 100;
    const auto at = [&](int x, int y) { return QColor(page.pixel(x, y)); };
    QCOMPARE(at(memo.left(), middleY), kDark);
    QCOMPARE(at(memo.left() + 1, middleY), kShadow);
    QCOMPARE(at(middleX, memo.top()), kDark);
    QCOMPARE(at(middleX, memo.top() + 1), kShadow);
    QCOMPARE(at(memo.right(), middleY), kLight);
    QCOMPARE(at(memo.right() - 1, middleY), kPageFace);
    QCOMPARE(at(middleX, memo.bottom()), kLight);
    QCOMPARE(at(middleX, memo.bottom() - 1), kPageFace);

    // Inside, left of the scroll bar, most pixels are the background; the rest is text.
    QHash<QRgb, int> counts;
    for (int y = memo.top() + 2; y < memo.bottom() - 1; ++y) {
        for (int x = memo.left() + 2; x < memo.left() + 300; ++x) {
            ++counts[page.pixel(x, y)];
        }
    }
    QRgb most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        most = it.value() > counts.value(most) ? it.key() : most;
    }
    QCOMPARE(QColor(most), kBase);
}

QTEST_MAIN(PaintingTest)
#include "tst_painting.moc"
