// SPDX-License-Identifier: MIT
#pragma once

#include <QtTest>

#include <QSlider>
#include <QStatusBar>
#include <memory>

#include "Unit1.h"
#include "controls/ClassicButton.h"
#include "controls/ClassicMemo.h"
#include "controls/ClassicTrackBar.h"
#include "timetext/LocaleTimeSettings.h"
#include "timetext/SystemClock.h"

// A window on a game of its own, with a clock and a locale the test sets.
struct WindowFixture {
    training::TrainingState state;
    QTime clock{14, 3, 7};
    timetext::TimeFormatSettings settings;
    std::unique_ptr<TForm1> form;

    WindowFixture()
        : form(std::make_unique<TForm1>(state,
                                        TimeSources{[this] { return timetext::timeOfDay(clock); },
                                                    [this] { return settings; }})) {}
    // The window's clock and locale read this object's fields: it must stay where it is.
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;
    WindowFixture(WindowFixture&&) = delete;
    WindowFixture& operator=(WindowFixture&&) = delete;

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
