// The Filters menu of the resource filter bar and what its entries open:
// field values, date presets and the date sheet, the text, yes/no and select
// dialogs, the picker filters, the filter builder and the save question.
#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/resources/dynamic_filter_chip.h"
#include "selvo_deroruda/src/shared/resources/resource_dialogs.h"
#include "selvo_deroruda/src/shared/resources/resource_filter_bar.h"
#include "selvo_deroruda/src/shared/resources/resource_texts.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_range_sheet.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_dialog.h"

#include <QDateTime>
#include <QPointer>

namespace selvo::ui {

namespace {

QString presetLabel(const i18n::TranslationsProductLandingPageResourceListAr& t, DatePresetPeriod period)
{
    switch (period) {
    case DatePresetPeriod::today:
        return t.today();
    case DatePresetPeriod::week:
        return t.thisWeek();
    case DatePresetPeriod::month:
        return t.thisMonth();
    }
    return {};
}

bool isDateField(const FilterFieldConfig& field)
{
    return field.type == FilterFieldType::date || field.type == FilterFieldType::dateTime;
}

// The names a pinned record keeps a preset by, in every language.
constexpr std::pair<DatePresetPeriod, const char*> kPresetNames[] = {
    {DatePresetPeriod::today, "today"}, {DatePresetPeriod::week, "week"}, {DatePresetPeriod::month, "month"}};

std::optional<DatePresetPeriod> presetNamed(const std::optional<QStringList>& values)
{
    if (!values || values->size() != 1)
        return std::nullopt;
    for (const auto& [period, name] : kPresetNames)
        if (values->front() == QLatin1String(name))
            return period;
    return std::nullopt;
}

std::optional<DateSpan> spanOf(const std::optional<QStringList>& values)
{
    if (!values || values->size() != 2)
        return std::nullopt;
    const DateSpan span{QDateTime::fromString(values->at(0), Qt::ISODateWithMs),
                        QDateTime::fromString(values->at(1), Qt::ISODateWithMs)};
    if (!span.start.isValid() || !span.end.isValid() || span.end <= span.start)
        return std::nullopt;
    return span;
}

}  // namespace

std::vector<DynamicFilterAction> ResourceFilterBar::buildDynamicActions()
{
    const auto& t = resourceTexts(this);
    const i18n::Translations& texts = RootScope::translationsOf(this);
    std::vector<DynamicFilterAction> actions;
    for (const ResourceCustomFilterDefinition& definition : m_host.customFilters)
        actions.push_back(FilterActionFactory::createCustomAction(definition.label.in(texts), definition.icon,
                                                                  [this, definition] { openCustomPicker(definition); }));
    for (const FilterFieldConfig& field : m_host.fields)
        actions.push_back(fieldAction(field));
    actions.push_back(DynamicFilterAction::divider());
    DynamicFilterAction advanced = FilterActionFactory::createCustomAction(t.advancedFilter(), QStringLiteral("tune"),
                                                                          [this] { showAdvancedFilter(); });
    advanced.key = QStringLiteral("advancedFilter");
    actions.push_back(std::move(advanced));
    if (!m_saved.empty()) {
        actions.push_back(DynamicFilterAction::divider());
        for (const SavedFilter& saved : m_saved)
            actions.push_back(FilterActionFactory::createCustomAction(QString::fromStdString(saved.name),
                                                                      QStringLiteral("bookmark"),
                                                                      [this, saved] { loadSavedFilter(saved); }));
    }
    return actions;
}

DynamicFilterAction ResourceFilterBar::fieldAction(const FilterFieldConfig& field)
{
    const auto& t = resourceTexts(this);
    const i18n::Translations& texts = RootScope::translationsOf(this);
    DynamicFilterAction action{.label = field.label.in(texts)};
    if (field.type == FilterFieldType::select) {
        std::vector<DynamicFilterAction> options;
        for (const FilterFieldOption& option : field.options.value_or(std::vector<FilterFieldOption>{}))
            options.push_back(FilterActionFactory::createCustomAction(
                option.label.in(texts), std::nullopt, [this, key = field.key, value = option.value] { applyFilter(key, value); }));
        action.subActions = std::move(options);
    } else if (field.type == FilterFieldType::boolean) {
        action.onTap = [this, field] { showBooleanDialog(field); };
    } else if (isDateField(field)) {
        std::vector<DynamicFilterAction> dates;
        for (const DatePresetPeriod period : {DatePresetPeriod::today, DatePresetPeriod::week, DatePresetPeriod::month})
            dates.push_back(FilterActionFactory::createCustomAction(
                presetLabel(t, period), std::nullopt, [this, key = field.key, period] { applyDateRange(key, period); }));
        dates.push_back(FilterActionFactory::createCustomAction(t.customDate(), std::nullopt,
                                                                [this, field] { showCustomDatePicker(field); }));
        action.subActions = std::move(dates);
    } else {
        action.onTap = [this, field] { showTextInput(field); };
    }
    return action;
}

void ResourceFilterBar::applyFilter(const QString& key, const QString& value)
{
    const FilterFieldConfig* field = fieldOf(key);
    if (!field)
        return;
    const QString id = QStringLiteral("braxo_") + key;
    m_presetOf.erase(id);
    const QString label = field->label.in(RootScope::translationsOf(this));
    DynamicFilter filter{.id = id, .label = label, .value = value, .isPinned = isPinned(id), .isActive = true};
    filter.action.label = label;
    filter.action.onValueSelected = [this, key](const QString& chosen) { applyFilter(key, chosen); };
    if (field->hasOptions()) {
        QStringList values;
        for (const FilterFieldOption& option : *field->options)
            values.push_back(option.value);
        filter.action.values = values;
    }
    m_manager->upsertFilter(std::move(filter));
}

void ResourceFilterBar::applyDateSpan(const QString& key, const DateSpan& span, const QString& shown)
{
    const FilterFieldConfig* field = fieldOf(key);
    if (!field)
        return;
    const QString id = QStringLiteral("braxo_") + key;
    m_presetOf.erase(id);
    m_spanOf[id] = span;
    const QString label = field->label.in(RootScope::translationsOf(this));
    DynamicFilter filter{.id = id, .label = label, .value = shown, .isPinned = isPinned(id), .isActive = true,
                         .conditions = dateSpanConditions(key, span)};
    filter.action.label = label;
    m_manager->upsertFilter(std::move(filter));
}

void ResourceFilterBar::applyDateRange(const QString& key, DatePresetPeriod period)
{
    const DateSpan span = datePresetSpan(period, scopeWallClock(this));
    applyDateSpan(key, span, presetLabel(resourceTexts(this), period));
    m_presetOf[QStringLiteral("braxo_") + key] = period;
}

std::optional<QStringList> ResourceFilterBar::pinnedDays(const QString& id) const
{
    if (const auto preset = m_presetOf.find(id); preset != m_presetOf.end())
        for (const auto& [period, name] : kPresetNames)
            if (period == preset->second)
                return QStringList{QString::fromLatin1(name)};
    if (const auto span = m_spanOf.find(id); span != m_spanOf.end())
        return QStringList{localIsoText(span->second.start), localIsoText(span->second.end)};
    return std::nullopt;
}

bool ResourceFilterBar::reapplyPinnedDays(const PinnedFilterRecord& record)
{
    const QString key = record.id.mid(6);
    const FilterFieldConfig* field = fieldOf(key);
    if (!record.id.startsWith(QLatin1String("braxo_")) || !field || !isDateField(*field))
        return false;
    if (const std::optional<DatePresetPeriod> preset = presetNamed(record.values)) {
        applyDateRange(key, *preset);  // the period around today, not the one pinned
        return true;
    }
    if (const std::optional<DateSpan> span = spanOf(record.values)) {
        applyDateSpan(key, *span, record.value.value_or(QString()));
        return true;
    }
    return false;
}

DynamicFilter ResourceFilterBar::shownNow(DynamicFilter filter) const
{
    const FilterFieldConfig* field = filter.isField() ? fieldOf(filter.fieldKey()) : nullptr;
    // A preset applied, or pinned by its name, is named in the current language.
    std::optional<DatePresetPeriod> preset;
    if (const auto applied = m_presetOf.find(filter.id); applied != m_presetOf.end() && filter.isActive)
        preset = applied->second;
    else if (field && isDateField(*field) && !filter.isActive)
        preset = presetNamed(filter.values);
    if (preset)
        filter.value = presetLabel(resourceTexts(this), *preset);
    // A field's or custom filter's chip names it as the list labels it now (the language may have changed).
    if (filter.isField()) {
        const QString key = filter.fieldKey();
        const auto custom = std::find_if(m_host.customFilters.begin(), m_host.customFilters.end(),
                                         [&](const ResourceCustomFilterDefinition& d) { return d.key == key; });
        const i18n::Translations& texts = RootScope::translationsOf(this);
        if (field && !field->label.isEmpty())
            filter.label = field->label.in(texts);
        else if (custom != m_host.customFilters.end() && !custom->label.isEmpty())
            filter.label = custom->label.in(texts);
    }
    return filter;
}

void ResourceFilterBar::applyCustomFilter(const ResourceCustomFilterDefinition& definition,
                                          const ResourceCustomFilterResult& result)
{
    const QString id = QStringLiteral("braxo_") + definition.key;
    const QString label = definition.label.in(RootScope::translationsOf(this));
    DynamicFilter filter{.id = id, .label = label, .icon = definition.icon, .value = result.label,
                         .values = QStringList{result.value}, .isPinned = isPinned(id), .isActive = true};
    filter.action = {.label = label, .icon = definition.icon};
    const QString key = definition.key;
    filter.action.onTap = [this, key] {
        const auto it = std::find_if(m_host.customFilters.begin(), m_host.customFilters.end(),
                                     [&](const ResourceCustomFilterDefinition& d) { return d.key == key; });
        if (it != m_host.customFilters.end())
            openCustomPicker(*it);
    };
    m_manager->upsertFilter(std::move(filter));
}

QCoro::Task<> ResourceFilterBar::openCustomPicker(ResourceCustomFilterDefinition definition)
{
    if (!definition.picker)
        co_return;
    QPointer<ResourceFilterBar> guard(this);
    auto picked = definition.picker(this);
    const std::optional<ResourceCustomFilterResult> result = co_await picked;
    if (!guard || !result)
        co_return;
    applyCustomFilter(definition, *result);
}

QCoro::Task<> ResourceFilterBar::showTextInput(FilterFieldConfig field)
{
    const auto& t = resourceTexts(this);
    QPointer<ResourceFilterBar> guard(this);
    const QString label = field.label.in(RootScope::translationsOf(this));
    const QString title = t.filterBy(label);
    const QString hint = t.enterValue(label.toLower());
    auto asked = askResourceText(this, title, hint);
    const std::optional<QString> text = co_await asked;
    if (!guard || !text || text->trimmed().isEmpty())
        co_return;
    applyFilter(field.key, text->trimmed());
}

QCoro::Task<> ResourceFilterBar::showBooleanDialog(FilterFieldConfig field)
{
    const auto& t = resourceTexts(this);
    QPointer<ResourceFilterBar> guard(this);
    const QString title = t.selectValue(field.label.in(RootScope::translationsOf(this)));
    const QStringList choices{t.trueText(), t.falseText()};
    auto asked = askResourceChoice(this, title, choices, std::nullopt);
    const std::optional<int> chosen = co_await asked;
    if (!guard || !chosen)
        co_return;
    applyFilter(field.key, *chosen == 0 ? QStringLiteral("true") : QStringLiteral("false"));
}

QCoro::Task<> ResourceFilterBar::showSelectEditDialog(FilterFieldConfig field, std::optional<QString> current)
{
    const auto& t = resourceTexts(this);
    QPointer<ResourceFilterBar> guard(this);
    QStringList labels;
    std::optional<int> chosenNow;
    const std::vector<FilterFieldOption> options = field.options.value_or(std::vector<FilterFieldOption>{});
    for (std::size_t i = 0; i < options.size(); ++i) {
        labels.push_back(options[i].label.in(RootScope::translationsOf(this)));
        if (current == options[i].value)
            chosenNow = int(i);
    }
    const QString title = t.editValue(field.label.in(RootScope::translationsOf(this)));
    const QString cancel = t.cancel();
    auto asked = askResourceChoice(this, title, labels, chosenNow, cancel);
    const std::optional<int> chosen = co_await asked;
    if (!guard || !chosen)
        co_return;
    applyFilter(field.key, options[std::size_t(*chosen)].value);
}

QCoro::Task<> ResourceFilterBar::showCustomDatePicker(FilterFieldConfig field)
{
    QPointer<ResourceFilterBar> guard(this);
    DateRangePickerContent::Options options;
    options.now = [guard] { return guard ? scopeWallClock(guard) : QDateTime::currentDateTime(); };
    // A date filter in force opens on its days.
    const QString id = QStringLiteral("braxo_") + field.key;
    if (const auto span = m_spanOf.find(id); span != m_spanOf.end() && m_manager->find(id)) {
        options.initialStartDate = span->second.start;
        options.initialEndDate = span->second.end.addSecs(-60);
    }
    auto picked = showDateRangePickerSheet(this, std::move(options));
    const std::optional<AppliedDateRange> applied = co_await picked;
    if (!guard || !applied || !applied->range)
        co_return;
    const QDate first = applied->range->start.date();
    const QDate last = applied->range->end.isValid() ? applied->range->end.date() : first;
    const QString shown = first == last ? first.toString(Qt::ISODate)
                                        : first.toString(Qt::ISODate) + QStringLiteral(" – ") + last.toString(Qt::ISODate);
    applyDateSpan(field.key, dayRangeSpan(first, std::max(first, last)), shown);
}

QCoro::Task<> ResourceFilterBar::showAdvancedFilter()
{
    QPointer<ResourceFilterBar> guard(this);
    FilterBuilderConfig config{.fields = m_host.fields, .maxDepth = 2};
    auto built = FilterBuilderDialog::show<FilterBuilderResult>(this, std::move(config),
                                                                [](const FilterBuilderResult& r) { return r; });
    const std::optional<FilterBuilderResult> result = co_await built;
    if (!guard || !result)
        co_return;
    const QString id = QStringLiteral("advanced_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    m_built[id] = *result;
    m_groupOf[id] = result->query.filtering;
    DynamicFilter filter{.id = id, .label = result->name, .icon = QStringLiteral("tune"), .isActive = true};
    filter.action = {.label = result->name, .icon = QStringLiteral("tune"), .onTap = [this, id] { editAdvancedFilter(id); }};
    m_manager->addFilter(std::move(filter));
    sendQuery();

    // Read again on a language switch while it is asked.
    using Texts = i18n::TranslationsProductLandingPageResourceListAr;
    auto asked = askResourceConfirm(this, resourceText(&Texts::saveFilter), resourceText(&Texts::saveFilterQuestion),
                                    resourceText(&Texts::no), resourceText(&Texts::yes), false);
    const std::optional<bool> save = co_await asked;
    if (!guard || !save || !*save)
        co_return;
    std::vector<SavedFilter> next = m_saved;
    next.push_back(SavedFilter::fromApiQuery(result->name.toStdString(), result->query));
    setSavedFilters(next);
    if (m_host.onSavedFiltersChanged)
        m_host.onSavedFiltersChanged(std::move(next));
}

QCoro::Task<> ResourceFilterBar::editAdvancedFilter(QString id)
{
    const DynamicFilter* current = m_manager->find(id);
    if (!current)
        co_return;
    const bool pinned = current->isPinned;
    const bool active = current->isActive;
    QPointer<ResourceFilterBar> guard(this);
    FilterBuilderConfig config{.fields = m_host.fields, .maxDepth = 2};
    const auto before = m_built.find(id);
    std::optional<FilterBuilderResult> editing;
    if (before != m_built.end())
        editing = before->second;
    auto built = FilterBuilderDialog::show<FilterBuilderResult>(
        this, std::move(config), [](const FilterBuilderResult& r) { return r; }, std::move(editing));
    const std::optional<FilterBuilderResult> result = co_await built;
    if (!guard || !result)
        co_return;
    m_built[id] = *result;
    m_groupOf[id] = result->query.filtering;
    DynamicFilter filter{.id = id, .label = result->name, .icon = QStringLiteral("tune"), .isPinned = pinned,
                         .isActive = active};
    filter.action = {.label = result->name, .icon = QStringLiteral("tune"), .onTap = [this, id] { editAdvancedFilter(id); }};
    m_manager->updateFilter(id, std::move(filter));
    sendQuery();
}

QCoro::Task<> ResourceFilterBar::showValueSelector(DynamicFilter filter, DynamicFilterAction entry)
{
    QPointer<ResourceFilterBar> guard(this);
    const QStringList values = entry.values.value_or(QStringList());
    const std::optional<int> current =
        filter.value && values.contains(*filter.value) ? std::optional<int>(values.indexOf(*filter.value)) : std::nullopt;
    auto asked = askResourceChoice(this, filter.label, values, current);
    const std::optional<int> chosen = co_await asked;
    if (!guard || !chosen || !entry.onValueSelected)
        co_return;
    entry.onValueSelected(values[*chosen]);
}

void ResourceFilterBar::editFilter(const QString& id)
{
    if (id.startsWith(QLatin1String("advanced_"))) {
        editAdvancedFilter(id);
        return;
    }
    if (!id.startsWith(QLatin1String("braxo_")))
        return;
    const FilterFieldConfig* field = fieldOf(id.mid(6));
    if (!field)
        return;
    const DynamicFilter* current = m_manager->find(id);
    if (field->type == FilterFieldType::boolean)
        showBooleanDialog(*field);
    else if (field->type == FilterFieldType::select) {
        if (field->hasOptions())
            showSelectEditDialog(*field, current ? current->value : std::nullopt);
    } else if (isDateField(*field))
        showCustomDatePicker(*field);
    else
        showTextInput(*field);
}

}  // namespace selvo::ui
