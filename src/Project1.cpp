#include <QIcon>
#include <QPixmap>

#include <memory>

#include "Unit1.h"
#include "mainicon.xpm"
#include "platform/Application.h"
#include "platform/ClassicStyle.h"

int main(int argc, char* argv[]) {
    std::unique_ptr<platform::StartupGuard> startup = std::make_unique<platform::StartupGuard>();
    platform::Application application(argc, argv);
    startup.reset();

    // The classic look, in the colours of the user's desktop.
    QApplication::setStyle(new platform::ClassicStyle);
    QApplication::setWindowIcon(QIcon(QPixmap(mainicon_xpm)));

    try {
        TForm1 Form1;
        Form1.show();
        return QApplication::exec();
    } catch (...) {
        // The window could not be created: report it as any other error, then give up.
        platform::Application::reportCurrentError();
        return 1;
    }
}
