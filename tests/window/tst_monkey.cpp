// SPDX-License-Identifier: MIT
// Random input against a real window, with the game's invariants checked after every event.
// A failure names the seed and the event, so the run can be replayed.
#include <QtTest>

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include "WindowFixture.h"
#include "controls/ClassicStyle.h"
#include "controls/FontStandIns.h"
#include "round/TrainingRound.h"
#include "timetext/TimeOfDayText.h"

namespace {

const QStringList kLocales{"C", "en_US", "en_GB", "ru_RU", "fi_FI", "ko_KR", "ja_JP", "zh_CN"};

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
    {Qt::Key_Z, Qt::ControlModifier},
    {Qt::Key_F4, Qt::NoModifier},
    {Qt::Key_Delete, Qt::NoModifier},
    {Qt::Key_Backspace, Qt::NoModifier},
};

bool placeAllowed(const QPoint& place) {
    return place == QPoint(160, 144) ||
           (place.x() >= 16 && place.x() <= 311 && place.y() >= 48 && place.y() <= 151);
}

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void randomInput_data();
    void randomInput();
};

void MonkeyTest::initTestCase() { QApplication::setStyle(new controls::ClassicStyle); }

void MonkeyTest::randomInput_data() {
    // clang-format off
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("events");
    const QByteArray seed = qgetenv("KLIKORA_MONKEY_SEED");
    if (!seed.isEmpty()) {
        QTest::newRow("seed from the environment") << seed.toUInt() << 50000;
        return;
    }
    QTest::newRow("seed 1") << 1u << 25000;
    QTest::newRow("seed 20261215") << 20261215u << 25000;
    // clang-format on
}

void MonkeyTest::randomInput() {
    QFETCH(quint32, seed);
    QFETCH(int, events);

    QRandomGenerator random(seed);
    WindowFixture f;
    f.clock = QTime(23, 40, 0);  // rounds will span midnight
    QVERIFY(f.showActive());
    TForm1& form = *f.form;
    const QString originalAbout = form.Memo1->toPlainText();
    QString about = originalAbout;
    bool targetRevealed = false;
    int reports = 0;
    int targetClicks = 0;

    for (int event = 0; event < events; ++event) {
        const QString where = QStringLiteral("seed %1, event %2").arg(seed).arg(event);
        const QString statusBefore = f.status();
        QString action;
        bool typedIntoAbout = false;
        const int choice = random.bounded(100);

        if (choice < 30 && form.Button2->isVisible()) {
            action = "click target";
            ++targetClicks;
            f.clickTarget();
        } else if (choice < 34) {
            action = "click start";
            f.clickStart();
        } else if (choice < 50) {
            const QPoint point(random.bounded(qMax(1, form.width())),
                               random.bounded(qMax(1, form.height())));
            QWidget* widget = form.childAt(point);
            widget = widget != nullptr ? widget : &form;
            action = QStringLiteral("click %1 at %2,%3")
                         .arg(widget->objectName())
                         .arg(point.x())
                         .arg(point.y());
            typedIntoAbout =
                form.Memo1->isAncestorOf(widget) || widget == static_cast<QWidget*>(form.Memo1);
            QTest::mouseClick(widget, random.bounded(4) == 0 ? Qt::RightButton : Qt::LeftButton, {},
                              widget->mapFrom(&form, point));
        } else if (choice < 58) {
            QSlider* slider = form.TrackBar1;
            const QPoint from(random.bounded(slider->width()), slider->height() / 2);
            const QPoint to(random.bounded(-50, slider->width() + 50), random.bounded(-20, 40));
            action =
                QStringLiteral("drag slider %1 -> %2,%3").arg(from.x()).arg(to.x()).arg(to.y());
            if (slider->isVisible()) {
                QTest::mousePress(slider, Qt::LeftButton, {}, from);
                QTest::mouseMove(slider, to);
                QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
            }
        } else if (choice < 63) {
            QTabBar* tabs = form.PageControl1->tabBar();
            const int tab = random.bounded(tabs->count());
            action = QStringLiteral("click tab %1").arg(tab);
            if (tabs->isVisible()) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            }
        } else if (choice < 92) {
            const auto& [key, modifiers] = kKeys[random.bounded(kKeys.size())];
            QWidget* target =
                QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &form;
            action = QStringLiteral("key %1 (%2) to %3")
                         .arg(key, 0, 16)
                         .arg(int(modifiers))
                         .arg(target->objectName());
            typedIntoAbout = target == static_cast<QWidget*>(form.Memo1);
            QTest::keyClick(target, key, modifiers);
        } else if (choice < 97) {
            const QSize size(random.bounded(1, 2001), random.bounded(1, 1501));
            action = QStringLiteral("resize %1x%2").arg(size.width()).arg(size.height());
            form.resize(size);
        } else {
            const QString locale = kLocales[random.bounded(kLocales.size())];
            action = "locale " + locale;
            f.settings = timetext::readLocaleTimeSettings(QLocale(locale));
            QEvent change(QEvent::LocaleChange);
            QCoreApplication::sendEvent(qApp, &change);
        }
        if (event % 64 == 0) {
            QCoreApplication::processEvents();
        }

        const QString context = where + ": " + action;
        const int progress = f.progress();
        QVERIFY2(progress >= 0 && progress <= 10, qPrintable(context));
        QVERIFY2(placeAllowed(f.targetPlace()), qPrintable(context));
        targetRevealed = targetRevealed || form.Button2->isVisible();
        QVERIFY2(!targetRevealed || !form.Button2->isHidden(),
                 qPrintable(context + ": target hidden again"));
        const QString status = f.status();
        if (status != statusBefore) {
            // A new report: the start time text as it stands and the clock's time now.
            const QString end = QString::fromStdString(
                timetext::formatTimeOfDay(f.settings, timetext::timeOfDay(f.clock)));
            const QString expected = QString::fromStdString(
                training::resultLine(f.state.startTimeText, end.toStdString()));
            QVERIFY2(status == expected,
                     qPrintable(context + ": status " + status + " expected " + expected));
            ++reports;
        }
        if (typedIntoAbout) {
            about = form.Memo1->toPlainText();
        }
        QVERIFY2(form.Memo1->toPlainText() == about, qPrintable(context + ": about text changed"));
        f.clock = f.clock.addSecs(1);
    }
    qInfo("seed %u: %d events survived, %d target clicks, %d reports; about text %s", seed, events,
          targetClicks, reports, about == originalAbout ? "untouched" : "typed into");
    QVERIFY(reports > 0);
}

QTEST_MAIN(MonkeyTest)
#include "tst_monkey.moc"
