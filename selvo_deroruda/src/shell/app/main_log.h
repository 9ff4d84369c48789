#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace selvo::ui {

// "[M-" + step (at least three digits) + "] " + text: one start-up line.
[[nodiscard]] QString mainLogLine(int step, const QString& text);
void mainLog(int step, const QString& text);

// "[ERROR] " + the error, then "[ERROR] at: " + the first line of the stack
// and "[ERROR] stack:\n" + the whole stack when it has more than one line.
// Bearer tokens, Authorization headers and auth codes never reach the lines.
[[nodiscard]] QStringList mainLogErrorLines(const QString& error, const std::optional<QString>& stackTrace = std::nullopt);
void mainLogError(const QString& error, const std::optional<QString>& stackTrace = std::nullopt);

// Masks secrets in a diagnostic text: the value of an Authorization header,
// "Bearer <token>", and auth_code / token query values.
[[nodiscard]] QString withoutSecrets(QString text);

// Where the console lines go; standard output unless replaced (tests).
using ConsolePrinter = std::function<void(const QString& line)>;
void setConsolePrinter(ConsolePrinter printer);
void printConsoleLine(const QString& line);

}  // namespace selvo::ui
