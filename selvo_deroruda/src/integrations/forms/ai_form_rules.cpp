#include "selvo_deroruda/src/integrations/forms/ai_form_rules.h"

#include <algorithm>

namespace selvo::ui::integrations {

namespace {

ModelMenuItem rowItem(const ModelCatalogRow& row, const QString& currentId)
{
    const QString id = QString::fromStdString(row.id);
    return ModelMenuItem{.id = id,
                         .name = QString::fromStdString(row.name),
                         .description = QString::fromStdString(row.description.value_or(std::string())),
                         .checked = id == currentId};
}

}  // namespace

ModelMenuPlan catalogueMenuPlan(const ModelsCatalogConfig& catalog, const QString& currentId, CatalogRowTest test)
{
    ModelMenuPlan plan;
    const ModelCatalogRow* first = nullptr;
    for (const ModelCatalogRow& row : catalog.data)
        if (test(row)) {
            first = &row;
            break;
        }
    if (!first)
        return plan;
    plan.kind = ModelMenuPlan::Kind::catalogue;
    const std::optional<ModelCatalogRow> matched = catalog.modelById(currentId.toStdString());
    plan.shown = rowItem(matched && test(*matched) ? *matched : *first, currentId);
    const auto groups = catalog.modelsByProviderSlug();
    for (const ProviderRegistryRow& provider : catalog.providers) {
        const List<ModelCatalogRow>* rows = groups.find(provider.slug);
        if (!rows)
            continue;
        ModelMenuGroup group;
        group.title = QString::fromStdString(provider.displayName.value_or(provider.name.value_or(provider.slug)));
        for (const ModelCatalogRow& row : *rows)
            if (test(row))
                group.items.push_back(rowItem(row, currentId));
        if (!group.items.empty())
            plan.groups.push_back(std::move(group));
    }
    return plan;
}

ModelMenuPlan flatMenuPlan(const std::vector<AIModel>& models, const QString& currentId)
{
    ModelMenuPlan plan;
    if (models.empty())
        return plan;
    plan.kind = ModelMenuPlan::Kind::flat;
    ModelMenuGroup group;
    const auto exact = std::find_if(models.begin(), models.end(),
                                    [&](const AIModel& model) { return QString::fromStdString(model.id) == currentId; });
    const AIModel* shown = exact != models.end() ? &*exact : &models.front();
    for (const AIModel& model : models) {
        const QString id = QString::fromStdString(model.id);
        group.items.push_back(ModelMenuItem{.id = id,
                                            .name = QString::fromStdString(model.name),
                                            .description = QString::fromStdString(model.description),
                                            .checked = id == currentId,
                                            .isNew = model.isNew.value_or(false)});
    }
    plan.shown = ModelMenuItem{.id = QString::fromStdString(shown->id),
                               .name = QString::fromStdString(shown->name),
                               .description = QString::fromStdString(shown->description),
                               .checked = QString::fromStdString(shown->id) == currentId};
    plan.groups.push_back(std::move(group));
    return plan;
}

AiFormValues aiFormValues(const std::optional<AiIntegration>& record)
{
    AiFormValues values;
    if (!record)
        return values;
    values.active = record->active;
    values.apiKey = QString::fromStdString(record->apiKey.value_or(std::string()));
    values.textModel = QString::fromStdString(record->textModel);
    values.planningModel = QString::fromStdString(record->planningModel);
    values.imageModel = QString::fromStdString(record->imageModel);
    return values;
}

std::optional<AiIntegration> aiRecord(const AiFormValues& values)
{
    const QString key = values.apiKey.trimmed();
    if (values.active && key.isEmpty())
        return std::nullopt;
    AiIntegration record;
    record.active = values.active;
    // Off, a key of blanks is kept as an empty text; an empty field is no key.
    record.apiKey = values.apiKey.isEmpty() ? std::nullopt : std::optional<std::string>(key.toStdString());
    record.planningModel = values.planningModel.toStdString();
    record.textModel = values.textModel.toStdString();
    record.imageModel = values.imageModel.toStdString();
    return record;
}

}  // namespace selvo::ui::integrations
