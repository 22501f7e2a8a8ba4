// SPDX-License-Identifier: MIT
// The toolkit's floor: one empty 420 x 275 Qt Widgets window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(420, 275);
    // Not show(): in the browser that fills the page; the program's window has its size.
    window.showNormal();
    return QApplication::exec();
}
