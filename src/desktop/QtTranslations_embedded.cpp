// SPDX-License-Identifier: MIT
#include "QtTranslations.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QLocale>
#include <QTranslator>

namespace desktop {
namespace {

// One message of Qt's, as the build took it from Qt's translations.
struct Message {
    QByteArray context;
    QByteArray sourceText;
    QString translation;
};

// The few messages of one language; looked up one by one, as there are a few dozen.
class EmbeddedTranslator : public QTranslator {
public:
    EmbeddedTranslator(QList<Message> messages, QObject* parent)
        : QTranslator(parent), messages_(std::move(messages)) {}

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int) const override {
        if (disambiguation != nullptr && *disambiguation != '\0') {
            return QString();
        }
        for (const Message& message : messages_) {
            if (message.context == context && message.sourceText == sourceText) {
                return message.translation;
            }
        }
        return QString();
    }
    bool isEmpty() const override { return messages_.isEmpty(); }

private:
    QList<Message> messages_;
};

QByteArray unescaped(const QByteArray& field) {
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            const char next = field[++i];
            out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The table's rows: "language<TAB>context<TAB>source text<TAB>translation".
QList<QList<QByteArray>> rows(const QByteArray& table) {
    QList<QList<QByteArray>> result;
    for (const QByteArray& line : table.split('\n')) {
        QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 4) {
            result.append(std::move(fields));
        }
    }
    return result;
}

// The table's name for the first user-interface language it has: "pt_BR" for Brazilian
// Portuguese where it has that, else "pt".
QByteArray tableLanguage(const QList<QList<QByteArray>>& table) {
    const auto has = [&table](const QByteArray& language) {
        for (const QList<QByteArray>& row : table) {
            if (row[0] == language) {
                return true;
            }
        }
        return false;
    };
    for (const QString& ui : QLocale::system().uiLanguages()) {
        const QByteArray name = QLocale(ui).name().toUtf8();
        for (const QByteArray& candidate : {name, name.split('_').first()}) {
            if (has(candidate)) {
                return candidate;
            }
        }
    }
    return QByteArray();
}

}  // namespace

void installQtTranslations() {
    // A translation may ask for right-to-left layouts (Arabic, Hebrew); the window is laid out
    // as designed.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QFile file(QStringLiteral(":/translations/qt-translations.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QList<QList<QByteArray>> table = rows(file.readAll());
    const QByteArray language = tableLanguage(table);
    QList<Message> messages;
    for (const QList<QByteArray>& row : table) {
        if (row[0] == language) {
            messages.append(
                {unescaped(row[1]), unescaped(row[2]), QString::fromUtf8(unescaped(row[3]))});
        }
    }
    if (!messages.isEmpty()) {
        QCoreApplication::installTranslator(
            new EmbeddedTranslator(std::move(messages), QCoreApplication::instance()));
    }
}

}  // namespace desktop
