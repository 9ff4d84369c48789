#include "selvo_deroruda/i18n/plural_rules.h"

namespace selvo::i18n {

PluralCategory pluralCategory(AppLocale locale, qint64 count)
{
    const qint64 n = count < 0 ? -count : count;
    switch (locale) {
    case AppLocale::en:
        return n == 1 ? PluralCategory::one : PluralCategory::other;
    case AppLocale::fr:
        if (n == 0 || n == 1)
            return PluralCategory::one;
        if (n % 1000000 == 0)
            return PluralCategory::many;
        return PluralCategory::other;
    case AppLocale::ar: {
        if (n == 0)
            return PluralCategory::zero;
        if (n == 1)
            return PluralCategory::one;
        if (n == 2)
            return PluralCategory::two;
        const qint64 rest = n % 100;
        if (rest >= 3 && rest <= 10)
            return PluralCategory::few;
        if (rest >= 11)
            return PluralCategory::many;
        return PluralCategory::other;
    }
    }
    return PluralCategory::other;
}

}  // namespace selvo::i18n
