#pragma once

#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_config.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// What a value input of a condition row reads and whom it tells.
struct ValueInputHost {
    const FilterCondition& condition;
    const FilterFieldConfig* field;
    const QString& text;  // the row's value text
    const i18n::Translations& texts;
    Language language;
    std::function<void(const QString&)> typed;        // every keystroke
    std::function<void(const QString&)> picked;       // a value set by a picker
    std::function<void(const QStringList&)> chosen;   // the chosen options
};

// The input for the condition's field and operation, or none (isNull / isNotNull).
// `parent` is the row's slot for it, kept while inputs are redrawn.
[[nodiscard]] QWidget* buildValueInput(const ValueInputHost& host, QWidget* parent);

// Keeps only 0-9, "." and "-".
[[nodiscard]] QString numberCharacters(const QString& text);
// An ISO-8601 date or date-time; none when the text is not one.
[[nodiscard]] std::optional<QDateTime> parseIsoDateTime(const QString& text);
// "Mar 4, 2026 9:41 AM" in the language's way, or `fallback` when the value is
// not a date.
[[nodiscard]] QString dateTimeCaption(const QString& value, Language language, const QString& fallback);
// "2026-03-04T09:41:00.000": a local date and time without a zone.
[[nodiscard]] QString isoLocalText(QDate date, QTime time);

}  // namespace selvo::ui
