#include "selvo_deroruda/src/storefront/template_editor/publish_action.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_frame.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include "selvo/stores/store.h"
#include "selvo/stores/store_update.h"
#include "selvo/core/list_response.h"
#include "selvo/core/model/update_body.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcPublish, "selvo.templateEditor.publish")

using template_publish::ExistingListing;

const Store* currentStore(const QWidget* widget)
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(widget);
    return stores && stores->state().store ? &*stores->state().store : nullptr;
}

// What a publish that failed tells, in the language of the moment it is read.
Wording couldNotPublish(const std::exception_ptr& failure)
{
    return [why = failureWording(failure)](const i18n::Translations& t) { return t.templateEditor().couldNotPublish(why.in(t)); };
}

// Links the store to the listing unless it already is; the store is the one
// taken when publishing started.
QCoro::Task<> ensureStoreTemplateId(QPointer<TemplateEditorView> view, Store store, std::string listingId)
{
    if (!view || store.templateId == listingId)
        co_return;
    StoreUpdate update;
    update.templateId = listingId;
    auto task = StoreWriteQueue::of(view).send(store.id, std::move(update));
    co_await std::move(task);
    if (!view)
        co_return;
    if (ReraviriStoresBloc* stores = ReraviriStoresBloc::of(view))
        stores->add(reraviri_stores_event::RefreshCurrentStore{});
}

// `opened`: the listing the panel opened with; the fields the panel left as
// they were go as the listing read again holds them.
QCoro::Task<> publishStoreTemplateToMarketplace(QPointer<TemplateEditorView> view, PublishStoreTemplateResult result,
                                                std::optional<StoreTemplate> opened, Store store,
                                                template_doc::TemplateEditorCallsRef calls)
{
    using namespace template_publish;
    const template_doc::TemplateEditorController* controller = view->controller();
    if (!controller)
        co_return;
    JsonMap schema = deepJsonMapForPublish(controller->rawSchema());
    JsonMap data = deepJsonMapForPublish(controller->data().toJson());
    // Asked again: create or update follows a fresh lookup.
    auto lookup = resolveExistingStoreTemplate(store, calls);
    const ExistingListing existing = co_await std::move(lookup);
    if (existing.failure)
        std::rethrow_exception(existing.failure);
    const bool created = !existing.listing;
    std::string listingId;
    if (created) {
        auto task = calls->createStoreTemplate(createBody(store.id, result, std::move(schema), std::move(data)));
        listingId = (co_await std::move(task)).id;
    } else {
        listingId = existing.listing->id;
        if (opened && opened->id == listingId)
            result = publishChangesOver(publishResultOf(*opened), result, publishResultOf(*existing.listing));
        StoreTemplateUpdate body = updateBody(result, std::move(schema), std::move(data));
        // A subtitle, cover or demo address emptied in the panel is cleared, not left as the listing holds it.
        model::clearEmptied(body, updateBody(publishResultOf(*existing.listing), {}, {}));
        auto task = calls->updateStoreTemplate(std::move(body), QString::fromStdString(listingId));
        co_await std::move(task);
    }
    auto link = ensureStoreTemplateId(view, store, listingId);
    co_await std::move(link);
    if (!view)
        co_return;
    showSuccessSnackBar(view, [created](const i18n::Translations& t) {
        const auto& editor = t.templateEditor();
        return created ? editor.marketplaceListingCreated() : editor.marketplaceListingUpdated();
    });
}

QCoro::Task<> openPublishToMarketplace(QPointer<TemplateEditorView> view)
{
    if (!view)
        co_return;
    const Store* current = currentStore(view);
    if (!current) {
        showErrorSnackBar(view, [](const i18n::Translations& t) {
            return t.templateEditor().noStoreLoaded();
        });
        co_return;
    }
    if (!view->controller() || view->controller()->documentHasPendingAiPlaceholder()) {
        showErrorSnackBar(view, [](const i18n::Translations& t) {
            return t.templateEditor().waitForAiGenerationToFinish2();
        });
        co_return;
    }
    const Store store = *current;
    const template_doc::TemplateEditorCallsRef calls = view->calls();
    auto lookup = template_publish::resolveExistingStoreTemplate(store, calls);
    const ExistingListing existing = co_await std::move(lookup);
    if (!view)
        co_return;
    // Unknown whether a listing exists: a new one could be a second listing.
    if (existing.failure) {
        showErrorSnackBar(view, couldNotPublish(existing.failure));
        co_return;
    }
    auto panel = showPublishStoreTemplatePanel(view, existing.listing, QString::fromStdString(store.name),
                                               QString::fromStdString(store.id));
    const std::optional<PublishStoreTemplateResult> result = co_await std::move(panel);
    if (!result || !view)
        co_return;
    view->setPublishing(true);
    std::exception_ptr failure;
    try {
        auto task = publishStoreTemplateToMarketplace(view, *result, existing.listing, store, calls);
        co_await std::move(task);
    } catch (const std::exception& e) {
        qCWarning(lcPublish) << "Publish store template failed" << e.what();
        failure = std::current_exception();
    }
    if (!view)
        co_return;
    if (failure)
        showErrorSnackBar(view, couldNotPublish(failure));
    view->setPublishing(false);
}

