#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"

#include "selvo/core/model/update_body.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/shell/stores/wait_for.h"
#include "selvo_deroruda/src/kit/widgets/loading_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QWidget>

#include <stdexcept>

namespace selvo::ui::store_settings {

namespace {
Q_LOGGING_CATEGORY(lcSettingsWriter, "selvo.ui.storeSettings")
}  // namespace

const Store* routeStore(const ReraviriStoresState& state, const QString& storeId)
{
    if (!state.store || QString::fromStdString(state.store->id) != storeId)
        return nullptr;
    return &*state.store;
}

StoreConfigs configsOf(const Store& store, ConfigsBase base)
{
    if (store.configs)
        return *store.configs;
    StoreConfigs configs;
    if (base == ConfigsBase::withDzd)
        configs.selectedCurrency = "DZD";
    return configs;
}

StoreUpdate configsUpdate(StoreConfigs configs)
{
    StoreUpdate update;
    update.configs = std::move(configs);
    return update;
}

StoreUpdate metadataUpdate(const Store& store, std::string_view key, Json value)
{
    StoreUpdate update;
    update.metadata = store.metadata.with(key, std::move(value));
    return update;
}

StoreImages storeImagesOf(const Store& store)
{
    const auto text = [](const std::optional<std::string>& url) {
        return url ? std::optional(QString::fromStdString(*url)) : std::nullopt;
    };
    return {text(store.iconUrl), text(store.logoUrl)};
}

StoreUpdate storeImagesUpdate(const Store& store, const StoreImages& opened, const StoreImages& working)
{
    const StoreImages now = storeImagesOf(store);
    const std::optional<QString> icon = working.icon != opened.icon ? working.icon : now.icon;
    const std::optional<QString> logo = working.logo != opened.logo ? working.logo : now.logo;
    StoreUpdate update;
    if (icon)
        update.iconUrl = icon->toStdString();
    if (logo)
        update.logoUrl = logo->toStdString();
    update.setToNull = {"iconUrl", "logoUrl"};
    return update;
}

WriteFeedback standardFeedback()
{
    return {[](const i18n::Translations& t) { return t.app().general().update() + QStringLiteral("..."); },
            [](const i18n::Translations& t) { return t.settingsView().messages().updatedSuccessfully(); }};
}

void showWriteFailure(QWidget* context, const std::exception_ptr& failure)
{
    showErrorSnackBar(context, failureWording(failure));
}

bool holdsUpdate(const Store& store, const StoreUpdate& update)
{
    const Json body = toUpdateJson(update);
    const Json held = store.toJson();
    for (const auto& [key, value] : body->items())
        if (!(held[key] == Json(value)))
            return false;
    return true;
}

// Counts a write out when it ends, however it ends.
struct StoreSettingsWriter::Settle {
    QPointer<StoreSettingsWriter> writer;
    ~Settle()
    {
        if (writer && --writer->m_pending == 0)
            emit writer->settled();
    }
};

StoreSettingsWriter::StoreSettingsWriter(QWidget* screen, ReraviriStoresBloc* stores, QString storeId)
    : QObject(screen), m_screen(screen), m_stores(stores), m_storeId(std::move(storeId))
{
}

StoreSettingsWriter::~StoreSettingsWriter() = default;

const Store* StoreSettingsWriter::store() const
{
    return m_stores ? routeStore(m_stores->state(), m_storeId) : nullptr;
}

QCoro::Task<> StoreSettingsWriter::waitUntilHeld(StoreUpdate update)
{
    const QString storeId = m_storeId;
    auto held = [storeId, update](const ReraviriStoresState& state) {
        const Store* store = routeStore(state, storeId);
        return !store || holdsUpdate(*store, update);
    };
    if (!m_stores || held(m_stores->state()))
        co_return;
    auto task = waitForState(m_stores, held, RootScope::clockOf(this), milliseconds(5000));
    co_await std::move(task);
}

Wording fieldsChangedWording(std::set<std::string> fields,
                             std::function<std::vector<NamedValue>(const i18n::Translations& t)> named)
{
    return [fields = std::move(fields), named = std::move(named)](const i18n::Translations& t) {
        const QString text = named ? namedValues(fields, named(t), t) : QString();
        return text.isEmpty() ? t.settingsView().messages().changedMeanwhile()
                              : t.settingsView().messages().fieldsChangedMeanwhile(text);
    };
}

QCoro::Task<bool> StoreSettingsWriter::write(Build build, WriteFeedback feedback)
{
    QPointer<StoreSettingsWriter> guard(this);
    ++m_pending;
    const Settle settle{guard};
    // Taken before the write waits its turn: a change the merchant made still
    // goes when its screen goes meanwhile, and the screen's window tells its end.
    const QPointer<ReraviriStoresBloc> stores = m_stores;
    const QString storeId = m_storeId;
    const OutcomePlace told(m_screen);
    QPointer<StoreWriteQueue> queue(&StoreWriteQueue::ofHolder(m_stores));
    const StoresCallsRef calls = queue->calls();
    const std::string id = storeId.toStdString();
    auto acquiring = queue->acquire(id);
    if (!co_await std::move(acquiring))
        co_return false;
    const StoreWriteQueue::Lease lease(queue, id);

    if (!stores || !routeStore(stores->state(), storeId))
        co_return false;
    auto reading = readForWrite(calls, storeId);
    const Store store = co_await std::move(reading);
    std::optional<StoreUpdate> update;
    try {
        update = build(store);
    } catch (const EntryGone&) {
        const QString gone = RootScope::translationsOf(told.get()).settingsView().messages().entryGone();
        throw SelvoValidationException({SelvoViolation{.message = gone.toStdString()}});
    } catch (const FieldsChangedMeanwhile& named) {
        const QString both = named.wording().in(RootScope::translationsOf(told.get()));
        throw SelvoValidationException({SelvoViolation{.message = both.toStdString()}});
    } catch (const selvo::model::ChangedOnBoth&) {
        const QString both = RootScope::translationsOf(told.get()).settingsView().messages().changedMeanwhile();
        throw SelvoValidationException({SelvoViolation{.message = both.toStdString()}});
    }
    if (!update)
        co_return false;
    std::optional<LoadingSnackBar> loading;
    if (QWidget* place = told.get(); place && !feedback.loading.isEmpty())
        loading.emplace(place, feedback.loading);
    auto task = calls->updateStore(*update, storeId);
    co_await std::move(task);
    loading.reset();
    if (!feedback.success.isEmpty())
        told.showSuccess(feedback.success);
    if (!guard)
        co_return true;
    auto held = waitUntilHeld(std::move(*update));
    co_await std::move(held);
    co_return true;
}

void StoreSettingsWriter::writeDetached(Build build, WriteFeedback feedback)
{
    [](QPointer<StoreSettingsWriter> writer, Build build, WriteFeedback feedback) -> QCoro::Task<> {
        const QString storeId = writer->storeId();
        const OutcomePlace told(writer->m_screen);
        std::exception_ptr failure;
        try {
            auto task = writer->write(std::move(build), std::move(feedback));
            co_await std::move(task);
        } catch (const std::exception& error) {
            failure = std::current_exception();
            qCWarning(lcSettingsWriter).noquote() << QStringLiteral("Store settings update of %1 failed: %2")
                                        .arg(storeId, QString::fromUtf8(error.what()));
        }
        if (QWidget* place = told.get(); failure && place)
            showWriteFailure(place, failure);
    }(this, std::move(build), std::move(feedback));
}

QCoro::Task<bool> StoreSettingsWriter::writeReporting(Build build, WriteFeedback feedback)
{
    const OutcomePlace told(m_screen);
    std::exception_ptr failure;
    try {
        auto task = write(std::move(build), std::move(feedback));
        co_return co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (QWidget* place = told.get())
        showWriteFailure(place, failure);
    co_return false;
}

SubmitAction submitWrite(StoreSettingsWriter* writer, std::function<StoreSettingsWriter::Build()> prepare,
                         WriteFeedback feedback)
{
    return [guard = QPointer<StoreSettingsWriter>(writer), prepare = std::move(prepare),
            feedback = std::move(feedback)]() -> QCoro::Task<std::any> {
        if (!guard)
            throw std::runtime_error("the settings screen is gone");
        StoreSettingsWriter::Build build = prepare();
        if (!build)
            co_return std::any();  // nothing changed: closes without a write
        auto task = guard->write(std::move(build), feedback);
        if (!co_await std::move(task))
            throw std::runtime_error("the store update was not sent");
        co_return std::any(true);
    };
}

}  // namespace selvo::ui::store_settings
