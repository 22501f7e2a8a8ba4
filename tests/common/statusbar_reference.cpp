// SPDX-License-Identifier: MIT
// Shows the program's window, with the status bar text given, captioned "Klikora reference",
// for the Wine and browser tests to compare the program's status bar with, pixel for pixel.
// Prints where the status bar and the start button are on the screen:
// "x y width height;x y width height".
//   statusbar_reference TEXT
#include <QApplication>
#include <QStatusBar>

#include <cstdio>

#include "Unit1.h"
#include "controls/ClassicButton.h"
#include "controls/ClassicStyle.h"
#include "layout/SystemFonts.h"
#include "training/TrainingState.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: statusbar_reference TEXT\n");
        return 2;
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int programOnly = 1;
    QApplication application(programOnly, argv);
    QApplication::setStyle(new controls::ClassicStyle);
    layout::useSystemRoleFonts();
    training::TrainingState state;
    TForm1 form(state, TimeSources{[] { return timetext::TimeOfDay{}; },
                                   [] { return timetext::TimeFormatSettings{}; }});
    form.setWindowTitle(QStringLiteral("Klikora reference"));
    form.StatusBar1->showMessage(QString::fromUtf8(argv[1]));
    form.showNormal();
    const QRect bar(form.StatusBar1->mapToGlobal(QPoint(0, 0)), form.StatusBar1->size());
    const QRect start(form.Button1->mapToGlobal(QPoint(0, 0)), form.Button1->size());
    std::printf("%d %d %d %d;%d %d %d %d\n", bar.x(), bar.y(), bar.width(), bar.height(), start.x(),
                start.y(), start.width(), start.height());
    std::fflush(stdout);
    return QApplication::exec();
}
