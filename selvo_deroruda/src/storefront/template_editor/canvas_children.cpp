#include "selvo_deroruda/src/storefront/template_editor/canvas_children.h"

#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

namespace selvo::ui {

void CanvasState::setExpanded(const std::string& instanceId, bool expanded)
{
    if (expanded)
        foldedSlots.erase(instanceId);
    else
        foldedSlots.insert(instanceId);
}

void openAddComponentPanel(template_doc::TemplateEditorController& controller, const AddComponentTarget& target,
                           const std::function<void(const AddComponentTarget&)>& openPanel)
{
    if (target.slotKey && target.slotRootIndex)
        controller.selectComponent(target.layoutIndex, target.sectionId, *target.slotRootIndex);
    else if (!target.layoutRootIndex)
        controller.selectSection(target.layoutIndex, target.sectionId);
    else if (target.layoutParentPath && !target.layoutParentPath->empty())
        controller.selectChildPath(target.layoutIndex, target.sectionId, *target.layoutRootIndex, *target.layoutParentPath);
    else
        controller.selectComponent(target.layoutIndex, target.sectionId, *target.layoutRootIndex);
    if (openPanel)
        openPanel(target);
}

}  // namespace selvo::ui
