// SPDX-License-Identifier: MIT
#include "Browser.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>
#include <QUrl>

namespace {

// Runs a headless Chromium and drives one page in it through the DevTools protocol over a
// WebSocket. Starting goes from the process to the port file it writes, then to the socket, and
// last to a page whose session id accompanies the page commands. Everything happens on the
// caller's thread: waiting runs the Qt event loop, which delivers messages that are sorted into
// answers and events, and a command picks out its own answer by number. Commands and input need a
// start() that succeeded, because they use the socket and the session it sets up.
constexpr int kStartMs = 60000;

// A key as the DevTools protocol names it: its value, its physical key, its Windows key code
// (which the browser hands pages as keyCode) and the text it types.
struct KeyInfo {
    QString key;
    QString code;
    int keyCode;
    // Empty for a key that types nothing; keyDown() chooses the kind of event by it.
    QString text;
};

// Named keys come from the table; any other name is cut to its first character and taken as a
// letter. "a" and "A" both give key "a", code "KeyA", key code 65 and text "a"; an empty name
// counts as "a".
KeyInfo keyInfo(const QString& name) {
    static const QList<KeyInfo> keys{
        {"Tab", "Tab", 9, ""},
        {"Enter", "Enter", 13, "\r"},
        {" ", "Space", 32, " "},
        {"Escape", "Escape", 27, ""},
        {"PageUp", "PageUp", 33, ""},
        {"PageDown", "PageDown", 34, ""},
        {"End", "End", 35, ""},
        {"Home", "Home", 36, ""},
        {"ArrowLeft", "ArrowLeft", 37, ""},
        {"ArrowUp", "ArrowUp", 38, ""},
        {"ArrowRight", "ArrowRight", 39, ""},
        {"ArrowDown", "ArrowDown", 40, ""},
    };
    for (const KeyInfo& info : keys) {
        if (info.key == name) {
            return info;
        }
    }
    // A letter.
    const QChar letter = name.isEmpty() ? QChar(u'a') : name.at(0).toLower();
    return {QString(letter), QStringLiteral("Key") + letter.toUpper(),
            int(letter.toUpper().unicode()), QString(letter)};
}

}  // namespace

Browser::Browser(const Options& options) : options_(options) {}

Browser::~Browser() {
    // Closed as a user closes it, so that none of its processes still writes to the profile
    // as it is removed; ended by signal only where that fails.
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState && process_) {
        // The empty session addresses the browser itself, not the page.
        send("Browser.close", {}, QString(), 10000);
        process_->waitForFinished(10000);
    }
    if (socket_) {
        socket_->abort();
    }
    // Asked to end first, and killed only if it is still running 10 seconds later. The profile
    // folder is a member, so it is removed after this body, once the process has been dealt with.
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(10000)) {
            process_->kill();
            process_->waitForFinished(10000);
        }
    }
}

// Returns false so that start() can record the reason and leave in one statement.
bool Browser::fail(const QString& what) {
    error_ = what;
    return false;
}

// The condition is tested before the deadline, so one that already holds returns at once, and one
// that comes true during the last round still counts. Running the event loop here is what lets
// received() be called while a command waits; the short sleep keeps the loop from taking a whole
// processor.
bool Browser::waitFor(int timeoutMs, const std::function<bool()>& ready) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!ready()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

