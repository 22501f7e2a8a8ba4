#pragma once

#include <QtTest>

#include <QSlider>
#include <QStatusBar>
#include <memory>

#include "Unit1.h"
#include "platform/ClassicButton.h"
#include "platform/LocaleTimeSettings.h"

// A window on a game of its own, with a clock and a locale the test sets.
struct WindowFixture {
    TrainingState state;
    QTime clock{14, 3, 7};
    platform::TimeFormatSettings settings;
    std::unique_ptr<TForm1> form;

    WindowFixture()
        : form(std::make_unique<TForm1>(state,
                                        TimeSources{[this] { return platform::timeOfDay(clock); },
                                                    [this] { return settings; }})) {}

    // Shows the window and makes it the active one, so that keys reach it.
    [[nodiscard]] bool showActive() {
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }

    QString status() const { return form->StatusBar1->currentMessage(); }
    QPoint targetPlace() const { return form->Button2->pos(); }
    int progress() const { return form->TrackBar1->value(); }
    void clickStart() { QTest::mouseClick(form->Button1, Qt::LeftButton); }
    void clickTarget() { QTest::mouseClick(form->Button2, Qt::LeftButton); }
};
