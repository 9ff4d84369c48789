#pragma once

// The text-model picker of custom component code generation: the kit's model
// button over the codegen models, nothing without any. A blank selection is
// defaulted to the first model once per key (a placeholder's instance id),
// so a card rebuilt after that write never writes again.

#include "selvo/ai/ai_model.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace selvo::ui {

class CustomComponentCodeModelPicker final : public QWidget {
    Q_OBJECT
public:
    // `models`: the codegen models (textModelsForCustomComponentCodegen of the view).
    CustomComponentCodeModelPicker(std::vector<AIModel> models, std::optional<std::string> selectedId,
                                   std::function<void(const std::string& modelId)> onChanged,
                                   std::optional<std::string> defaultKey = std::nullopt, QWidget* parent = nullptr);

    // Forgets which keys were defaulted (tests).
    static void forgetDefaults();

private:
    std::function<void(const std::string&)> m_onChanged;
    bool m_chosen = false;
};

}  // namespace selvo::ui
