#pragma once

#include "selvo_deroruda/src/schema_props/property_values.h"

#include "selvo/core/json.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace selvo::ui {

// The input of one property: its control follows the schema's "tool" and
// "type"; every edit reports the new value at once (none removes the property).
class PropertyField final : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(std::optional<Json>)>;
    // Opens the AI content dialog for a code prop; `onResult` takes the generated text.
    using RequestAiCode = std::function<void(QWidget* context, const QString& label, const QString& currentCode,
                                             GenerateSimpleCodeLanguage language,
                                             std::function<void(const QString&)> onResult)>;
    PropertyField(QString key, Json schema, std::optional<Json> value, OnChanged onChanged, QWidget* parent = nullptr);
    // Code props get a "Generate with AI" action (inert without `onRequestAiCode`).
    PropertyField(QString key, Json schema, std::optional<Json> value, OnChanged onChanged,
                  RequestAiCode onRequestAiCode, QWidget* parent = nullptr);

    [[nodiscard]] const QString& key() const { return m_key; }
    [[nodiscard]] QString label() const;

private:
    void build();
    QWidget* shell(QWidget* body, QWidget* trailing = nullptr);
    QWidget* buildObject();
    QWidget* buildArray();

    QString m_key;
    Json m_schema;
    std::optional<Json> m_value;
    OnChanged m_onChanged;
    RequestAiCode m_onRequestAiCode;
};

}  // namespace selvo::ui
