#include "selvo_deroruda/src/kit/core/relative_time.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_voice_gen.h"
#include "selvo_deroruda/i18n/token_text.h"

#include <QDateTime>

namespace selvo::ui {

QString agoText(qint64 seconds, const i18n::Translations& texts)
{
    const auto& t = texts.g().ago();
    using Unit = QString (i18n::TranslationsGAgoAr::*)(qint64, qint64) const;
    static constexpr struct {
        qint64 seconds;
        Unit text;
    } units[] = {{365 * 86400, &i18n::TranslationsGAgoAr::years}, {30 * 86400, &i18n::TranslationsGAgoAr::months},
                 {7 * 86400, &i18n::TranslationsGAgoAr::weeks},   {86400, &i18n::TranslationsGAgoAr::days},
                 {3600, &i18n::TranslationsGAgoAr::hours},        {60, &i18n::TranslationsGAgoAr::minutes},
                 {1, &i18n::TranslationsGAgoAr::seconds}};
    for (const auto& unit : units) {
        if (seconds >= unit.seconds) {
            const qint64 count = seconds / unit.seconds;
            return (t.*unit.text)(count, count);
        }
    }
    return t.now();
}

QString relativeTimeText(const QDateTime& at, const QDateTime& now, const i18n::Translations& texts)
{
    return agoText(at.secsTo(now), texts);
}

QString shortAgeText(const QDateTime& at, const QDateTime& now, const i18n::Translations& texts)
{
    const auto& t = texts.voiceGen().timeAgo();
    const qint64 seconds = at.secsTo(now);
    if (seconds < 60)
        return t.now();
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return i18n::fillTokens(t.m(), {{u"mins", QString::number(minutes)}});
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return i18n::fillTokens(t.h(), {{u"hours", QString::number(hours)}});
    const qint64 days = hours / 24;
    if (days < 7)
        return i18n::fillTokens(t.d(), {{u"days", QString::number(days)}});
    if (days < 30)
        return i18n::fillTokens(t.w(), {{u"weeks", QString::number(days / 7)}});
    return i18n::fillTokens(t.mo(), {{u"months", QString::number(days / 30)}});
}

}  // namespace selvo::ui
