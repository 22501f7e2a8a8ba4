// SPDX-License-Identifier: MIT
#include <QtTest>

#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>

#include "RoundModel.h"
#include "WindowFixture.h"
#include "controls/ClassicStyle.h"
#include "controls/RaisedBevel.h"
#include "layout/DesignScaling.h"
#include "layout/FontStandIns.h"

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
    // The column of a data row that holds this run's expectation.
    int column() const { return textHeight_ == 13 ? 0 : textHeight_ == 16 ? 1 : 2; }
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
    QCOMPARE(layout::mulDivRounded(value, numerator, denominator), expected);
}

// The window font is 11 design pixels, times the screen's pixels per inch over 96.
void ScalingTest::windowFontFollowsResolution() {
    WindowFixture f;
    const QMap<int, int> pixels{{96, 11}, {120, 14}, {144, 17}};  // 13.75 and 16.5 round up
    QCOMPARE(f.form->font().pixelSize(), pixels.value(qRound(dpi_)));
}

void ScalingTest::layoutFollowsTextHeight_data() {
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QRect>>("expected");  // text height 13, 16, 20; width -1: sized to its text
    QTest::newRow("PageControl1") << "PageControl1" << QList<QRect>{{0, 8, 409, 217}, {0, 10, 503, 267}, {0, 12, 629, 334}};
    QTest::newRow("Bevel1") << "Bevel1" << QList<QRect>{{8, 40, 385, 145}, {10, 49, 474, 179}, {12, 62, 593, 223}};
    QTest::newRow("Label1") << "Label1" << QList<QRect>{{120, 88, -1, -1}, {148, 108, -1, -1}, {185, 135, -1, -1}};
    QTest::newRow("Button1") << "Button1" << QList<QRect>{{8, 8, 75, 25}, {10, 10, 92, 31}, {12, 12, 116, 39}};
    QTest::newRow("Button2") << "Button2" << QList<QRect>{{160, 144, 75, 25}, {197, 177, 92, 31}, {246, 222, 116, 38}};
    QTest::newRow("TrackBar1") << "TrackBar1" << QList<QRect>{{96, 8, 297, 25}, {118, 10, 366, 31}, {148, 12, 457, 39}};
    QTest::newRow("Label2") << "Label2" << QList<QRect>{{56, 8, -1, -1}, {69, 10, -1, -1}, {86, 12, -1, -1}};
    QTest::newRow("Label5") << "Label5" << QList<QRect>{{56, 56, -1, -1}, {69, 69, -1, -1}, {86, 86, -1, -1}};
    QTest::newRow("Label3") << "Label3" << QList<QRect>{{192, 48, -1, -1}, {236, 59, -1, -1}, {295, 74, -1, -1}};
    QTest::newRow("Memo1") << "Memo1" << QList<QRect>{{8, 88, 385, 89}, {10, 108, 474, 110}, {12, 135, 593, 137}};
    // clang-format on
}

// Every place and size is the designed one times text height / 13, each edge rounded.
void ScalingTest::layoutFollowsTextHeight() {
    QFETCH(QString, name);
    QFETCH(QList<QRect>, expected);
    const QRect rect = expected.at(column());
    WindowFixture f;
    QWidget* widget = f.form->findChild<QWidget*>(name);
    if (rect.width() < 0) {
        // A label measures itself when first shown.
        f.form->PageControl1->setCurrentWidget(widget->parentWidget());
        f.form->show();
        QCOMPARE(widget->pos(), rect.topLeft());
        QCOMPARE(widget->size(), widget->sizeHint());
        return;
    }
    QCOMPARE(widget->geometry(), rect);
}

void ScalingTest::ownFontsFollowTextHeight_data() {
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("expected");  // pixels at text height 13; points at 16, 20
    QTest::newRow("Label1") << "Label1" << QList<int>{48, 36, 37};
    QTest::newRow("Label2") << "Label2" << QList<int>{35, 26, 28};
    QTest::newRow("Label5") << "Label5" << QList<int>{24, 17, 18};
    QTest::newRow("Label3") << "Label3" << QList<int>{32, 23, 25};
    // clang-format on
}

// A label's own font keeps its design height at 13; otherwise its point size at the screen's
// resolution is scaled by text height / 13 and rounded to a whole point.
void ScalingTest::ownFontsFollowTextHeight() {
    QFETCH(QString, name);
    QFETCH(QList<int>, expected);
    WindowFixture f;
    const QFont font = f.form->findChild<QWidget*>(name)->font();
    if (textHeight_ == 13) {
        QCOMPARE(font.pixelSize(), expected.at(0));
    } else {
        QCOMPARE(font.pointSize(), expected.at(column()));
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
    // The page control's right and bottom edges, and the status bar below.
    const QList<QSize> extent{{409, 225 + 19}, {503, 277 + 19}, {629, 346 + 19}};
    QCOMPARE(f.form->findChild<QScrollArea*>("clientArea")->widget()->minimumSize(),
             extent.at(column()));

    f.clickStart();
    const QList<QPoint> designed{{160, 144}, {197, 177}, {246, 222}};
    QCOMPARE(f.targetPlace(), designed.at(column()));
    f.clickTarget();
    QCOMPARE(f.targetPlace(), model::kFirstPlaces[0]);
    f.clickTarget();
    QCOMPARE(f.targetPlace(), model::kFirstPlaces[1]);
}

QTEST_MAIN(ScalingTest)
#include "tst_scaling.moc"
