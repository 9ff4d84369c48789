#include "selvo_deroruda/src/storefront/schema_props/schema_props_form.h"

#include "selvo_deroruda/src/storefront/schema_props/property_field.h"

#include <nlohmann/json.hpp>

#include <QVBoxLayout>

namespace selvo::ui {

namespace {

bool isCompound(const OrderedJson& entry)
{
    const auto type = entry.find("type");
    if (type == entry.end() || !type->is_string())
        return false;
    const std::string text = type->get<std::string>();
    return text == "object" || text == "array";
}

}  // namespace

QStringList SchemaPropsForm::shownOrder(const Json& schema)
{
    QStringList simple;
    QStringList compound;
    if (schema.isObject())
        for (const auto& [key, entry] : schema.value().items()) {
            if (!entry.is_object())
                continue;
            (isCompound(entry) ? compound : simple) << QString::fromStdString(key);
        }
    return simple + compound;
}

SchemaPropsForm::SchemaPropsForm(Json schema, Json values, OnChanged onChanged, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("schemaPropsForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const QString& key : shownOrder(schema)) {
        const std::string member = key.toStdString();
        const Json current = values.isObject() && values.contains(member) ? values[member] : Json();
        column->addWidget(new PropertyField(key, schema[member],
                                            current.isNull() ? std::nullopt : std::optional<Json>(current),
                                            [key, onChanged](std::optional<Json> value) {
                                                if (onChanged)
                                                    onChanged(key, value.value_or(Json()));
                                            }, this));
    }
}

}  // namespace selvo::ui
