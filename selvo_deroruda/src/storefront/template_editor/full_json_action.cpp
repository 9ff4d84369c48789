#include "selvo_deroruda/src/storefront/template_editor/full_json_action.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/storefront/code_editor/template_json/full_json_apply.h"
#include "selvo_deroruda/src/storefront/code_editor/template_json/template_json_editor_panel.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_frame.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>

namespace selvo::ui {

namespace {

QCoro::Task<bool> notApplied() { co_return false; }

// Keeps the button's icon and tooltip in step with theme and language.
class FullJsonButton final : public QPushButton {
public:
    explicit FullJsonButton(QWidget* parent) : QPushButton(parent)
    {
        setObjectName(QStringLiteral("templateEditorJson"));
        setProperty("variant", QStringLiteral("outlined"));
        refresh();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QPushButton::changeEvent(event);
        if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
            refresh();
    }

private:
    void refresh()
    {
        setToolTip(RootScope::translationsOf(this).templateEditor().editSchemaDataJson());
        setIcon(glyphIcon(icons::rounded("data_object"), RootScope::themeOf(this).colors.primary, 20));
    }
};

}  // namespace

void attachFullJsonAction(TemplateEditorView* view, TemplateEditorFrame* frame)
{
    auto* button = new FullJsonButton(frame);
    frame->insertAction(TemplateEditorFrame::ActionPlace::beforeReset, button);
    QObject::connect(button, &QPushButton::clicked, view, [view] {
        auto task = openSchemaDataEditor(view);
        Q_UNUSED(task);
    });
}

QCoro::Task<> openSchemaDataEditor(TemplateEditorView* view)
{
    template_doc::TemplateEditorController* controller = view->controller();
    if (!controller)
        co_return;
    QPointer<TemplateEditorView> guard(view);
    template_json::FullJsonEditorRequest request{
        .dark = RootScope::themeOf(view).isDark(),
        .schemaText = template_json::schemaEditorText(*controller),
        .documentText = template_json::documentEditorText(*controller),
        .schemaReadonly = controller->schemaReadonly(),
        .apply = [guard](QWidget* panel, QString schemaText, QString documentText) {
            return guard ? applyFullTemplateFromMonaco(guard, panel, std::move(schemaText), std::move(documentText))
                         : notApplied();
        },
    };
    auto shown = template_json::showTemplateFullJsonEditor(view, std::move(request));
    co_await std::move(shown);
}

QCoro::Task<bool> applyFullTemplateFromMonaco(TemplateEditorView* view, QWidget* context, QString schemaText,
                                              QString documentText)
{
    QPointer<QWidget> panel(context);
    template_doc::TemplateEditorController* current = view->controller();
    if (!current)
        co_return false;
    const auto& t = RootScope::translationsOf(view).templateEditor();
    template_json::FullJsonApplyResult result = template_json::applyFullTemplateJson(*current, schemaText, documentText);
    const QString message = result.message(t);
    if (!result.ok()) {
        if (panel)
            showErrorSnackBar(panel, message);
        co_return false;
    }
    view->adoptController(std::move(result.controller));
    if (panel)
        showSuccessSnackBar(panel, message);
    co_return true;
}

}  // namespace selvo::ui
