#pragma once

#include "selvo_deroruda/src/storefront/schema_props/property_values.h"

#include "selvo/core/json.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace selvo::ui {

// What the AI dialog that rewrites an inline custom component starts from.
struct AiCustomComponentEdit final {
    QString currentCode;
    Json currentPropsSchema = Json::object();
    Json currentProps = Json::object();
    std::optional<Json> currentSlotsSchema;
    std::optional<Json> currentSlots;
    std::optional<Json> currentSlotsLayout;
};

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
    // Opens the AI dialog of the selected custom component; done when it closes.
    using AiEditCustomComponent = std::function<QCoro::Task<>(QWidget* context, AiCustomComponentEdit edit)>;
    using UpdateProperty = std::function<void(const std::string& key, std::optional<Json> value)>;

    // The optional inputs; a field needs none of them.
    struct Extras {
        RequestAiCode onRequestAiCode;                   // code props: "Generate with AI" (inert without)
        AiEditCustomComponent onAiEditCustomComponent;   // with the next two: a component's own code
        std::optional<Json> allProps;
        UpdateProperty onUpdateProperty;
        bool compact = false;                            // a screen narrower than 600
        int depth = 0;                                   // nesting of object groups and lists
    };

    PropertyField(QString key, Json schema, std::optional<Json> value, OnChanged onChanged, QWidget* parent = nullptr);
    PropertyField(QString key, Json schema, std::optional<Json> value, OnChanged onChanged,
                  RequestAiCode onRequestAiCode, QWidget* parent = nullptr);
    PropertyField(QString key, Json schema, std::optional<Json> value, OnChanged onChanged, Extras extras,
                  QWidget* parent = nullptr);

    [[nodiscard]] const QString& key() const { return m_key; }
    [[nodiscard]] QString label() const;

private:
    void build();
    QWidget* shell(QWidget* body, QWidget* trailing = nullptr);
    QWidget* buildObject();
    QWidget* buildArray();
    QWidget* buildCode(bool componentCode, GenerateSimpleCodeLanguage language);
    QWidget* buildSlider(const PropSliderSetup& setup);

    QString m_key;
    Json m_schema;
    std::optional<Json> m_value;
    OnChanged m_onChanged;
    Extras m_extras;
};

// Nested groups and lists stop here: a foreign schema may nest without end.
inline constexpr int kMaxPropertyNesting = 32;

}  // namespace selvo::ui
