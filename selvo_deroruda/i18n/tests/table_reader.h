#pragma once

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Reads the text tables straight from their files, apart from the generator,
// so tests compare the generated tree with the source of truth.
namespace selvo::i18n::testing {

struct TableRow {
    QString file;
    int line = 0;
    QString path;
    QString key;
    QString kind;
    QStringList params;  // names, in order
    QStringList paramTypes;
    QString en, fr, ar;

    [[nodiscard]] const QString& text(const QString& locale) const
    {
        return locale == u"en" ? en : locale == u"fr" ? fr : ar;
    }
};

inline QString unescapeCell(const QString& cell)
{
    QString out;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell[i] == u'\\' && i + 1 < cell.size()) {
            const QChar n = cell[++i];
            out += n == u'n' ? QChar(u'\n') : n == u't' ? QChar(u'\t') : n;
        } else {
            out += cell[i];
        }
    }
    return out;
}

inline QList<TableRow> readTables()
{
    QList<TableRow> rows;
    const QDir dir(QStringLiteral(SELVO_I18N_TABLES_DIR));
    for (const QString& name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int n = 0;
        while (!file.atEnd()) {
            ++n;
            QString line = QString::fromUtf8(file.readLine());
            if (line.endsWith(u'\n'))
                line.chop(1);
            if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u"path\t"))
                continue;
            QStringList cells = line.split(u'\t');
            while (cells.size() < 7)
                cells.append(QString());
            TableRow row{name, n, cells[0], cells[1], cells[2], {}, {},
                         unescapeCell(cells[4]), unescapeCell(cells[5]), unescapeCell(cells[6])};
            for (const QString& p : cells[3].split(u',', Qt::SkipEmptyParts)) {
                row.params.append(p.section(u':', 0, 0));
                row.paramTypes.append(p.section(u':', 1, 1));
            }
            rows.append(row);
        }
    }
    return rows;
}

// The forms of a plural cell ("one=...|other=...").
inline QHash<QString, QString> pluralForms(const QString& cell)
{
    QHash<QString, QString> forms;
    static const QStringList names{QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two"),
                                   QStringLiteral("few"), QStringLiteral("many"), QStringLiteral("other")};
    QString current;
    for (const QString& piece : cell.split(u'|')) {
        const QString head = piece.section(u'=', 0, 0);
        if (names.contains(head) && piece.contains(u'=')) {
            current = head;
            forms[current] = piece.section(u'=', 1);
        } else if (!current.isEmpty()) {
            forms[current] += u'|' + piece;
        }
    }
    return forms;
}

}  // namespace selvo::i18n::testing
