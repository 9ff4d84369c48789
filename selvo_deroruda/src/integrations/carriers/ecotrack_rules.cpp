#include "selvo_deroruda/src/integrations/carriers/ecotrack_rules.h"

#include "selvo/core/errors.h"
#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_wizard.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"

#include <QRegularExpression>
#include <QUrl>

#include <cmath>

namespace selvo::ui::integrations {

QString normalizeEcotrackUrl(const QString& text)
{
    const QString trimmed = text.trimmed();
    QUrl url(trimmed, QUrl::StrictMode);
    // "host.dz:8080" reads as the scheme "host.dz": a scheme with a dot is a host.
    if (url.isValid() && url.scheme().contains(QLatin1Char('.')))
        url = QUrl(QStringLiteral("//") + trimmed, QUrl::StrictMode);
    if (url.isValid()) {
        const QString scheme = url.scheme().isEmpty() ? QStringLiteral("https") : url.scheme().toLower();
        QString host = url.host().toLower();
        if (host.isEmpty() && trimmed.contains(QLatin1Char('.'))) {
            QString rest = trimmed;
            while (rest.startsWith(QLatin1Char('/')))
                rest.remove(0, 1);
            const qsizetype slash = rest.indexOf(QLatin1Char('/'));
            host = (slash >= 1 ? rest.left(slash) : rest).toLower();
            // A port typed after the host goes with the rest.
            if (const qsizetype colon = host.indexOf(QLatin1Char(':')); colon >= 0)
                host = host.left(colon);
        }
        return scheme + QStringLiteral("://") + host;
    }
    static const QRegularExpression lead(QStringLiteral("^(https?:)?/+"));
    QString rest = trimmed;
    rest.remove(lead);
    if (const qsizetype slash = rest.indexOf(QLatin1Char('/')); slash >= 1)
        rest = rest.left(slash);
    return QStringLiteral("https://") + rest;
}

std::optional<QString> validateEcotrackHost(const QString& text, const EcotrackHostTexts& texts)
{
    if (text.trimmed().isEmpty())
        return texts.empty;
    const QUrl url(normalizeEcotrackUrl(text), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return std::nullopt;
    return texts.invalid;
}

const std::vector<EcotrackCompany>& ecotrackCompanies()
{
    static const std::vector<EcotrackCompany> companies = [] {
        const char* const names[] = {"48hr", "Chronorex", "DHD", "MSMgo", "GoLIVRI", "Yalivin", "Fosha", "Wasilaty",
                                     "Easy Ship"};
        const QStringList hosts = QString::fromLatin1(SELVO_ECOTRACK_COMPANY_HOSTS).split(QLatin1Char(','));
        std::vector<EcotrackCompany> list;
        for (int i = 0; i < int(std::size(names)); ++i)
            list.push_back({QString::fromUtf8(names[i]),
                            QStringLiteral("https://") + (i < hosts.size() ? hosts[i].trimmed() : QString())});
        return list;
    }();
    return companies;
}

std::optional<QString> findEcotrackCompanyName(const std::optional<QString>& value)
{
    const QString text = value.value_or(QString());
    const QUrl url(text, QUrl::TolerantMode);
    if (value && !url.isValid())
        return std::nullopt;
    QString compared = text;
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty()) {
        compared = scheme + QStringLiteral("://") + url.host().toLower();
        const int standard = scheme == QLatin1String("http") ? 80 : 443;
        if (url.port() != -1 && url.port() != standard)
            compared += QLatin1Char(':') + QString::number(url.port());
    } else {
        qCInfo(lcCarrierSetup) << "Ecotrack: could not parse company URL";
    }
    for (const EcotrackCompany& company : ecotrackCompanies())
        if (company.baseUrl == compared)
            return company.name;
    return std::nullopt;
}

bool shouldSuggestEcotrackFormat(const QString& text)
{
    if (text.isEmpty())
        return false;
    if (!QUrl(text, QUrl::StrictMode).isValid())
        return true;
    return text != normalizeEcotrackUrl(text);
}

QString ecotrackAmountText(double value, const QString& currency)
{
    const double rounded = std::isfinite(value) ? std::round(value) : 0.0;
    return QString::number(static_cast<qlonglong>(rounded)) + QLatin1Char(' ') + currency;
}

QString ecotrackFailureText(const std::exception_ptr& error, const QString& unexplained)
{
    return serverFailureText(error, unexplained);
}

}  // namespace selvo::ui::integrations
