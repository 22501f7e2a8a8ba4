// SPDX-License-Identifier: MIT
// Clicks the target of a real window CLICKS times and measures each click, from the mouse
// events to the window having repainted what changed. One round of clicks goes first,
// unmeasured, so that caches are warm. Under callgrind (--collect-atstart=no) only the
// measured clicks are counted.
//   click_latency CLICKS
// prints: median_us p99_us max_us
#include <valgrind/callgrind.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Unit1.h"
#include "controls/ClassicButton.h"
#include "controls/ClassicStyle.h"
#include "training/TrainingRound.h"

namespace {

void click(QWidget* target) {
    const QPointF centre(target->width() / 2.0, target->height() / 2.0);
    const QPointF global = target->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// A target click, then the paint pass that puts its result on the screen.
void clickAndPaint(QWidget* target) {
    click(target);
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 11000;
    QApplication::setStyle(new controls::ClassicStyle);
    TForm1 form;
    form.show();
    form.Button1Click();
    QApplication::processEvents();
    for (int i = 0; i <= training::kFullProgress; ++i) {
        clickAndPaint(form.Button2);
    }

    std::vector<qint64> nanoseconds;
    nanoseconds.reserve(static_cast<std::size_t>(clicks));
    QElapsedTimer timer;
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < clicks; ++i) {
        timer.start();
        clickAndPaint(form.Button2);
        nanoseconds.push_back(timer.nsecsElapsed());
    }
    CALLGRIND_TOGGLE_COLLECT;
    if (nanoseconds.empty()) {
        return 0;
    }
    std::sort(nanoseconds.begin(), nanoseconds.end());
    const auto at = [&](double fraction) {
        return nanoseconds[std::min(nanoseconds.size() - 1,
                                    static_cast<std::size_t>(fraction * nanoseconds.size()))] /
               1000.0;
    };
    std::printf("%.1f %.1f %.1f\n", at(0.5), at(0.99), nanoseconds.back() / 1000.0);
    return 0;
}
