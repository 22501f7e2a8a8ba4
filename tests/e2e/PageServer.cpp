// SPDX-License-Identifier: MIT
#include "PageServer.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

namespace {

// Serves the files of one folder over HTTP on the loopback address. Each accepted connection calls
// answer() when bytes arrive; it logs the path, maps it to a file, writes one response and closes.
// The content type follows from the file's suffix, compared with case, and falls back to plain
// text. start() has to come before url(), because the port is known only once the server listens.
QByteArray typeOf(const QString& file) {
    const QString suffix = QFileInfo(file).suffix();
    if (suffix == "html") {
        return "text/html; charset=utf-8";
    }
    if (suffix == "js") {
        return "text/javascript";
    }
    if (suffix == "wasm") {
        return "application/wasm";
    }
    if (suffix == "png") {
        return "image/png";
    }
    return "text/plain; charset=utf-8";
}

}  // namespace

PageServer::PageServer(const QString& folder) : folder_(folder) {
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool PageServer::start() { return listen(QHostAddress::LocalHost, 0); }

QString PageServer::url(const QString& file) const {
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(file);
}

void PageServer::answer(QTcpSocket* socket) {
    // The request line is all that is read: "GET /path HTTP/1.1".
    if (!socket->canReadLine()) {
        // An incomplete line stays buffered in the socket, and the next readyRead tries again.
        return;
    }
    const QList<QByteArray> request = socket->readLine().trimmed().split(' ');
    socket->readAll();
    // QUrl drops the query, so "/page.html?x=1" is logged and looked up as "/page.html".
    const QString path =
        request.size() >= 2 ? QUrl(QString::fromUtf8(request[1])).path() : QString();
    requests_.append(path);
    const QString name = path.mid(1);
    QFile file(folder_.filePath(name));
    QByteArray response;
    if (request.value(0) != "GET" || name.isEmpty() || name.contains("..") ||
        !file.open(QIODevice::ReadOnly)) {
        response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
        const QByteArray body = file.readAll();
        response = "HTTP/1.1 200 OK\r\nContent-Type: " + typeOf(name) +
                   "\r\nContent-Length: " + QByteArray::number(body.size()) +
                   "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
    }
    socket->write(response);
    // Bytes still waiting are sent before the socket closes; its disconnected signal then deletes
    // it.
    socket->disconnectFromHost();
}
