// SPDX-License-Identifier: MIT
#include <QApplication>

#include <memory>

#include "Unit1.h"
#include "controls/ClassicStyle.h"
#include "controls/KeyRepeat.h"
#include "lifetime/Application.h"
#include "lifetime/ApplicationIcon.h"
#include "lifetime/ErrorText.h"
#include "lifetime/PlatformDefaults.h"
#include "lifetime/StartupGuard.h"
#include "lifetime/StartupShow.h"
#include "lifetime/TaskbarEntry.h"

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
    QApplication::setWindowIcon(lifetime::applicationIcon());
    controls::repeatHeldKeysAsPresses();

    try {
        TForm1 Form1;
        lifetime::TaskbarEntry taskbarEntry(
            Form1, lifetime::applicationTitle(QCoreApplication::applicationFilePath()));
        taskbarEntry.show(lifetime::startupShowRequest());
        return QApplication::exec();
    } catch (...) {
        // The window could not be created: report it as any other error, then give up.
        lifetime::Application::reportCurrentError();
        return 1;
    }
}
