#pragma once

// The panes of the editor's three tabs as the frame shows them: the
// components catalogue, the properties of the selection and the theme form.
// Each finds the controller through the TemplateEditorScope above `parent`.

class QWidget;

namespace selvo::ui {

// `tab`: an EditorTabController index.
[[nodiscard]] QWidget* makeEditorPane(int tab, QWidget* parent);

}  // namespace selvo::ui
