#pragma once

// The canvas card of an AI placeholder: its prompt as title and, by status,
// the running bar with Stop, or the last error, the hint for an empty
// prompt, Cancel and Start generation (Restart after a failure).

#include "selvo_deroruda/src/storefront/template_editor/canvas_children.h"

#include <QWidget>

#include <functional>

namespace selvo::ui {

enum class AiPlaceholderStatus { draft, pending, failed };

// "pending" and "failed" as written; any other non-empty status is a draft;
// without one, pending while a start time is present.
[[nodiscard]] AiPlaceholderStatus resolvedAiPlaceholderStatus(const JsonMap& props);

class AiPlaceholderCard final : public QWidget {
    Q_OBJECT
public:
    AiPlaceholderCard(CanvasContext context, const template_doc::TemplateComponent& node, bool isSelected,
                      std::function<void()> onDelete, std::function<void()> onTap, bool compact = false,
                      QWidget* parent = nullptr);
    [[nodiscard]] AiPlaceholderStatus status() const { return m_status; }

private:
    AiPlaceholderStatus m_status;
};

}  // namespace selvo::ui
