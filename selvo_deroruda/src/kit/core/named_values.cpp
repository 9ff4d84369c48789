#include "selvo_deroruda/src/kit/core/named_values.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"

#include <QStringList>

namespace selvo::ui {

QString namedValues(const std::set<std::string>& fields, const std::vector<NamedValue>& entries,
                    const i18n::Translations& t)
{
    QStringList named;
    for (const NamedValue& entry : entries)
        if (fields.contains(std::string(entry.field)))
            named << (entry.value.isEmpty() ? entry.label : QStringLiteral("%1 (%2)").arg(entry.label, entry.value));
    const QString separator = isRightToLeftLanguage(t.locale()) ? QStringLiteral("، ") : QStringLiteral(", ");
    return named.join(separator);
}

}  // namespace selvo::ui
