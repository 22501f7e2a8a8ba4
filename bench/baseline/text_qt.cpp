// The toolkit's floor for a window that shows any text at all: one 420 x 275 Qt Widgets
// window with one line of text, which makes Qt load its font database.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Старт"));
    window.resize(420, 275);
    window.show();
    return QApplication::exec();
}
