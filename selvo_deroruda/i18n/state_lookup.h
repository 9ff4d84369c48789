#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace selvo::i18n {

class TranslationsStateAr;

// Places stored as numbers: a wilaya as its code ("16"), a commune as its
// position from 1 in that wilaya's list. Lookups never fail; they find nothing.

// The name of wilaya `storedCode` (1 to 58); other values, or text that is not
// a whole number, come back as stored.
[[nodiscard]] QString wilayaName(const TranslationsStateAr& state, QStringView storedCode);

// The name of commune `storedCommune` of wilaya `storedWilaya`, when both are
// whole numbers, the commune is at least 1 and the locale's lists hold it.
[[nodiscard]] std::optional<QString> communeName(const TranslationsStateAr& state, QStringView storedWilaya,
                                                 QStringView storedCommune);

// The stored code of entry `position` (from 0) of a wilaya menu.
[[nodiscard]] QString wilayaCodeAt(int position);

}  // namespace selvo::i18n
