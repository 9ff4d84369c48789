#include "selvo_deroruda/src/template_editor/inspector_seams.h"

#include "selvo_deroruda/src/template_editor/save_to_library_dialog.h"

namespace selvo::ui {

namespace {

std::function<QCoro::Task<>(QWidget*, AiComponentDialogRequest)>& aiDialogOverride()
{
    static std::function<QCoro::Task<>(QWidget*, AiComponentDialogRequest)> open;
    return open;
}

std::function<QCoro::Task<std::optional<selvo::TemplateComponent>>(QWidget*, template_doc::TemplateEditorController*, QString)>&
saveOverride()
{
    static std::function<QCoro::Task<std::optional<selvo::TemplateComponent>>(QWidget*, template_doc::TemplateEditorController*,
                                                                       QString)>
        save;
    return save;
}

}  // namespace

QCoro::Task<> openAiComponentDialog(QWidget* context, AiComponentDialogRequest request)
{
    if (auto open = aiDialogOverride()) {
        auto task = open(context, std::move(request));
        co_await std::move(task);
        co_return;
    }
    // The AI custom component dialog is not in the editor yet.
    co_return;
}

QCoro::Task<std::optional<selvo::TemplateComponent>> saveCustomToLibraryFromInspector(
    QWidget* context, template_doc::TemplateEditorController* controller, QString storeId)
{
    if (auto save = saveOverride()) {
        auto task = save(context, controller, std::move(storeId));
        co_return co_await std::move(task);
    }
    auto dialog = showSaveCustomToLibraryDialog(context, controller, std::move(storeId));
    co_return co_await std::move(dialog);
}

void setAiComponentDialogForTests(std::function<QCoro::Task<>(QWidget*, AiComponentDialogRequest)> open)
{
    aiDialogOverride() = std::move(open);
}

void setSaveToLibraryForTests(
    std::function<QCoro::Task<std::optional<selvo::TemplateComponent>>(QWidget*, template_doc::TemplateEditorController*, QString)>
        save)
{
    saveOverride() = std::move(save);
}

}  // namespace selvo::ui
