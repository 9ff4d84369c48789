#include "selvo_deroruda/src/storefront/template_editor/code_model_picker.h"

#include "selvo_deroruda/src/ai/ai_kit/model_selectors.h"

#include <QPointer>
#include <QVBoxLayout>

#include <set>

namespace selvo::ui {

namespace {

std::set<std::string>& defaultedKeys()
{
    static std::set<std::string> keys;
    return keys;
}

bool blank(const std::optional<std::string>& text)
{
    return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

void CustomComponentCodeModelPicker::forgetDefaults() { defaultedKeys().clear(); }

CustomComponentCodeModelPicker::CustomComponentCodeModelPicker(std::vector<AIModel> models,
                                                               std::optional<std::string> selectedId,
                                                               std::function<void(const std::string&)> onChanged,
                                                               std::optional<std::string> defaultKey, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("codeModelPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (models.empty()) {
        setFixedSize(0, 0);
        return;
    }
    const std::string first = models.front().id;
    column->addWidget(new ModelSelector({.models = std::move(models),
                                         .selectedId = selectedId ? std::optional(QString::fromStdString(*selectedId))
                                                                  : std::nullopt,
                                         .onChanged =
                                             [this](const QString& id) {
                                                 m_chosen = true;
                                                 if (m_onChanged)
                                                     m_onChanged(id.toStdString());
                                             }},
                                        this));
    if (!blank(selectedId))
        return;
    if (defaultKey && defaultedKeys().contains(*defaultKey))
        return;  // this placeholder was defaulted before: no second write
    // After the current frame, while still shown and nothing was chosen meanwhile.
    QMetaObject::invokeMethod(this, [this, first, defaultKey] {
        if (m_chosen || !m_onChanged || (defaultKey && !defaultedKeys().insert(*defaultKey).second))
            return;
        m_onChanged(first);
    }, Qt::QueuedConnection);
}

}  // namespace selvo::ui
