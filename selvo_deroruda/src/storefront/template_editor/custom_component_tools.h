#pragma once

// The tools of an inline custom component in the property panel: the header
// of four actions (AI Edit, Advanced, Code Editor, Save), the raw props
// schema dialog and the code editor panel.

#include "selvo/core/json.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace selvo::ui {

// The inspector's small toolbar button: an icon (14) beside a label (11,
// medium, cut with an ellipsis). Without an action it is drawn at 38 % and
// does nothing.
class ToolbarAction final : public QPushButton {
    Q_OBJECT
public:
    ToolbarAction(const char* icon, const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString m_icon;
};

// A dialog's button (its `variant` the kit's) whose text follows the language while it stands.
[[nodiscard]] QPushButton* dialogButton(const QString& objectName, const char* variant, Wording text, const QWidget* textsFrom);

// The rounded box holding the four actions of a custom component, in equal
// widths; `glowing` frames the first one.
[[nodiscard]] QWidget* toolbarRow(const QList<QWidget*>& actions, QWidget* parent, bool boxed = true);

struct CustomComponentActions final {
    std::function<void()> onAiEdit;  // none: disabled
    std::function<void()> onEditPropsSchema;
    std::function<void()> onEditCode;
    std::function<void()> onSaveToLibrary;
};
[[nodiscard]] QWidget* makeCustomComponentHeader(CustomComponentActions actions, QWidget* parent);

// "Edit propsSchema (advanced)": the schema as indented JSON in a text box;
// Apply closes with a JSON object, keeps the dialog open with the error for
// anything else; Cancel, Escape and a tap outside give nothing.
QCoro::Task<std::optional<Json>> showPropsSchemaEditorDialog(QWidget* context, Json schema);
// The decision of Apply: the object, or the error text to show.
[[nodiscard]] std::variant<Json, QString> readPropsSchemaText(const QString& text, const QString& notObject,
                                                              const std::function<QString(const QString&)>& invalid);

// The code editor panel of a component's code: the text when applied, nothing
// when cancelled or closed. The editor is disposed on every exit.
QCoro::Task<std::optional<QString>> showComponentCodeEditorDialog(QWidget* context, QString code, bool compact,
                                                                 Json propsSchema, std::optional<Json> slotsSchema);

// The code editor behind the panel: the embedded TypeScript editor where the
// program has web views (it gets the props declarations), else a plain
// fixed-width, left-to-right text box with the declarations as its hint.
class ComponentCodeEditor {
public:
    virtual ~ComponentCodeEditor() = default;
    [[nodiscard]] virtual QWidget* view() = 0;
    [[nodiscard]] virtual QString text() const = 0;
    // The text as the editor holds it now, waited for where the editor lives
    // in a page of its own (its last reported change may lag behind).
    virtual QCoro::Task<QString> currentText()
    {
        const QString now = text();
        co_return now;
    }
    virtual void setCustomPropsTypeScript(const QString& declarations) = 0;
    virtual QCoro::Task<> dispose() = 0;
};
using ComponentCodeEditorFactory = std::function<std::unique_ptr<ComponentCodeEditor>(QString code, bool dark)>;
// Tests count disposals through their own editor; empty puts the plain one back.
void setComponentCodeEditorFactoryForTests(ComponentCodeEditorFactory factory);

}  // namespace selvo::ui
