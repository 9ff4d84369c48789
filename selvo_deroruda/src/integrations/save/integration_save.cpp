#include "selvo_deroruda/src/integrations/save/integration_save.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/named_values.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>
#include <string_view>

namespace selvo::ui::integrations {

namespace {

Q_LOGGING_CATEGORY(lcIntegrationSave, "selvo.integrations")

// A text member (by default "message") of an error answer's body, when it has one.
QString serverMessage(const HttpException& error, const char* key = "message")
{
    const Json body = error.body();
    if (!body->is_object())
        return {};
    const auto it = body->find(key);
    if (it == body->end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

// A form's told changes live as long as the form (the save's context).
class ToldChangesKeeper final : public QObject {
public:
    using QObject::QObject;
    ToldChanges told;
};

[[nodiscard]] ToldChangesKeeper* toldKeeper(QObject* context, bool create)
{
    if (!context)
        return nullptr;
    // By name and dynamic_cast: without a meta-object of its own, findChild<ToldChangesKeeper*> takes any child.
    auto* keeper = dynamic_cast<ToldChangesKeeper*>(
        context->findChild<QObject*>(QStringLiteral("integrationToldChanges"), Qt::FindDirectChildrenOnly));
    if (!keeper && create) {
        keeper = new ToldChangesKeeper(context);
        keeper->setObjectName(QStringLiteral("integrationToldChanges"));
    }
    return keeper;
}

thread_local const ToldChanges* g_toldNow = nullptr;
thread_local bool g_storeAsTold = false;
thread_local std::set<std::string>* g_bothNow = nullptr;

// A field's value as a refusal names it: a text or a number, else nothing.
[[nodiscard]] QString valueText(const nlohmann::ordered_json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number())
        return QString::fromStdString(value.dump());
    return {};
}

}  // namespace

void noteChangedOnBoth(std::string key)
{
    if (!g_bothNow)
        throw MemberChangedMeanwhile({}, {std::move(key)});
    g_bothNow->insert(std::move(key));
}

namespace {

// A field as a refusal names it, with its value as `holder` (the member or one
// of its entries) holds it; none for a secret's.
[[nodiscard]] QString shownValue(const NamedField& field, const nlohmann::ordered_json& holder, const i18n::Translations& t)
{
    if (field.secret)
        return {};
    if (field.shown)
        return field.shown(holder, t);
    return holder.is_object() && holder.contains(field.key) ? valueText(holder.at(field.key)) : QString();
}

// The entry of `list` in `member` whose id, as entryFieldKey writes it, is `id`.
[[nodiscard]] const nlohmann::ordered_json* entryOf(const nlohmann::ordered_json& member, const std::string& list,
                                                    const std::string& id)
{
    const auto entries = member.find(list);
    if (entries == member.end() || !entries->is_array())
        return nullptr;
    for (const auto& entry : *entries) {
        const auto key = entry.is_object() ? entry.find("id") : entry.end();
        if (key != entry.end() && (key->is_string() ? key->get<std::string>() == id : key->dump() == id))
            return &entry;
    }
    return nullptr;
}

// A named field of a refusal: its key there, and how it reads in a language.
struct Named {
    std::string key;
    std::function<std::pair<QString, QString>(const i18n::Translations& t)> labelAndValue;
};

[[nodiscard]] std::optional<Named> namedEntryField(const FieldNames& names, const std::string& key,
                                                   const nlohmann::ordered_json& member)
{
    const std::optional<selvo::model::EntryField> parts = selvo::model::entryFieldOf(key);
    if (!parts)
        return std::nullopt;
    const auto list = std::find_if(names.entries.begin(), names.entries.end(),
                                   [&](const NamedEntries& entries) { return entries.list == parts->list; });
    const nlohmann::ordered_json* entry = list != names.entries.end() ? entryOf(member, parts->list, parts->id) : nullptr;
    if (!entry)
        return std::nullopt;
    const auto field = std::find_if(list->fields.begin(), list->fields.end(),
                                    [&](const NamedField& named) { return named.key == parts->field; });
    if (field == list->fields.end())
        return std::nullopt;
    return Named{key, [entry = *entry, name = list->entryName, field = *field](const i18n::Translations& t) {
                     const QString title = name ? name(entry, t) : QString::fromStdString(entry.value("id", std::string()));
                     return std::pair(t.app().general().entryField(title, field.label.in(t)), shownValue(field, entry, t));
                 }};
}

}  // namespace

Wording changedMeanwhileWording(const FieldNames& names, const std::set<std::string>& fields,
                                const StoreIntegrations& stored)
{
    const Json record = stored.toJson();
    nlohmann::ordered_json member =
        record->is_object() && record->contains(names.member) ? record->at(names.member) : nlohmann::ordered_json();
    if (!member.is_object())
        member = nlohmann::ordered_json::object();
    // The member's own fields in the form's order, then its entries' fields.
    std::vector<Named> named;
    for (const NamedField& field : names.fields)
        if (fields.contains(field.key))
            named.push_back({field.key, [field, member](const i18n::Translations& t) {
                                 return std::pair(field.label.in(t), shownValue(field, member, t));
                             }});
    for (const std::string& key : fields)
        if (std::optional<Named> entryField = namedEntryField(names, key, member))
            named.push_back(std::move(*entryField));
    return [fields, named = std::move(named)](const i18n::Translations& t) {
        std::vector<NamedValue> entries;
        for (const Named& field : named) {
            auto [label, value] = field.labelAndValue(t);
            entries.push_back({field.key, std::move(label), std::move(value)});
        }
        const QString text = namedValues(fields, entries, t);
        return text.isEmpty() ? t.app().integrations().changedMeanwhile()
                              : t.app().integrations().fieldsChangedMeanwhile(text);
    };
}

const ToldChanges* toldChangesNow()
{
    return g_toldNow;
}

bool storeAsTold()
{
    return g_storeAsTold;
}

StoreUpdate integrationsUpdate(const Store& base, const IntegrationsEdit& edit)
{
    StoreIntegrations record = base.integrations;
    if (edit)
        edit(record);
    StoreUpdate update;
    update.integrations = std::move(record);
    return update;
}

// --- saving and disconnecting ---

QString describeSaveFailure(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const RefusedUnsent& refused) {
        if (refused.why() == RefusedUnsent::Why::entryGone)
            return QStringLiteral("not sent: an entry changed here was deleted meanwhile");
        QStringList keys;
        for (const std::string& key : refused.fields())
            keys << QString::fromStdString(key);
        return QStringLiteral("not sent: changed meanwhile (%1)").arg(keys.join(QStringLiteral(", ")));
    } catch (const SelvoValidationException& e) {
        return QStringLiteral("HTTP 422: ") + messagesOf(e).join(QStringLiteral("; "));
    } catch (const HttpException& e) {
        switch (e.kind()) {
        case HttpException::Kind::Timeout:
        case HttpException::Kind::Transport:
            return QString::fromUtf8(e.what());  // by kind, in the user's language
        case HttpException::Kind::BadResponse:
            break;
        }
        const QString message = serverMessage(e);
        const QString status = QStringLiteral("HTTP %1").arg(e.statusCode().value_or(0));
        return message.isEmpty() ? status : status + QStringLiteral(": ") + message;
    } catch (const RequestCancelled&) {
        return QStringLiteral("cancelled");
    } catch (...) {
    }
    return QStringLiteral("failed");
}

bool refusedUnsent(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const RefusedUnsent&) {
        return true;
    } catch (...) {
    }
    return false;
}

