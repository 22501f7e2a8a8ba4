// SPDX-License-Identifier: MIT
#include <QApplication>

#include <memory>

#include "Unit1.h"
#include "controls/ClassicStyle.h"
#include "desktop/ApplicationIcon.h"
#include "desktop/KeyRepeat.h"
#include "desktop/PlatformDefaults.h"
#include "desktop/QtTranslations.h"
#include "desktop/StartupShow.h"
#include "desktop/TaskbarEntry.h"
#include "layout/SystemFonts.h"
#include "lifetime/Application.h"
#include "lifetime/ApplicationTitle.h"
#include "lifetime/StartupGuard.h"

int main(int, char* argv[]) {
    desktop::choosePlatformDefaults();
    auto startup = std::make_unique<lifetime::StartupGuard>();
    // Qt is given the program's path and nothing else from the command line, so that no
    // argument (Qt's own -platform, -reverse, -stylesheet ...) changes what the program does.
    int programPathOnly = 1;
    lifetime::Application application(programPathOnly, argv);
    startup->requireScreen();
    startup.reset();

    // The classic look, in the colours of the user's desktop.
    QApplication::setStyle(new controls::ClassicStyle);
    QApplication::setWindowIcon(desktop::applicationIcon());
    desktop::installQtTranslations();
    layout::useSystemRoleFonts();
    desktop::repeatHeldKeysAsPresses();

    try {
        TForm1 Form1;
        desktop::TaskbarEntry taskbarEntry(Form1,
                                           lifetime::applicationTitle(lifetime::programFilePath()));
        desktop::showMainWindow(Form1, desktop::startupShowRequest(), taskbarEntry);
        return QApplication::exec();
    } catch (...) {
        // The window could not be created: report it as any other error, then give up.
        lifetime::Application::reportCurrentError();
        return 1;
    }
}
