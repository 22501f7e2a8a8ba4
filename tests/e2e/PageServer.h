// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTcpServer>

// A web server of the test's own for one folder, on 127.0.0.1 only, at a port the system
// picks: plain HTTP GET, each file with its type, as any static web server serves the page.
// It keeps the path of every request it was sent.
class PageServer : public QTcpServer {
    Q_OBJECT
public:
    explicit PageServer(const QString& folder);

    // Listens; false if it could not.
    bool start();
    QString url(const QString& file) const;
    QStringList requests() const { return requests_; }

private:
    void answer(QTcpSocket* socket);

    QDir folder_;
    QStringList requests_;
};
