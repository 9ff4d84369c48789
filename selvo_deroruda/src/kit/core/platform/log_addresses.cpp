#include "selvo_deroruda/src/kit/core/platform/log_addresses.h"

#include <QRegularExpression>
#include <QUrl>

namespace selvo::ui {

QString withoutAddressQueries(const QString& text)
{
    static const QRegularExpression address(QStringLiteral(R"(\b((?:https?|wss?|file)://[^\s?#"'<>]*)[?#][^\s"'<>]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(address, QStringLiteral("\\1"));
    return out;
}

QString addressForLog(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

}  // namespace selvo::ui
