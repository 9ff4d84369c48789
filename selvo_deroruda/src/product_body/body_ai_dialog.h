#pragma once

// The AI content dialog for Markdown: a prompt (with suggested ones), the
// generation through the server's simple-code action, a preview of the
// result as plain text, and "Apply".

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace selvo::ui {

// Edit mode when `existing` holds text, else create mode.
void showBodyAiDialog(QWidget* context, std::optional<QString> existing, std::function<void(const QString&)> apply);

}  // namespace selvo::ui
