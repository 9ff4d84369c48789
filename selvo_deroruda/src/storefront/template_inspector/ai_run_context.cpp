#include "selvo_deroruda/src/storefront/template_inspector/ai_run_context.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/gone_through.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QPointer>
#include <QWidget>

namespace selvo::ui {

template_doc::AiRunContext aiRunContextFor(QWidget* view)
{
    QPointer<QWidget> guard(view);
    template_doc::AiRunContext context;
    context.currentStoreId = [guard]() -> std::optional<std::string> {
        const ReraviriStoresBloc* stores = guard ? ReraviriStoresBloc::of(guard) : nullptr;
        if (!stores || !stores->state().store)
            return std::nullopt;
        return stores->state().store->id;
    };
    context.notify = [guard](template_doc::AiRunNotice notice) {
        if (!guard || !guard->isVisible())
            return;
        if (notice == template_doc::AiRunNotice::mayHaveGoneThrough) {
            showMayHaveGoneThrough(guard);
            return;
        }
        const auto& t = RootScope::translationsOf(guard).templateEditor();
        showFloatingSnackBar(guard, notice == template_doc::AiRunNotice::applied ? t.customComponentApplied()
                                                                                 : t.addPromptOrAttachmentBeforeStarting());
    };
    context.storeNotFoundText = RootScope::translationsOf(view).templateEditor().storeNotFound().toStdString();
    return context;
}

}  // namespace selvo::ui
