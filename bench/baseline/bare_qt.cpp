// SPDX-License-Identifier: MIT
// The toolkit's floor: one empty 420 x 275 Qt Widgets window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(420, 275);
    window.show();
    return QApplication::exec();
}
