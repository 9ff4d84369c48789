#include "selvo_deroruda/src/shell/stores/leave_store_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>


namespace selvo::ui {

void showRemoveMemberDialog(QWidget* context, const StoreMember& member, const QString& storeId, RemoveMemberDialog dialog)
{
    auto* scope = RootScope::of(context);
    QPointer<ReraviriStoresBloc> stores = scope ? scope->holder<ReraviriStoresBloc>() : nullptr;
    const StoresCallsRef calls = storesCallsOf(context);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(fields);
    text->setObjectName(dialog.objectName + QStringLiteral("Text"));
    showWording(text, dialog.text, context);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);

    FormDialog::Options options;
    options.title = dialog.title;
    options.fields = fields;
    options.showCancelButton = true;
    const std::string userId = member.userId;
    const bool reload = dialog.reloadStores;
    // A failure after the dialog closed is told over the window by the form itself.
    options.onSubmit = [calls, stores, userId, storeId, reload]() -> QCoro::Task<std::any> {
        const DateTime heard = stores && stores->state().store ? stores->state().store->updatedAt : DateTime();
        auto task = calls->removeMember(QString::fromStdString(userId), storeId);
        co_await std::move(task);
        if (!stores)
            co_return std::any(true);
        // Only the store the member left loses them.
        takeTeamChange(stores, storeId, heard, [&userId](Store& store) {
            std::vector<std::pair<std::string, StoreMember>> kept;
            for (const auto& entry : store.members)
                if (entry.first != userId)
                    kept.push_back(entry);
            store.members = OrderedMap<StoreMember>(std::move(kept));
        });
        if (reload)
            stores->add(reraviri_stores_event::Reload{});
        co_return std::any(true);
    };
    auto* made = new FormDialog(std::move(options));
    made->setObjectName(dialog.objectName);
    openFormDialog(context, made);
}

void showLeaveStoreDialog(QWidget* context, const StoreMember& member, const QString& storeId)
{
    showRemoveMemberDialog(
        context, member, storeId,
        {.objectName = QStringLiteral("leaveStoreDialog"),
         .title = [](const i18n::Translations& t) { return t.settingsView().members().leaveStore(); },
         .text = [](const i18n::Translations& t) { return t.settingsView().members().leaveThisStoreYouWillLose(); },
         .reloadStores = true});
}

}  // namespace selvo::ui
