#include "selvo_deroruda/src/orders/order_form/order_form_dates.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <memory>

namespace selvo::ui {

namespace {

QString formatWithSkeleton(const QDateTime& at, const char* locale, const char* skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where = icu::Locale::forLanguageTag(locale, status);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status) || !generator)
        return at.toLocalTime().toString(Qt::ISODate);
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
    icu::SimpleDateFormat format(pattern, where, status);
    if (U_FAILURE(status))
        return at.toLocalTime().toString(Qt::ISODate);
    icu::UnicodeString text;
    format.format(static_cast<UDate>(at.toMSecsSinceEpoch()), text);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getBuffer()), text.length());
}

}  // namespace

QString formatDateAndTime(const QDateTime& at, const char* locale)
{
    return formatWithSkeleton(at, locale, "yMd") + QLatin1Char(' ') + formatWithSkeleton(at, locale, "jm");
}

QString formatDate(const QDateTime& at, const char* locale)
{
    return formatWithSkeleton(at, locale, "yMd");
}

}  // namespace selvo::ui