Wording merchantFailureWording(Wording prefix, const std::exception_ptr& error)
{
    return Wording([prefix, failure = failureWording(error)](const i18n::Translations& t) {
        return prefix.in(t) + failure.in(t);
    });
}

Wording errorFailureWording(const std::exception_ptr& error)
{
    return merchantFailureWording([](const i18n::Translations& t) { return t.app().general().error() + QLatin1Char(' '); },
                                  error);
}

Wording serverWordsOrErrorWording(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const HttpException& e) {
        if (e.kind() == HttpException::Kind::BadResponse)
            for (const char* key : {"message", "detail"})
                if (QString words = serverMessage(e, key); !words.isEmpty())
                    return words;
    } catch (...) {
    }
    return errorFailureWording(error);
}

void reportSaveFailure(QWidget* context, const std::exception_ptr& error)
{
    qCWarning(lcIntegrationSave).noquote() << QStringLiteral("Integration save failed: ") + describeSaveFailure(error);
    if (!context)
        return;
    showErrorSnackBar(context, merchantFailureWording({}, error));
}

QCoro::Task<Store> saveIntegration(QWidget* context, Store opener, IntegrationsEdit edit, SaveOptions options)
{
    // The window reports a failure when the panel has gone meanwhile.
    const OutcomePlace told(context);
    StoreWriteQueue& queue = StoreWriteQueue::of(context);
    // The holder takes the answer also when the panel has gone meanwhile.
    const QPointer<ReraviriStoresBloc> holder(queue.holder());
    // What an earlier save of this form was told of goes in as what the form opened with.
    const QPointer<QObject> form(context);
    std::optional<ToldChanges> told0;
    if (const ToldChangesKeeper* keeper = toldKeeper(context, false))
        told0 = keeper->told;
    auto read = std::make_shared<StoreIntegrations>();  // the record the edit went over
    std::exception_ptr failure;
    std::optional<Store> stored;
    try {
        auto writing = queue.write(std::move(opener), [edit = std::move(edit), told0, read](const Store& latest) {
            std::set<std::string> both;
            const ToldChanges* outer = std::exchange(g_toldNow, told0 ? &*told0 : nullptr);
            const bool outerAsTold = std::exchange(g_storeAsTold, told0 && told0->record == latest.integrations);
            std::set<std::string>* outerBoth = std::exchange(g_bothNow, &both);
            const auto restore = qScopeGuard([&] {
                g_toldNow = outer;
                g_storeAsTold = outerAsTold;
                g_bothNow = outerBoth;
            });
            *read = latest.integrations;
            StoreUpdate update = integrationsUpdate(latest, edit);
            if (!both.empty())
                throw MemberChangedMeanwhile({}, std::move(both));
            return std::optional<StoreUpdate>(std::move(update));
        });
        std::optional<Store> answer = co_await std::move(writing);
        stored = std::move(answer);
        if (ToldChangesKeeper* keeper = toldKeeper(form.data(), false))
            keeper->deleteLater();
    } catch (const MemberChangedMeanwhile& both) {
        // Told, not sent: the form's next save takes the store's values of those fields as its base.
        if (ToldChangesKeeper* keeper = toldKeeper(form.data(), true)) {
            keeper->told.record = *read;
            if (!both.member().empty())
                keeper->told.fields[both.member()].insert(both.fields().begin(), both.fields().end());
        }
        failure = std::make_exception_ptr(RefusedUnsent(RefusedUnsent::Why::changedMeanwhile,
                                                        changedMeanwhileWording(options.names, both.fields(), *read),
                                                        both.fields()));
    } catch (const selvo::model::EntryGone&) {
        // The edit laid over an entry removed elsewhere meanwhile: nothing was sent.
        failure = std::make_exception_ptr(RefusedUnsent(
            RefusedUnsent::Why::entryGone, [](const i18n::Translations& t) { return t.app().integrations().entryGone(); }));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        bool cancelled = false;
        try {
            std::rethrow_exception(failure);
        } catch (const RequestCancelled&) {
            cancelled = true;
        } catch (...) {
        }
        if (options.reportFailure && !cancelled)
            reportSaveFailure(told.get(), failure);
        std::rethrow_exception(failure);
    }
    if (holder)
        holder->add(reraviri_stores_event::Set{*stored});
    if (options.publishAndClose && told.stands()) {
        if (Route* route = Route::of(told.get()))
            route->dismiss();
    }
    co_return *stored;
}

QCoro::Task<> disconnectIntegration(QWidget* context, Store opener, IntegrationsEdit edit, DisconnectMode mode)
{
    if (mode == DisconnectMode::waited) {
        auto saving = saveIntegration(context, std::move(opener), std::move(edit));
        co_await std::move(saving);
        co_return;
    }
    // Started before the panel goes, so the failure still finds the window.
    auto saving = saveIntegration(context, std::move(opener), std::move(edit), {.publishAndClose = false});
    if (mode == DisconnectMode::panel && context) {
        if (Route* route = Route::of(context))
            route->dismiss();
    }
    co_await std::move(saving);
}

void startDetached(QCoro::Task<> task)
{
    [](QCoro::Task<> running) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (...) {
            // Reported by the save path.
        }
    }(std::move(task));
}

}  // namespace selvo::ui::integrations
