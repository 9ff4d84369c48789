#include "selvo_deroruda/src/settings/store_settings/custom_label_rules.h"

#include "selvo/core/errors.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <algorithm>

namespace selvo::ui::store_settings {

namespace {

std::optional<StoreUpdate> withLabels(const Store& store, const LabelList& labels)
{
    OrderedJson list = OrderedJson::array();
    for (const CustomOrderTag& label : labels)
        list.push_back(label.toJson().value());
    return metadataUpdate(store, "customOrderTags", Json(std::move(list)));
}

void requireLabel(const LabelList& labels, const std::string& name)
{
    if (std::none_of(labels.begin(), labels.end(), [&name](const CustomOrderTag& label) { return label.name == name; }))
        throw EntryGone();
}

}  // namespace

std::optional<LabelList> labelsOf(const Store& store)
{
    try {
        const List<CustomOrderTag> labels = customOrderTags(store.metadata);
        return LabelList(labels.begin(), labels.end());
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

QString colorText(ArgbColor color)
{
    return QString::number(quint64(quint32(color)), 16);
}

std::optional<ArgbColor> colorFromText(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{1,8}$"));
    if (!hex.match(text).hasMatch())
        return std::nullopt;
    return ArgbColor(text.toULongLong(nullptr, 16));
}

std::optional<StoreUpdate> addLabelWrite(const Store& store, const std::string& name, ArgbColor color)
{
    auto labels = labelsOf(store);
    if (!labels)
        return std::nullopt;
    labels->push_back({.name = name, .color = color});
    return withLabels(store, *labels);
}

std::optional<StoreUpdate> editLabelWrite(const Store& store, CustomOrderTag& opened, const std::string& name,
                                          ArgbColor color)
{
    auto labels = labelsOf(store);
    if (!labels)
        return std::nullopt;
    requireLabel(*labels, opened.name);
    // The dialog edits the name and the colour; each label's other fields as the store has them.
    // The first label of the name is the one it opened on, to tell a teammate's change by.
    CustomOrderTag edited = opened;
    edited.name = name;
    edited.color = color;
    const CustomOrderTag shown = opened;
    bool first = true;
    for (CustomOrderTag& label : *labels)
        if (label.name == shown.name) {
            label = first ? entryChangesOver(opened, edited, std::move(label), labelFieldNames)
                          : selvo::model::changesOver(shown, edited, std::move(label));
            first = false;
        }
    return withLabels(store, *labels);
}

std::vector<NamedValue> labelFieldNames(const CustomOrderTag& stored, const i18n::Translations& t)
{
    const auto& l = t.settingsView().customLabels();
    return {{"name", l.label(), QString::fromStdString(stored.name)},
            {"color", l.color(), colorText(stored.color)}};
}

std::optional<StoreUpdate> deleteLabelWrite(const Store& store, const std::string& name)
{
    auto labels = labelsOf(store);
    if (!labels)
        return std::nullopt;
    requireLabel(*labels, name);
    std::erase_if(*labels, [&name](const CustomOrderTag& label) { return label.name == name; });
    return withLabels(store, *labels);
}

}  // namespace selvo::ui::store_settings
