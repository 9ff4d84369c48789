#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <utility>

namespace selvo::i18n {

// Fills a token text: every "{name}" of each pair is replaced by its value;
// tokens without a value stay as they are, braces included.
[[nodiscard]] QString fillTokens(const QString& text,
                                 std::initializer_list<std::pair<QStringView, QString>> values);

}  // namespace selvo::i18n
