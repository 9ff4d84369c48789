#include "selvo_deroruda/src/storefront/template_editor/inspector_seams.h"

#include "selvo_deroruda/src/storefront/template_editor/ai_custom_component_dialog.h"
#include "selvo_deroruda/src/storefront/template_editor/save_to_library_dialog.h"

#include <nlohmann/json.hpp>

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
    if (!context)
        co_return;
    if (request.controller) {
        // The document flow: the selected custom node becomes a draft placeholder.
        showAiEditForSelection(context, request.controller);
        co_return;
    }
    // The direct flow: the generated component is handed to the caller.
    const AiCustomComponentEdit& edit = request.edit;
    AICustomComponentDialog::Options options;
    options.currentCode = edit.currentCode;
    options.currentPropsSchema = JsonMap(edit.currentPropsSchema.isObject() ? edit.currentPropsSchema : Json::object());
    options.currentProps = JsonMap(edit.currentProps.isObject() ? edit.currentProps : Json::object());
    if (edit.currentSlotsSchema && edit.currentSlotsSchema->isObject())
        options.currentSlotsSchema = JsonMap(*edit.currentSlotsSchema);
    if (edit.currentSlots)
        options.currentSlots = template_doc::SlotsConverter::fromJson(edit.currentSlots->value());
    options.currentSlotsLayout = edit.currentSlotsLayout;
    options.calls = request.calls;
    options.onGenerated = [onGenerated = request.onGenerated](GeneratedCustomComponent generated) {
        if (!onGenerated)
            return;
        AiComponentResult result{.code = generated.code,
                                 .propsSchema = generated.propsSchema.json(),
                                 .props = generated.props.json(),
                                 .title = generated.title};
        if (generated.slotsSchema)
            result.slotsSchema = generated.slotsSchema->json();
        if (generated.slotChildren)
            result.slotChildren = template_doc::SlotsConverter::toJson(generated.slotChildren);
        if (generated.slotsLayout)
            result.slotsLayout = template_doc::SlotsLayoutConverter::toJson(generated.slotsLayout);
        onGenerated(std::move(result));  // runs on its own
    };
    showAICustomComponentDialog(context, std::move(options));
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
