// SPDX-License-Identifier: MIT
#include <QIcon>
#include <QPixmap>

#include <memory>

#include "Unit1.h"
#include "controls/ClassicStyle.h"
#include "controls/KeyRepeat.h"
#include "lifetime/Application.h"
#include "lifetime/PlatformDefaults.h"
#include "lifetime/StartupGuard.h"
#include "mainicon.xpm"

int main(int, char* argv[]) {
    lifetime::choosePlatformDefaults();
    auto startup = std::make_unique<lifetime::StartupGuard>();
    // Qt is given the program's path and nothing else from the command line, so that no
    // argument (Qt's own -platform, -reverse, -stylesheet ...) changes what the program does.
    int programPathOnly = 1;
    lifetime::Application application(programPathOnly, argv);
    startup->requireScreen();
    startup.reset();

    // The classic look, in the colours of the user's desktop.
    QApplication::setStyle(new controls::ClassicStyle);
    QApplication::setWindowIcon(QIcon(QPixmap(mainicon_xpm)));
    controls::repeatHeldKeysAsPresses();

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
