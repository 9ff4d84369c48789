#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"

#include <QPointer>
#include <QWidget>

namespace selvo::ui {

void askBeforeLeavingEdits(QWidget* owner, std::function<bool()> hasEdits)
{
    Navigation* navigation = Navigation::of(owner);
    if (!navigation || !hasEdits)
        return;
    QPointer<QWidget> page(owner);
    navigation->setLeaveCheck(owner, [page, hasEdits = std::move(hasEdits)](QString) -> QCoro::Task<bool> {
        if (!page || !hasEdits())
            co_return true;
        // The product editor's question, in every form that asks.
        const auto& c = RootScope::translationsOf(page).merchantStoreProductsCreateView().confirmDialog();
        auto asking = askToConfirm(page, c.areYouSure(), c.changesYouMadeWillBeCancelled(), c.cancel(), c.confirm());
        const bool leave = co_await std::move(asking);
        co_return leave;
    }, Navigation::LeaveAsk::whenDropped);
}

}  // namespace selvo::ui
