#include "runner/entry_arguments.h"

namespace selvo::runner {

QList<QByteArray> entryArguments(const QStringList& commandLine)
{
    QList<QByteArray> arguments;
    for (qsizetype i = 1; i < commandLine.size(); ++i) {
        const QString& argument = commandLine[i];
        bool valid = true;
        for (qsizetype k = 0; k < argument.size() && valid; ++k) {
            const QChar c = argument[k];
            if (c.isHighSurrogate()) {
                valid = k + 1 < argument.size() && argument[k + 1].isLowSurrogate();
                ++k;  // past the pair's second half
            } else if (c.isLowSurrogate()) {
                valid = false;
            }
        }
        arguments.append(valid ? argument.toUtf8() : QByteArray());
    }
    return arguments;
}

}  // namespace selvo::runner