// The app bar button: shown for approved partners, its tooltip and icon after
// whether the current store has a listing, off while saving or publishing.
class PublishAction final : public QObject {
public:
    PublishAction(TemplateEditorView* view, TemplateEditorFrame* frame) : QObject(frame), m_view(view), m_frame(frame)
    {
        m_button = new BusyButton(QString(), icons::rounded("storefront"), frame);
        m_button->setObjectName(QStringLiteral("templateEditorPublish"));
        m_button->setProperty("variant", QStringLiteral("outlined"));
        frame->insertAction(TemplateEditorFrame::ActionPlace::beforeSave, m_button);
        connect(m_button, &QPushButton::clicked, this, [this] { openPublishToMarketplace(m_view); });
        connect(frame, &TemplateEditorFrame::busyChanged, this, &PublishAction::render);
        onLanguageChange(m_button, [this] { render(); });  // its tip
        if (AuthBloc* auth = AuthBloc::of(view))
            connect(auth, &AuthBloc::currentUserChanged, this, &PublishAction::render);
        if (ReraviriStoresBloc* stores = ReraviriStoresBloc::of(view))
            connect(stores, &ReraviriStoresBloc::stateChanged, this, &PublishAction::render);
        render();
    }

private:
    void render()
    {
        if (!m_view)
            return;
        const AuthBloc* auth = AuthBloc::of(m_view);
        const bool partner = auth && auth->currentUser() && auth->currentUser()->partnerApprovedAt;
        m_button->setVisible(partner);
        const Store* store = currentStore(m_view);
        const bool hasListing = store && template_publish::storeHasOwnListing(*store);
        const auto& t = RootScope::translationsOf(m_view.data()).templateEditor();
        m_button->setToolTip(hasListing ? t.updateMarketplaceListing() : t.publishToMarketplace());
        m_button->setGlyph(icons::rounded(hasListing ? "cloud_sync" : "cloud_upload"));
        const EditorBusy& busy = m_frame->busy();
        m_button->setEnabled(!busy.saving && !busy.publishing);
        m_button->setBusy(busy.publishing);
    }

    QPointer<TemplateEditorView> m_view;
    TemplateEditorFrame* m_frame;
    BusyButton* m_button;
};

}  // namespace

void attachPublishAction(TemplateEditorView* view, TemplateEditorFrame* frame)
{
    new PublishAction(view, frame);
}

namespace template_publish {

bool storeHasOwnListing(const Store& store)
{
    if (store.templateId && !QString::fromStdString(*store.templateId).trimmed().isEmpty())
        return true;
    const StoreTemplate* embedded = store.template_.get();
    return embedded && embedded->storeId == store.id;
}

std::optional<StoreTemplate> newestListing(const std::vector<StoreTemplate>& listings)
{
    const auto changedAt = [](const StoreTemplate& listing) { return listing.updatedAt.value_or(listing.createdAt); };
    const auto newest = std::max_element(listings.begin(), listings.end(), [&](const StoreTemplate& a, const StoreTemplate& b) {
        return changedAt(a) < changedAt(b);
    });
    if (newest == listings.end())
        return std::nullopt;
    return *newest;
}

QCoro::Task<ExistingListing> resolveExistingStoreTemplate(Store store, template_doc::TemplateEditorCallsRef calls)
{
    const QString linkedId = QString::fromStdString(store.templateId.value_or(std::string())).trimmed();
    if (!linkedId.isEmpty()) {
        // Missing or another store's: the next lookups decide.
        try {
            auto task = calls->findStoreTemplate(linkedId);
            StoreTemplate linked = co_await std::move(task);
            if (linked.storeId == store.id)
                co_return ExistingListing{std::move(linked), {}};
        } catch (const std::exception& e) {
            qCInfo(lcPublish) << "linked template lookup failed:" << e.what();
        }
    }
    if (const StoreTemplate* embedded = store.template_.get(); embedded && embedded->storeId == store.id)
        co_return ExistingListing{*embedded, {}};
    try {
        auto task = calls->listStoreTemplates(QString::fromStdString(store.id), 40);
        const ListResponse<StoreTemplate> own = co_await std::move(task);
        co_return ExistingListing{newestListing(own.data), {}};
    } catch (const std::exception& e) {
        qCWarning(lcPublish) << "resolveExistingStoreTemplate failed" << e.what();
        co_return ExistingListing{std::nullopt, std::current_exception()};
    }
}

JsonMap deepJsonMapForPublish(const std::optional<Json>& map)
{
    if (!map || !map->isObject())
        return {};
    try {
        return JsonMap(Json::parse(map->dump()));
    } catch (const std::exception& e) {
        qCWarning(lcPublish) << "publish: json round-trip failed" << e.what();
        return JsonMap(*map);
    }
}

StoreTemplateCreate createBody(const std::string& storeId, const PublishStoreTemplateResult& result, JsonMap schema,
                               JsonMap data)
{
    StoreTemplateCreate body;
    body.storeId = storeId;
    body.title = result.title;
    body.subtitle = result.subtitle;
    body.imageUrl = result.imageUrl;
    body.screenshots = List<std::string>(result.screenshots);
    body.demoUrl = result.demoUrl;
    body.price = 0;
    body.schema = std::move(schema);
    body.data = std::move(data);
    body.policy = result.policy;
    return body;
}

StoreTemplateUpdate updateBody(const PublishStoreTemplateResult& result, JsonMap schema, JsonMap data)
{
    StoreTemplateUpdate body;
    body.title = result.title;
    body.subtitle = result.subtitle;
    body.imageUrl = result.imageUrl;
    body.screenshots = List<std::string>(result.screenshots);
    body.demoUrl = result.demoUrl;
    body.schema = std::move(schema);
    body.data = std::move(data);
    body.policy = result.policy;
    return body;
}

}  // namespace template_publish
}  // namespace selvo::ui