bool Browser::start() {
    if (!profile_.isValid()) {
        return fail("no folder for the browser's profile");
    }
    process_ = std::make_unique<QProcess>();
    // Its own messages (mostly about the missing session bus and GPU) go to a log of their
    // own, not into the test's output.
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setStandardOutputFile(
        options_.logFile.isEmpty() ? QProcess::nullDevice() : options_.logFile, QIODevice::Append);
    // As root the browser's sandbox cannot start; the page's network is loopback only, and the
    // browser's own traffic to the outside (updates, sync, safe browsing) is off. Shared memory
    // in /tmp: containers often give /dev/shm only a few megabytes, too few for the module.
    process_->start(
        "chromium",
        QStringList{"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                    "--no-first-run", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", "--disable-default-apps",
                    "--enable-unsafe-swiftshader", "--disable-dev-shm-usage",
                    "--user-data-dir=" + profile_.path(), "--remote-debugging-address=127.0.0.1",
                    "--remote-debugging-port=0", "--lang=" + options_.language,
                    // What the page sees as navigator.languages (headless
                    // takes it from here, not from --lang).
                    "--accept-lang=" + options_.language, "--window-size=1024,768"} +
            options_.extraArguments + QStringList{"about:blank"});
    // This tells only that the process runs, not that it listens yet; the port file below tells
    // that.
    if (!process_->waitForStarted(kStartMs)) {
        return fail("chromium did not start: " + process_->errorString());
    }
    // The browser writes the port it listens on, and its own socket's path, once it listens.
    const QString portFile = profile_.filePath("DevToolsActivePort");
    QStringList active;
    // The file is read afresh each round until it has both lines, the port and the path. The wait
    // also ends when the process has exited, rather than running out the full minute, so the
    // number of lines is checked once more afterwards.
    if (!waitFor(kStartMs,
                 [&] {
                     QFile file(portFile);
                     active =
                         file.open(QIODevice::ReadOnly)
                             ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                             : QStringList();
                     return active.size() >= 2 || process_->state() == QProcess::NotRunning;
                 }) ||
        active.size() < 2) {
        return fail("chromium wrote no DevToolsActivePort");
    }
    socket_ = std::make_unique<QWebSocket>();
    // Connected before the socket is opened, so that no message can arrive unheard. The socket is
    // also the context object, so the connection ends with it.
    QObject::connect(socket_.get(), &QWebSocket::textMessageReceived, socket_.get(),
                     [this](const QString& message) { received(message); });
    socket_->open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(active[0], active[1])));
    if (!waitFor(kStartMs, [&] { return socket_->state() == QAbstractSocket::ConnectedState; })) {
        return fail("no connection to chromium's DevTools socket: " + socket_->errorString());
    }
    // There is no session yet, so both commands go to the browser. With "flatten", the page's
    // messages share this one socket and are told apart by their session id.
    const QJsonObject target = browserCommand("Target.createTarget", {{"url", "about:blank"}});
    const QJsonObject attached = browserCommand(
        "Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}});
    session_ = attached["sessionId"].toString();
    // A failure of either command ends up here: without a target id there is nothing to attach to,
    // and the session id stays empty.
    if (session_.isEmpty()) {
        return fail("no page to drive: " + error_);
    }
    // The page reports events of a domain only once that domain is enabled. Success here may be an
    // empty result, so an empty object counts as failure only together with an error text.
    for (const char* domain : {"Page.enable", "Runtime.enable", "Network.enable"}) {
        if (command(domain).isEmpty() && !error_.isEmpty()) {
            return false;
        }
    }
    return true;
}

// An answer carries the id of its command and an event has none. Both are kept in order of arrival
// until send() takes an answer out; events stay for the life of the object.
void Browser::received(const QString& message) {
    const QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
    if (object.contains("id")) {
        answers_.append(object);
    } else {
        events_.append(object);
    }
}

// Sends one numbered message and waits for the answer with the same number. An empty object may be
// a success without a result, so it is error() that tells failure.
QJsonObject Browser::send(const QString& method, const QJsonObject& params, const QString& session,
                          int timeoutMs) {
    // Cleared first, so that an error left by an earlier command is not taken for this one's.
    error_.clear();
    const int id = ++nextId_;
    QJsonObject message{{"id", id}, {"method", method}, {"params", params}};
    if (!session.isEmpty()) {
        message["sessionId"] = session;
    }
    socket_->sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    QJsonObject answer;
    // Only the answer with this id is taken. One that comes after its command gave up stays in the
    // list, where it cannot be mistaken for a later command's, as ids keep rising.
    const bool answered = waitFor(timeoutMs, [&] {
        for (qsizetype i = 0; i < answers_.size(); ++i) {
            if (answers_[i]["id"].toInt() == id) {
                answer = answers_.takeAt(i);
                return true;
            }
        }
        // A lost connection ends the wait early; the answer is then still empty and is reported as
        // missing.
        return socket_->state() != QAbstractSocket::ConnectedState;
    });
    if (!answered || answer.isEmpty()) {
        error_ = method + ": no answer";
        return {};
    }
    if (answer.contains("error")) {
        error_ = method + ": " + answer["error"].toObject()["message"].toString();
        return {};
    }
    return answer["result"].toObject();
}

