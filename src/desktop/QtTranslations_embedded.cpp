// SPDX-License-Identifier: MIT
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTranslator>

namespace desktop {
namespace {

// The messages that the build took from Qt's translations for one language.
class EmbeddedTranslator : public QTranslator {
public:
    EmbeddedTranslator(QHash<QByteArray, QString> messages, QObject* parent)
        : QTranslator(parent), messages_(std::move(messages)) {}

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int) const override {
        if (disambiguation != nullptr && *disambiguation != '\0') {
            return QString();
        }
        return messages_.value(key(context, sourceText));
    }
    bool isEmpty() const override { return messages_.isEmpty(); }

    static QByteArray key(const QByteArray& context, const QByteArray& sourceText) {
        return context + '\t' + sourceText;
    }

private:
    QHash<QByteArray, QString> messages_;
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

// The table's name for the first user-interface language it has: "pt_BR" for Brazilian
// Portuguese where it has that, else "pt".
QByteArray tableLanguage(const QSet<QByteArray>& languages) {
    for (const QString& ui : QLocale::system().uiLanguages()) {
        const QByteArray name = QLocale(ui).name().toUtf8();
        for (const QByteArray& candidate : {name, name.split('_').first()}) {
            if (languages.contains(candidate)) {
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
    QList<QList<QByteArray>> rows;
    QSet<QByteArray> languages;
    for (const QByteArray& line : file.readAll().split('\n')) {
        QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 4) {
            languages.insert(fields[0]);
            rows.append(std::move(fields));
        }
    }
    const QByteArray language = tableLanguage(languages);
    QHash<QByteArray, QString> messages;
    for (const QList<QByteArray>& row : rows) {
        if (row[0] == language) {
            messages.insert(EmbeddedTranslator::key(unescaped(row[1]), unescaped(row[2])),
                            QString::fromUtf8(unescaped(row[3])));
        }
    }
    if (!messages.isEmpty()) {
        QCoreApplication::installTranslator(
            new EmbeddedTranslator(std::move(messages), QCoreApplication::instance()));
    }
}

}  // namespace desktop
