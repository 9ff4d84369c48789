#include "selvo_deroruda/src/integrations/dialogs/pixel_form_state.h"

#include "selvo_deroruda/src/integrations/pixel_status_rules.h"

#include <QString>

namespace selvo::ui::integrations {

namespace {

template <typename Pixel>
PixelFormEntry entryOf(const Pixel& pixel, std::optional<std::string> Pixel::*key)
{
    return {.name = pixel.name, .id = pixel.id, .key = pixel.*key};
}

template <typename Pixel>
List<Pixel> pixelsOf(const std::vector<PixelFormEntry>& entries, std::optional<std::string> Pixel::*key)
{
    std::vector<Pixel> out;
    for (const PixelFormEntry& entry : entries) {
        if (entry.id.empty())
            continue;
        Pixel pixel;
        pixel.name = entry.name;
        pixel.id = entry.id;
        pixel.*key = entry.key;
        out.push_back(std::move(pixel));
    }
    return out;
}

template <typename Record>
std::vector<PixelStatusRule> preserved(const std::optional<Store>& current, const std::string& storeId,
                                       std::optional<Record> StoreIntegrations::*member,
                                       const std::optional<Record>& opened)
{
    const List<PixelStatusRule>* source = nullptr;
    if (current && current->id == storeId && current->integrations.*member)
        source = &(current->integrations.*member)->statusRules;
    else if (opened)
        source = &opened->statusRules;
    if (!source)
        return {};
    return std::vector<PixelStatusRule>(source->begin(), source->end());
}

}  // namespace

PixelFormValues pixelFormValues(const std::optional<MetaPixelIntegration>& integration)
{
    const MetaPixelIntegration record = integration.value_or(MetaPixelIntegration{});
    PixelFormValues values{.active = record.active,
                           .objective = int(record.objective),
                           .draftObjective = int(record.draftObjective),
                           .mode = record.mode};
    for (const MetaPixel& pixel : record.pixels)
        values.pixels.push_back(entryOf(pixel, &MetaPixel::key));
    return values;
}

PixelFormValues pixelFormValues(const std::optional<TiktokPixelIntegration>& integration)
{
    const TiktokPixelIntegration record = integration.value_or(TiktokPixelIntegration{});
    PixelFormValues values{.active = record.active,
                           .objective = int(record.objective),
                           .draftObjective = int(record.draftObjective),
                           .mode = record.mode};
    for (const TiktokPixel& pixel : record.pixels)
        values.pixels.push_back(entryOf(pixel, &TiktokPixel::accessToken));
    return values;
}

std::string pixelDeleteLabel(const PixelFormEntry& pixel)
{
    return QString::fromStdString(pixel.name).trimmed().isEmpty() ? pixel.id : pixel.name;
}

std::vector<PixelStatusRule> preservedMetaStatusRules(const std::optional<Store>& current, const std::string& storeId,
                                                      const std::optional<MetaPixelIntegration>& opened)
{
    return preserved(current, storeId, &StoreIntegrations::metaPixel, opened);
}

std::vector<PixelStatusRule> preservedTiktokStatusRules(const std::optional<Store>& current, const std::string& storeId,
                                                        const std::optional<TiktokPixelIntegration>& opened)
{
    return preserved(current, storeId, &StoreIntegrations::tiktokPixel, opened);
}

MetaPixelIntegration metaPixelRecord(const std::optional<MetaPixelIntegration>& opened, const PixelFormValues& values,
                                     const std::optional<FacebookMarketingOAuth>& grant,
                                     const std::vector<PixelStatusRule>& rules)
{
    MetaPixelIntegration record;
    if (opened) {
        record.id = opened->id;
        record.metadata = opened->metadata;
    }
    record.pixels = pixelsOf<MetaPixel>(values.pixels, &MetaPixel::key);
    record.objective = MetaPixelEvent(values.objective);
    record.draftObjective = MetaPixelEvent(values.draftObjective);
    record.active = values.active;
    record.oauth2 = grant ? grant : (opened ? opened->oauth2 : std::nullopt);
    record.mode = values.mode;
    record.statusRules = rulesForSave(rules, PixelStatusRulesPlatform::meta);
    return record;
}

TiktokPixelIntegration tiktokPixelRecord(const std::optional<TiktokPixelIntegration>& opened,
                                         const PixelFormValues& values, const std::vector<PixelStatusRule>& rules)
{
    TiktokPixelIntegration record;
    if (opened) {
        record.id = opened->id;
        record.metadata = opened->metadata;
    }
    record.pixels = pixelsOf<TiktokPixel>(values.pixels, &TiktokPixel::accessToken);
    record.objective = TiktokPixelEvent(values.objective);
    record.draftObjective = TiktokPixelEvent(values.draftObjective);
    record.active = values.active;
    record.mode = values.mode;
    record.statusRules = rulesForSave(rules, PixelStatusRulesPlatform::tiktok);
    return record;
}

}  // namespace selvo::ui::integrations
