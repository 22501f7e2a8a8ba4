// SPDX-License-Identifier: MIT
// The toolkit's floor for a window that lays out text: one 420 x 275 Qt Widgets window with
// one line of text, measured before the window is shown as any laid-out window is measured.
// Measuring makes Qt load its font database, which a window without text never does.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Старт"));
    window.resize(420, 275);
    window.sizeHint();
    window.show();
    return QApplication::exec();
}
