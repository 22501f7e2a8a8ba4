// SPDX-License-Identifier: MIT
// Takes from Qt's own translations the messages that the program can show, for every
// language Qt has, into one table that builds linking Qt in carry:
//   qt-translations MESSAGES QT_TRANSLATIONS_DIR OUTPUT
// MESSAGES lists "context<TAB>source text" a line ('#' starts a comment). OUTPUT gets
// "language<TAB>context<TAB>source text<TAB>translation" a line, in UTF-8, for each message a
// language translates, with backslash, tab and line break written as \\, \t and \n.
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QTranslator>

#include <cstdio>

namespace {

QByteArray escaped(const QString& text) {
    QByteArray out;
    for (const char c : text.toUtf8()) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qt-translations MESSAGES QT_TRANSLATIONS_DIR OUTPUT\n");
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "qt-translations: cannot read %s\n", argv[1]);
        return 1;
    }
    QList<QPair<QByteArray, QByteArray>> messages;
    while (!list.atEnd()) {
        const QByteArray line = list.readLine().chopped(1);
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 2) {
            std::fprintf(stderr, "qt-translations: not \"context<TAB>source\": %s\n",
                         line.constData());
            return 1;
        }
        messages.append({fields[0], fields[1]});
    }

    const QDir folder(QString::fromLocal8Bit(argv[2]));
    const QStringList files =
        folder.entryList({QStringLiteral("qtbase_*.qm")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "qt-translations: no qtbase_*.qm in %s\n", argv[2]);
        return 1;
    }
    QByteArray table;
    for (const QString& file : files) {
        QTranslator translator;
        if (!translator.load(folder.filePath(file))) {
            std::fprintf(stderr, "qt-translations: cannot load %s\n", qPrintable(file));
            return 1;
        }
        const QString language = file.mid(7).chopped(3);  // qtbase_<language>.qm
        for (const auto& [context, source] : messages) {
            const QString translation = translator.translate(context, source);
            if (!translation.isEmpty()) {
                table += escaped(language) + '\t' + escaped(QString::fromUtf8(context)) + '\t' +
                         escaped(QString::fromUtf8(source)) + '\t' + escaped(translation) + '\n';
            }
        }
    }
    QFile output(QString::fromLocal8Bit(argv[3]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        output.write(table) != table.size()) {
        std::fprintf(stderr, "qt-translations: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
