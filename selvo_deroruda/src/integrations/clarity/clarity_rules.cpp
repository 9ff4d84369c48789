#include "selvo_deroruda/src/integrations/clarity/clarity_rules.h"

#include <QRegularExpression>

namespace selvo::ui::integrations {

bool isClarityProjectId(const QString& value)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9]{6,32}$"));
    return pattern.match(value.trimmed()).hasMatch();
}

bool isSafeClarityId(const QString& value)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]+$"));
    return pattern.match(value.trimmed()).hasMatch();
}

ClarityIntegration clarityRecord(bool active, const QString& projectId, const QString& apiKey)
{
    ClarityIntegration record;
    record.active = active;
    record.trackingCode = projectId.trimmed().toStdString();
    const QString key = apiKey.trimmed();
    if (!key.isEmpty())
        record.apiKey = key.toStdString();
    return record;
}

}  // namespace selvo::ui::integrations
