#pragma once

#include "selvo_deroruda/src/kit/widgets/filters/filter_model.h"

#include <QString>

#include <optional>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// Why the builder cannot be saved yet, in the order it is checked.
enum class FilterBuilderProblem { nameRequired, conditionRequired };

struct FilterBuilderResult final {
    QString name;  // trimmed
    braxo::ApiQuery query;
    FilterGroup group;  // as edited, so the filter opens again as it was left
};

// What the filter builder edits: its own copy of the caller's group, so
// cancelling leaves the caller's group as it was.
class FilterBuilderState final {
public:
    explicit FilterBuilderState(const std::optional<FilterGroup>& initialGroup = std::nullopt, QString initialName = {});

    [[nodiscard]] FilterGroup& root() { return m_root; }
    [[nodiscard]] const FilterGroup& root() const { return m_root; }
    [[nodiscard]] const QString& name() const { return m_name; }
    void setName(QString name) { m_name = std::move(name); }

    [[nodiscard]] std::optional<FilterBuilderProblem> problem() const;
    // The first problem in the translated texts of `texts`, or none.
    [[nodiscard]] std::optional<QString> validate(const i18n::Translations& texts) const;
    // None when nothing in the root is valid.
    [[nodiscard]] std::optional<FilterBuilderResult> getResult() const;

private:
    FilterGroup m_root;
    QString m_name;
};

}  // namespace selvo::ui
