#include "selvo_deroruda/src/shell/app/main_log.h"

#include <QRegularExpression>

#include <cstdio>

namespace selvo::ui {

namespace {

ConsolePrinter& printer()
{
    static ConsolePrinter current;
    return current;
}

}  // namespace

void setConsolePrinter(ConsolePrinter print)
{
    printer() = std::move(print);
}

void printConsoleLine(const QString& line)
{
    if (printer()) {
        printer()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString mainLogLine(int step, const QString& text)
{
    return QStringLiteral("[M-%1] %2").arg(step, 3, 10, QLatin1Char('0')).arg(text);
}

void mainLog(int step, const QString& text)
{
    printConsoleLine(mainLogLine(step, text));
}

QString withoutSecrets(QString text)
{
    // Most lines name no secret: they skip the expressions (and their
    // compiling, at the first line logged).
    const auto names = [&text](QLatin1StringView word) { return text.contains(word, Qt::CaseInsensitive); };
    if (!names(QLatin1StringView("authorization")) && !names(QLatin1StringView("bearer")) &&
        !names(QLatin1StringView("token")) && !names(QLatin1StringView("code")))
        return text;
    static const QRegularExpression header(QStringLiteral("(authorization\"?\\s*[:=]\\s*\"?)[^\"\\r\\n,}]*"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bearer(QStringLiteral("(bearer\\s+)[A-Za-z0-9._~+/=|-]+"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression query(QStringLiteral("((?:auth_code|authCode|token|code)(?:=|%3D))[^&#%\\s\"]*"));
    text.replace(header, QStringLiteral("\\1***"));
    text.replace(bearer, QStringLiteral("\\1***"));
    text.replace(query, QStringLiteral("\\1***"));
    return text;
}

QStringList mainLogErrorLines(const QString& error, const std::optional<QString>& stackTrace)
{
    QStringList lines{QStringLiteral("[ERROR] ") + withoutSecrets(error)};
    if (!stackTrace)
        return lines;
    const QString trace = withoutSecrets(*stackTrace);
    const QStringList traceLines = trace.split(QLatin1Char('\n'));
    lines << QStringLiteral("[ERROR] at: ") + (traceLines.isEmpty() ? QString() : traceLines.first().trimmed());
    if (traceLines.size() > 1)
        lines << QStringLiteral("[ERROR] stack:\n") + trace;
    return lines;
}

void mainLogError(const QString& error, const std::optional<QString>& stackTrace)
{
    for (const QString& line : mainLogErrorLines(error, stackTrace))
        printConsoleLine(line);
}

}  // namespace selvo::ui
