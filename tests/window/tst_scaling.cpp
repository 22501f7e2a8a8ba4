// SPDX-License-Identifier: MIT
#include <QtTest>

#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>

#include "WindowFixture.h"
#include "controls/ClassicStyle.h"
#include "controls/DesignScaling.h"
#include "controls/FontStandIns.h"
#include "controls/RaisedBevel.h"

// Run by CTest at several screen resolutions and scale factors. The expectations follow from
// the screen the test finds; KLIKORA_TEST_TEXT_HEIGHT, where set, pins the window font's
// text height that the run must see, so that a run meant to scale the layout cannot pass
// without scaling it.
class ScalingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rounding_data();
    void rounding();
    void windowFontFollowsResolution();
    void layoutFollowsTextHeight_data();
    void layoutFollowsTextHeight();
    void ownFontsFollowTextHeight_data();
    void ownFontsFollowTextHeight();
    void windowAndTargetOffsetsStayUnscaled();

private:
    double dpi_ = 96;
    int textHeight_ = 13;
    int scale(int value) const { return controls::mulDivRounded(value, textHeight_, 13); }
};

void ScalingTest::initTestCase() {
    QApplication::setStyle(new controls::ClassicStyle);
    WindowFixture f;
    dpi_ = f.form->screen()->logicalDotsPerInch();
    textHeight_ = QFontMetrics(f.form->font()).height();
    qInfo("logical dpi %g, device pixel ratio %g, window text height %d", dpi_,
          f.form->screen()->devicePixelRatio(), textHeight_);
    const QByteArray pinned = qgetenv("KLIKORA_TEST_TEXT_HEIGHT");
    if (!pinned.isEmpty()) {
        QCOMPARE(textHeight_, pinned.toInt());
    }
}

void ScalingTest::rounding_data() {
    // clang-format off
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("expected");
    QTest::newRow("unchanged") << 160 << 13 << 13 << 160;
    QTest::newRow("16/13 rounds up") << 160 << 16 << 13 << 197;
    QTest::newRow("16/13 rounds down") << 40 << 16 << 13 << 49;
    QTest::newRow("half rounds away from zero") << 3 << 1 << 2 << 2;
    QTest::newRow("negative half") << -3 << 1 << 2 << -2;
    QTest::newRow("reduced") << 409 << 10 << 13 << 315;
    // clang-format on
}

void ScalingTest::rounding() {
    QFETCH(int, value);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, expected);
    QCOMPARE(controls::mulDivRounded(value, numerator, denominator), expected);
}

// The window font is 11 design pixels, times the screen's pixels per inch over 96.
void ScalingTest::windowFontFollowsResolution() {
    WindowFixture f;
    QCOMPARE(f.form->font().pixelSize(), qRound(11 * dpi_ / 96));
}

void ScalingTest::layoutFollowsTextHeight_data() {
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");  // width -1: sized to its text
    QTest::newRow("PageControl1") << "PageControl1" << QRect(0, 8, 409, 217);
    QTest::newRow("Bevel1") << "Bevel1" << QRect(8, 40, 385, 145);
    QTest::newRow("Label1") << "Label1" << QRect(120, 88, -1, -1);
    QTest::newRow("Button1") << "Button1" << QRect(8, 8, 75, 25);
    QTest::newRow("Button2") << "Button2" << QRect(160, 144, 75, 25);
    QTest::newRow("TrackBar1") << "TrackBar1" << QRect(96, 8, 297, 25);
    QTest::newRow("Label2") << "Label2" << QRect(56, 8, -1, -1);
    QTest::newRow("Label5") << "Label5" << QRect(56, 56, -1, -1);
    QTest::newRow("Label3") << "Label3" << QRect(192, 48, -1, -1);
    QTest::newRow("Memo1") << "Memo1" << QRect(8, 88, 385, 89);
    // clang-format on
}

// Every place and size is the designed one times text height / 13, each edge rounded.
void ScalingTest::layoutFollowsTextHeight() {
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    WindowFixture f;
    QWidget* widget = f.form->findChild<QWidget*>(name);
    if (designed.width() < 0) {
        // A label measures itself when first shown.
        f.form->PageControl1->setCurrentWidget(widget->parentWidget());
        f.form->show();
        QCOMPARE(widget->pos(), QPoint(scale(designed.x()), scale(designed.y())));
        QCOMPARE(widget->size(), widget->sizeHint());
        return;
    }
    const int left = scale(designed.x());
    const int top = scale(designed.y());
    QCOMPARE(widget->geometry(), QRect(left, top, scale(designed.x() + designed.width()) - left,
                                       scale(designed.y() + designed.height()) - top));
}

void ScalingTest::ownFontsFollowTextHeight_data() {
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("designPixels");
    QTest::newRow("Label1") << "Label1" << 48;
    QTest::newRow("Label2") << "Label2" << 35;
    QTest::newRow("Label5") << "Label5" << 24;
    QTest::newRow("Label3") << "Label3" << 32;
    // clang-format on
}

// A label's own font keeps its design height at 13; otherwise its point size on this screen
// is scaled by text height / 13 and rounded to a whole point.
void ScalingTest::ownFontsFollowTextHeight() {
    QFETCH(QString, name);
    QFETCH(int, designPixels);
    WindowFixture f;
    const QFont font = f.form->findChild<QWidget*>(name)->font();
    if (textHeight_ == 13) {
        QCOMPARE(font.pixelSize(), designPixels);
    } else {
        QCOMPARE(font.pointSize(), scale(qRound(designPixels * 72 / dpi_)));
    }
}

// The window's own place and size never scale, nor do the status bar's height and the
// target's random offsets; the scroll extent follows the scaled page control.
void ScalingTest::windowAndTargetOffsetsStayUnscaled() {
    WindowFixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QCOMPARE(f.form->pos(), QPoint(192, 117));
    QCOMPARE(f.form->frameGeometry().size(), QSize(420, 275));
    QCOMPARE(f.form->StatusBar1->height(), 19);
    const QRect pages = f.form->PageControl1->geometry();
    QCOMPARE(f.form->findChild<QScrollArea*>("clientArea")->widget()->minimumSize(),
             QSize(pages.right() + 1, pages.bottom() + 1 + 19));

    f.clickStart();
    QCOMPARE(f.targetPlace(), QPoint(scale(160), scale(144)));
    f.clickTarget();
    QCOMPARE(f.targetPlace(), QPoint(16, 51));
    f.clickTarget();
    QCOMPARE(f.targetPlace(), QPoint(270, 69));
}

QTEST_MAIN(ScalingTest)
#include "tst_scaling.moc"
