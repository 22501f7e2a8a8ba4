// SPDX-License-Identifier: MIT
#include <QIcon>
#include <QPixmap>

#include <memory>

#include "Unit1.h"
#include "controls/ClassicStyle.h"
#include "lifetime/Application.h"
#include "mainicon.xpm"

int main(int argc, char* argv[]) {
    std::unique_ptr<lifetime::StartupGuard> startup = std::make_unique<lifetime::StartupGuard>();
    lifetime::Application application(argc, argv);
    startup.reset();

    // The classic look, in the colours of the user's desktop.
    QApplication::setStyle(new controls::ClassicStyle);
    QApplication::setWindowIcon(QIcon(QPixmap(mainicon_xpm)));

    try {
        TForm1 Form1;
        Form1.show();
        return QApplication::exec();
    } catch (...) {
        // The window could not be created: report it as any other error, then give up.
        lifetime::Application::reportCurrentError();
        return 1;
    }
}
