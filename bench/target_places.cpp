// SPDX-License-Identifier: MIT
// Prints where a round's clicks land, in the window's own coordinates, for the benchmark
// to click there from outside: the start button first, then the target at each of its
// places in turn. It shows the window as the program does, on the same display and under
// the same window manager, so that the layout is the one being clicked.
//   target_places CLICKS
// prints: one X,Y line for the start button, then CLICKS lines for the target
#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <cstdio>

#include "Unit1.h"
#include "controls/ClassicButton.h"
#include "controls/ClassicStyle.h"

namespace {

void printCentre(const QWidget& window, const QWidget* control) {
    const QPoint centre = control->mapTo(&window, control->rect().center());
    std::printf("%d,%d\n", centre.x(), centre.y());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 11;
    QApplication::setStyle(new controls::ClassicStyle);
    TForm1 form;
    form.show();
    QElapsedTimer waited;
    waited.start();
    while (!(form.windowHandle() != nullptr && form.windowHandle()->isExposed())) {
        if (waited.elapsed() > 10'000) {
            std::fprintf(stderr, "target_places: the window was not shown within 10 s\n");
            return 1;
        }
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    printCentre(form, form.Button1);
    form.Button1Click();
    for (int i = 0; i < clicks; ++i) {
        printCentre(form, form.Button2);
        form.Button2Click();
    }
    return 0;
}
