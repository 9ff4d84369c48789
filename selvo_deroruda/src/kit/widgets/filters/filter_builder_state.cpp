#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_state.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_filter_builder.h"

namespace selvo::ui {

FilterBuilderState::FilterBuilderState(const std::optional<FilterGroup>& initialGroup, QString initialName)
    : m_root(initialGroup.value_or(FilterGroup{}))
    , m_name(std::move(initialName))
{
}

std::optional<FilterBuilderProblem> FilterBuilderState::problem() const
{
    if (m_name.trimmed().isEmpty())
        return FilterBuilderProblem::nameRequired;
    if (!m_root.hasValidConditions())
        return FilterBuilderProblem::conditionRequired;
    return std::nullopt;
}

std::optional<QString> FilterBuilderState::validate(const i18n::Translations& texts) const
{
    const std::optional<FilterBuilderProblem> found = problem();
    if (!found)
        return std::nullopt;
    return *found == FilterBuilderProblem::nameRequired ? texts.filterBuilder().filterNameIsRequired()
                                                         : texts.filterBuilder().atLeastOneConditionIsRequired();
}

std::optional<FilterBuilderResult> FilterBuilderState::getResult() const
{
    std::optional<braxo::ApiQuery> query = buildQuery(m_root);
    if (!query)
        return std::nullopt;
    return FilterBuilderResult{.name = m_name.trimmed(), .query = std::move(*query), .group = m_root};
}

}  // namespace selvo::ui
