// SPDX-License-Identifier: MIT
// The program's window and taskbar entry, set up as klikora.exe sets them up, whose native
// window Qt then destroys and creates anew once it has been shown (as Qt does, for instance,
// when a window's type changes). Prints "recreated" once the new one is shown, and runs until
// the window is closed. The Wine test checks the taskbar entry on it.
#include <QApplication>
#include <QTimer>

#include <cstdio>

#include "Unit1.h"
#include "controls/ClassicStyle.h"
#include "desktop/StartupShow.h"
#include "desktop/TaskbarEntry.h"
#include "layout/SystemFonts.h"
#include "lifetime/ApplicationTitle.h"
#include "training/TrainingState.h"

namespace {

class RecreatedWindow : public TForm1 {
public:
    using QWidget::destroy;
    using TForm1::TForm1;
};

}  // namespace

int main(int, char* argv[]) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int programOnly = 1;
    QApplication application(programOnly, argv);
    QApplication::setStyle(new controls::ClassicStyle);
    layout::useSystemRoleFonts();
    training::TrainingState state;
    RecreatedWindow window(state, TimeSources{[] { return timetext::TimeOfDay{}; },
                                              [] { return timetext::TimeFormatSettings{}; }});
    desktop::TaskbarEntry entry(
        window, lifetime::applicationTitle(QCoreApplication::applicationFilePath()));
    desktop::showMainWindow(window, desktop::StartupShow::AtItsPlace, entry);
    const WId first = window.winId();
    QTimer::singleShot(500, &window, [&] {
        window.hide();
        window.destroy();
        window.move(192, 117);
        window.show();
        std::printf("recreated %s\n", window.winId() != first ? "anew" : "the same");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
