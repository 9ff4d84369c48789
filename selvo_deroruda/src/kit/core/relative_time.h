#pragma once

#include <QString>

class QDateTime;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// How long before `now` the moment `at` was, in the language of `texts`
// (`g.ago`): "now" under a second, and for a moment still to come (a clock
// running ahead); else the largest whole unit, years (365 days) down to
// seconds: "3 hours ago", "il y a 2 jours", "قبل أسبوعين". Pass the texts the
// caller paints with, read when it paints, so a language switch rewords it.
[[nodiscard]] QString relativeTimeText(const QDateTime& at, const QDateTime& now, const i18n::Translations& texts);
// The same for an age already counted in seconds.
[[nodiscard]] QString agoText(qint64 seconds, const i18n::Translations& texts);
// The short age of a history item or task card (`voiceGen.timeAgo`): "now"
// under a minute, then whole minutes, hours, days, weeks below 30 days, else
// months of 30 days: "3m", "2mo", "5 س".
[[nodiscard]] QString shortAgeText(const QDateTime& at, const QDateTime& now, const i18n::Translations& texts);

}  // namespace selvo::ui
