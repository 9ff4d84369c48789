#pragma once

#include <QCoroTask>
#include <QStringList>

class QWidget;

namespace selvo {
struct ImagePromptTemplate;
}

namespace selvo::ui {

class ImageStudioState;

// The template picker panel: tag chips, the template grid paging as it
// scrolls; a picked template is applied and, when it has props, its props
// dialog opens. The tag and the grid's scroll position stay for the next opening.
QCoro::Task<> showPromptTemplatePicker(ImageStudioState* state, QWidget* context);

// The chosen template's props form; each change goes to the state at once.
QCoro::Task<> showTemplatePropsDialog(ImageStudioState* state, QWidget* context, ImagePromptTemplate chosen);

// The template's tags: trimmed, blanks dropped, each once in first-seen order.
[[nodiscard]] QStringList extractTemplateTags(const ImagePromptTemplate& chosen);

}  // namespace selvo::ui
