// SPDX-License-Identifier: MIT
#include <QtTest>

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "lifetime/Application.h"
#include "lifetime/ApplicationTitle.h"
#include "lifetime/ErrorText.h"

namespace {

// Allocations made while alive are not reported as leaks. An error thrown from a slot leaves
// behind what Qt's frames held as it unwound through them (Qt is built without exception
// cleanup); that is the toolkit's, and known.
struct ToolkitLeaksAllowed {
#if defined(__SANITIZE_ADDRESS__)
    ToolkitLeaksAllowed() { __lsan_disable(); }
    ~ToolkitLeaksAllowed() { __lsan_enable(); }
#else
    ToolkitLeaksAllowed() {}
#endif
    ToolkitLeaksAllowed(const ToolkitLeaksAllowed&) = delete;
    ToolkitLeaksAllowed& operator=(const ToolkitLeaksAllowed&) = delete;
};

// Throws what the test asks for, from its event handler or from a slot.
class ThrowingObject : public QObject {
    Q_OBJECT
public:
    QString kind;
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) {
            return QObject::event(event);
        }
        fail();
        return true;
    }

public slots:
    void fail() {
        if (kind == "aborted") {
            throw lifetime::OperationAborted();
        }
        if (kind == "unknown") {
            throw 42;
        }
        throw std::runtime_error(kind.toStdString());
    }
};

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void fullStop_data();
    void fullStop();
    void applicationTitle_data();
    void applicationTitle();
    void errorInEventHandler_data();
    void errorInEventHandler();
    void withoutDisplay_data();
    void withoutDisplay();
};

void StartupTest::fullStop_data() {
    // clang-format off
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Access denied" << "Access denied.";
    QTest::newRow("digit") << "Error 42" << "Error 42.";
    QTest::newRow("slash comes after the full stop") << "C:/" << "C:/.";
    QTest::newRow("Cyrillic") << "Ошибка" << "Ошибка.";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("exclamation mark") << "Stop!" << "Stop!";
    QTest::newRow("comma") << "a," << "a,";
    QTest::newRow("hyphen") << "a-" << "a-";
    QTest::newRow("closing parenthesis") << "(x)" << "(x)";
    QTest::newRow("trailing blank") << "Oops " << "Oops ";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("character outside the BMP") << "ok 😀" << "ok 😀.";
    // clang-format on
}

void StartupTest::fullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(lifetime::messageWithFullStop(message), shown);
}

void StartupTest::applicationTitle_data() {
    // clang-format off
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed program") << "/usr/games/klikora" << "klikora";
    QTest::newRow("Windows program file") << "C:/Games/KLIKORA.EXE" << "Klikora";
    QTest::newRow("first letter kept as it is") << "/opt/kLIKORA.bin" << "klikora";
    QTest::newRow("dot in a folder name") << "/home/a.b/klikora" << "klikora";
    QTest::newRow("Cyrillic") << "/tmp/КЛИКОРА" << "Кликора";
    QTest::newRow("nothing before the first full stop") << "/tmp/.klikora" << "";
    // clang-format on
}

void StartupTest::applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(lifetime::applicationTitle(path), title);
}

void StartupTest::errorInEventHandler_data() {
    // clang-format off
    QTest::addColumn<bool>("fromSlot");  // else from an event handler
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("boxText");  // empty: no box
    QTest::newRow("error") << false << "Boom" << "Boom.";
    QTest::newRow("error ending in a full stop") << false << "Done." << "Done.";
    QTest::newRow("not a standard exception") << false << "unknown" << "Unknown error.";
    QTest::newRow("aborted operation is dropped") << false << "aborted" << "";
    QTest::newRow("error in a slot a click runs") << true << "Boom" << "Boom.";
    QTest::newRow("aborted operation in a slot") << true << "aborted" << "";
    // clang-format on
}

// An error in an event handler or a slot it runs is shown in a critical box captioned with
// the application's title, and the program goes on; an aborted operation shows nothing.
void StartupTest::errorInEventHandler() {
    QFETCH(bool, fromSlot);
    QFETCH(QString, kind);
    QFETCH(QString, boxText);

    QString shownText;
    QString shownTitle;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    const auto answerTheBox = [&] {
        QTimer::singleShot(0, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shownText = box->text();
                shownTitle = box->windowTitle();
                shownIcon = box->icon();
                box->accept();
            }
        });
    };
    ThrowingObject object;
    object.kind = kind;
    if (fromSlot) {
        const ToolkitLeaksAllowed unwoundThroughQt;  // the button's pointers included
        // Bound by name, as the window's layout binds its buttons.
        QPushButton button;
        QVERIFY(connect(&button, SIGNAL(clicked()), &object, SLOT(fail())));
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        answerTheBox();
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(!button.isDown());
    } else {
        QEvent event(QEvent::User);
        answerTheBox();
        QCOMPARE(QCoreApplication::sendEvent(&object, &event), false);
    }
    QCoreApplication::processEvents();

    QCOMPARE(shownText, boxText);
    if (!boxText.isEmpty()) {
        QCOMPARE(shownTitle, QString("tst_startup"));
        QCOMPARE(shownIcon, QMessageBox::Critical);
    }
}

void StartupTest::withoutDisplay_data() {
    // clang-format off
    QTest::addColumn<QString>("platform");  // "": not set
    QTest::addColumn<QString>("display");   // "": not set
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString noDisplay = "DISPLAY is not set, so there is no X display to open the window on";
    QTest::newRow("X11 display that does not exist") << "xcb" << ":9876" << QStringList()
        << "cannot open the X display \":9876\": is the X server running, and may this user connect to it?";
    QTest::newRow("no DISPLAY, X11 asked for") << "xcb" << "" << QStringList() << noDisplay;
    QTest::newRow("no DISPLAY, no platform asked for") << "" << "" << QStringList() << noDisplay;
    QTest::newRow("an argument naming a platform changes nothing") << "" << "" << QStringList{"-platform", "offscreen"} << noDisplay;
    QTest::newRow("unknown platform") << "no-such-platform" << ":0" << QStringList()
        << "Could not find the Qt platform plugin \"no-such-platform\" in \"\"";
    QTest::newRow("a platform without a screen") << "linuxfb" << "" << QStringList()
        << "the platform \"linuxfb\" has no screen to show the window on";
    // clang-format on
}

// Where no display or screen can be had the program says so in one line and ends with code 1.
void StartupTest::withoutDisplay() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    if (!display.isEmpty()) {
        env.insert("DISPLAY", display);
    }
    if (!platform.isEmpty()) {
        // linuxfb would open the machine's framebuffer where it has one: name one that is not.
        env.insert("QT_QPA_PLATFORM",
                   platform == "linuxfb" ? "linuxfb:fb=/nonexistent/fb0" : platform);
    }
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(KLIKORA_BINARY, arguments);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()),
             "klikora: cannot start: " + message + "\n");
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

int main(int argc, char** argv) {
    lifetime::Application application(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
