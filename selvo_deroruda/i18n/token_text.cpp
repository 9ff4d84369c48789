#include "selvo_deroruda/i18n/token_text.h"

namespace selvo::i18n {

QString fillTokens(const QString& text, std::initializer_list<std::pair<QStringView, QString>> values)
{
    QString out = text;
    for (const auto& [name, value] : values) {
        const QString token = u'{' + name.toString() + u'}';
        out.replace(token, value);
    }
    return out;
}

}  // namespace selvo::i18n