QJsonObject Browser::command(const QString& method, const QJsonObject& params, int timeoutMs) {
    return send(method, params, session_, timeoutMs);
}

QJsonObject Browser::browserCommand(const QString& method, const QJsonObject& params) {
    return send(method, params, QString(), kStartMs);
}

// "returnByValue" brings the value itself as JSON instead of a handle to an object in the page, so
// the expression's result must be expressible as JSON.
QJsonValue Browser::evaluate(const QString& expression) {
    const QJsonObject result =
        command("Runtime.evaluate",
                {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}});
    return result["result"].toObject()["value"];
}

// Events are copied, not taken out, so a later call returns the earlier ones again. To notice a
// new event, compare the number of them before and after.
QList<QJsonObject> Browser::events(const QString& method) const {
    QList<QJsonObject> matching;
    for (const QJsonObject& event : events_) {
        if (event["method"].toString() == method) {
            matching.append(event["params"].toObject());
        }
    }
    return matching;
}

// The pointer is moved there first, as a real mouse would be, so the page sees it arrive before
// the press. One object is altered for the three events, and each command is answered before the
// next is sent, which keeps their order.
void Browser::click(const QPointF& at) {
    QJsonObject event{{"x", at.x()}, {"y", at.y()}, {"button", "none"}};
    event["type"] = "mouseMoved";
    command("Input.dispatchMouseEvent", event);
    event["button"] = "left";
    event["clickCount"] = 1;
    event["type"] = "mousePressed";
    // The buttons held down after the event, as a bit mask: 1 is the left one, and the release
    // sets it back to 0.
    event["buttons"] = 1;
    command("Input.dispatchMouseEvent", event);
    event["type"] = "mouseReleased";
    event["buttons"] = 0;
    command("Input.dispatchMouseEvent", event);
}

// A key with text goes out as "keyDown", which also types it; "rawKeyDown" only presses. Any
// modifier drops the text, Shift included, so that a shortcut does not type its letter: "a" with a
// modifier sends key code 65 and no text.
void Browser::keyDown(const QString& name, int modifiers) {
    const KeyInfo info = keyInfo(name);
    QJsonObject event{{"type", info.text.isEmpty() || modifiers != 0 ? "rawKeyDown" : "keyDown"},
                      {"key", info.key},
                      {"code", info.code},
                      {"windowsVirtualKeyCode", info.keyCode},
                      {"nativeVirtualKeyCode", info.keyCode},
                      {"modifiers", modifiers}};
    if (!info.text.isEmpty() && modifiers == 0) {
        event["text"] = info.text;
        event["unmodifiedText"] = info.text;
    }
    command("Input.dispatchKeyEvent", event);
}

// Needs the name and modifiers of the matching keyDown() for the page to see one consistent
// keystroke.
void Browser::keyUp(const QString& name, int modifiers) {
    const KeyInfo info = keyInfo(name);
    command("Input.dispatchKeyEvent", {{"type", "keyUp"},
                                       {"key", info.key},
                                       {"code", info.code},
                                       {"windowsVirtualKeyCode", info.keyCode},
                                       {"nativeVirtualKeyCode", info.keyCode},
                                       {"modifiers", modifiers}});
}

void Browser::key(const QString& name, int modifiers) {
    keyDown(name, modifiers);
    keyUp(name, modifiers);
}

// The picture comes as base64 text holding a PNG. Converting it to RGB32 gives callers one pixel
// format whatever the PNG used; a failed command gives a null image.
QImage Browser::screenshot() {
    const QJsonObject shot = command("Page.captureScreenshot", {{"format", "png"}});
    return QImage::fromData(QByteArray::fromBase64(shot["data"].toString().toLatin1()), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}
