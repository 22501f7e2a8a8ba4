// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWebSocket>

#include <functional>
#include <memory>

// A headless Chromium of the test's own, as a user's browser: a fresh profile, listening for
// the DevTools protocol on loopback only, with one page the test drives with real input events
// (mouse and keys, as the browser's input pipeline delivers them) and looks at through
// screenshots. Everything it starts ends with it. Every wait is bounded.
class Browser {
public:
    struct Options {
        QString language = QStringLiteral("en-US");  // the browser's language (--lang)
        QStringList extraArguments;
        QString logFile;  // where the browser's own output goes; dropped if empty
    };

    explicit Browser(const Options& options);
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    // Starts the browser and opens its page; false with error() set where it did not.
    bool start();
    QString error() const { return error_; }

    // One command of the DevTools protocol to the page (or to the browser), and its result;
    // a null object, with error() set, where it failed or took longer than timeoutMs.
    QJsonObject command(const QString& method, const QJsonObject& params = {},
                        int timeoutMs = 60000);
    QJsonObject browserCommand(const QString& method, const QJsonObject& params = {});

    // The value of a JavaScript expression in the page (promises awaited).
    QJsonValue evaluate(const QString& expression);

    // The events the page has sent so far with this method, oldest first.
    QList<QJsonObject> events(const QString& method) const;

    // Input, in the page's CSS pixels.
    void click(const QPointF& at);
    void key(const QString& name, int modifiers = 0);  // "Tab", "Enter", " ", "a" ...
    void keyDown(const QString& name, int modifiers = 0);
    void keyUp(const QString& name, int modifiers = 0);

    // The page as it is drawn, in device pixels.
    QImage screenshot();

private:
    bool fail(const QString& what);
    bool waitFor(int timeoutMs, const std::function<bool()>& ready);
    QJsonObject send(const QString& method, const QJsonObject& params, const QString& session,
                     int timeoutMs);
    void received(const QString& message);

    Options options_;
    QTemporaryDir profile_;
    std::unique_ptr<QProcess> process_;
    std::unique_ptr<QWebSocket> socket_;
    QString session_;
    QString error_;
    int nextId_ = 0;
    QList<QJsonObject> answers_;
    QList<QJsonObject> events_;
};
