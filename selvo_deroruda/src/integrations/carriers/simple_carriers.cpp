// The Noest, Procolis, Zimou Express and Ecomanager cards and their dialogs.
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"

#include "selvo/core/http_client.h"
#include "selvo/core/http_types.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_integrations.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_forms.h"
#include "selvo_deroruda/src/integrations/carriers/rates_copy.h"
#include "selvo_deroruda/src/kit/widgets/loading_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPointer>

#include <nlohmann/json.hpp>
#include <QPushButton>

Q_DECLARE_LOGGING_CATEGORY(lcRatesCopy)

namespace selvo::ui::integrations {

namespace {

// How the key-pair dialog writes: the edit of the two fields and the switch,
// and the member's and the two fields' keys a refusal names them by.
struct KeyPairWrite {
    std::function<IntegrationsEdit(const QString& first, const QString& second, bool active)> edit;
    std::string member, firstKey, secondKey;
};

// The dialog of the two-credential carriers (Noest, Procolis): both fields as
// typed and required, the switch, "Link" or "Save". The save is waited for: the
// dialog closes once it is accepted, and a refusal shows in its alert card with
// what was typed kept.
struct KeyPairDialog {
    QString name;
    Wording title;
    CarrierFieldOptions first;
    CarrierFieldOptions second;
    Wording switchSubtitle;
    bool connected = false;
    bool active = false;
    KeyPairWrite write;
};

// The key-pair dialog's write: the two fields and the switch over the member
// the dialog opened with, laid over the member as the store holds it when the
// write leaves (its metadata and what a teammate changed meanwhile stay).
template <typename Member>
KeyPairWrite keyPairWrite(std::optional<Member> StoreIntegrations::*slot, std::optional<Member> opened,
                          std::string Member::*first, std::string Member::*second)
{
    return {.edit = [slot, opened = std::move(opened), first, second](const QString& one, const QString& two, bool active) {
                Member mine = opened.value_or(Member{});
                mine.*first = one.toStdString();
                mine.*second = two.toStdString();
                mine.active = active;
                return changedMember(slot, opened, std::move(mine));
            },
            .member = std::string(memberKey(slot)),
            .firstKey = std::string(fieldKey(first)),
            .secondKey = std::string(fieldKey(second))};
}

void openKeyPairDialog(QWidget* context, const Store& store, KeyPairDialog blueprint)
{
    blueprint.first.rules = {requiredRule()};
    blueprint.second.rules = {requiredRule()};
    auto* first = carrierField(blueprint.first);
    auto* second = carrierField(blueprint.second);
    const FieldNames names{.member = blueprint.write.member,
                           .fields = {namedField(blueprint.write.firstKey, first), namedField(blueprint.write.secondKey, second)}};
    auto* active = carrierSwitch(blueprint.name + QStringLiteral("Active"), carrierWording(&CarrierTexts::enableService), blueprint.switchSubtitle, blueprint.active);
    openCarrierDialog(context,
                      {.title = blueprint.title,
                       .fields = carrierColumn({first, second, active}),
                       .validate = [first, second] { return checkFields({first, second}); },
                       .onSubmit =
                           [store, first, second, active, edit = blueprint.write.edit, names]() -> QCoro::Task<std::any> {
                               // The alert card shows a refusal; once the dialog closed, the form dialog tells it over the window.
                               auto saving = saveIntegration(first, store, edit(first->text(), second->text(), active->isOn()),
                                                             {.reportFailure = false, .names = names});
                               co_await std::move(saving);
                               co_return std::any();
                           },
                       .submitLabel = blueprint.connected ? Wording()  // Save
                                                          : Wording([](const i18n::Translations& t) { return t.app().general().link(); }),
                       .submitIcon = icons::rounded("link"),
                       .showCancelButton = true},
                      blueprint.name + QStringLiteral("Dialog"));
}

CarrierAction action(QString name, QString label, QString tooltip, const char* icon, bool tonal,
                     std::function<void(QWidget*, const Store&)> run)
{
    CarrierAction made;
    made.name = std::move(name);
    made.label = std::move(label);
    made.tooltip = std::move(tooltip);
    made.icon = icons::rounded(icon);
    made.tonal = tonal;
    made.run = std::move(run);
    return made;
}

CarrierAction disconnectAction(QString label, QString tooltip, Wording question,
                               IntegrationsEdit edit)
{
    CarrierAction made = action(QStringLiteral("Disconnect"), std::move(label), std::move(tooltip), "link_off", true,
                                [question, edit](QWidget* context, const Store& store) {
                                    confirmCarrierDisconnect(context, question, store, edit);
                                });
    made.destructive = true;
    return made;
}

// --- Zimou Express: test, save and disconnect in the dialog (form C) ---

QCoro::Task<> testZimouKey(QPointer<QWidget> dialog, QPointer<QWidget> window, Store store, QString key,
                           CarrierCallsRef calls)
{
    std::exception_ptr failure;
    int status = 0;
    // Held while the test runs: its result shows at once, in its place.
    std::optional<LoadingSnackBar> testing;
    if (window)
        testing.emplace(window, carrierWording(&CarrierTexts::testingConnection));
    try {
        auto testing = calls->post(QStringLiteral("/stores/%1/integrations/zimou/test")
                                       .arg(pathSegment(QString::fromStdString(store.id))),
                                   Json(nlohmann::ordered_json{{"apiKey", key.toStdString()}}));
        status = (co_await std::move(testing)).statusCode;
    } catch (...) {
        failure = std::current_exception();
    }
    testing.reset();
    if (!dialog || !window)
        co_return;
    if (failure) {
        showErrorSnackBar(window, merchantFailureWording(carrierWording(&CarrierTexts::connectionFailedPrefix), failure));
        co_return;
    }
    if (status == 200)
        showSuccessSnackBar(window, carrierWording(&CarrierTexts::connectionSucceeded));
    else
        showErrorSnackBar(window, carrierWording(&CarrierTexts::connectionTestFailed));
}

// Waits for the write; shows `done` (closing the dialog while it is shown) or
// `failedPrefix` + the failure, also when the dialog was closed meanwhile.
QCoro::Task<> writeFromDialog(QPointer<QWidget> dialog, Store store, IntegrationsEdit edit, FieldNames names, Wording done,
                              Wording failedPrefix, QString logPrefix)
{
    const OutcomePlace told(dialog);
    std::exception_ptr failure;
    try {
        auto saving = saveIntegration(told.get(), std::move(store), std::move(edit),
                                      {.publishAndClose = false, .reportFailure = false, .names = std::move(names)});
        co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCWarning(lcRatesCopy).noquote() << logPrefix + describeSaveFailure(failure);
        told.showError(merchantFailureWording(failedPrefix, failure));
        co_return;
    }
    if (Route* route = dialog ? Route::of(dialog) : nullptr)
        route->dismiss();
    told.showSuccess(done);
}

}  // namespace

// --- Noest ---

void showNoestDialog(QWidget* context, const Store& opener)
{
    const Store store = latestStore(context, opener);
    const auto& member = store.integrations.noest;
    openKeyPairDialog(context, store,
                      {.name = QStringLiteral("noest"),
                       .title = carrierWording(&CarrierTexts::noestTitle),
                       .first = {.name = QStringLiteral("noestToken"),
                                 .label = carrierWording(&CarrierTexts::accessToken),
                                 .hint = QStringLiteral("a3f9c21b7d4e..."),
                                 .text = member ? QString::fromStdString(member->token) : QString(),
                                 .masked = true},
                       .second = {.name = QStringLiteral("noestGuid"),
                                  .label = carrierWording(&CarrierTexts::noestGuid),
                                  .hint = QStringLiteral("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"),
                                  .text = member ? QString::fromStdString(member->guid) : QString(),
                                  .leftToRight = true},
                       .switchSubtitle = carrierWording(&CarrierTexts::noestSwitch),
                       .connected = member.has_value(),
                       .active = member ? member->active : false,
                       .write = keyPairWrite(&StoreIntegrations::noest, member, &NoestDeliveryIntegration::token,
                                             &NoestDeliveryIntegration::guid)});
}

CarrierCardLayout noestCardLayout(CarrierCallsRef calls)
{
    CarrierCardLayout blueprint;
    blueprint.name = QStringLiteral("noest");
    blueprint.state = [](const StoreIntegrations& i) { return carrierStateOf(i.noest); };
    blueprint.logo = [](QWidget* parent, CarrierState state, int size) {
        return carrierMark(parent, QStringLiteral("NO"), QColor(0x1E88E5), state.active, size);
    };
    blueprint.view = [calls](const QWidget* context) {
        const auto& t = RootScope::translationsOf(context).app().integrations().noest();
        CarrierView view;
        view.title = t.noest();
        view.description = t.connectYourStoreToNoestFast();
        view.connect = action(QStringLiteral("Connect"), t.connectMyStore(), {}, "link", false, showNoestDialog);
        view.connected = {
            action(QStringLiteral("CopyRates"), t.copyRates(), t.copyRates(), "content_copy", true,
                   [calls](QWidget* c, const Store& s) { showCopyRatesDialog(c, s, CopyCarrier::noest, calls); }),
            action(QStringLiteral("Settings"), carrierTexts(context).settings(), carrierTexts(context).settings(), "settings",
                   false, showNoestDialog),
            disconnectAction(t.disconnect(), t.disconnect(),
                             [](const i18n::Translations& texts) {
                                 return texts.app().integrations().noest().confirmDisconnectNoestServiceFromYour();
                             },
                             replaceMember(&StoreIntegrations::noest, std::optional<NoestDeliveryIntegration>{}))};
        return view;
    };
    return blueprint;
}

// --- Procolis ---

void showProcolisDialog(QWidget* context, const Store& opener)
{
    const Store store = latestStore(context, opener);
    const auto& member = store.integrations.procolis;
    openKeyPairDialog(context, store,
                      {.name = QStringLiteral("procolis"),
                       .title = carrierWording(&CarrierTexts::procolisTitle),
                       .first = {.name = QStringLiteral("procolisKey"),
                                 .label = carrierWording(&CarrierTexts::procolisKey),
                                 .hint = QStringLiteral("k7P2x9Qa..."),
                                 .text = member ? QString::fromStdString(member->key) : QString(),
                                 .masked = true},
                       .second = {.name = QStringLiteral("procolisToken"),
                                  .label = carrierWording(&CarrierTexts::accessToken),
                                  .hint = QStringLiteral("t4Hq8Zr1Lm6B..."),
                                  .text = member ? QString::fromStdString(member->token) : QString(),
                                  .masked = true,
                                  .note = carrierWording(&CarrierTexts::procolisTokenNote)},
                       .switchSubtitle = carrierWording(&CarrierTexts::procolisSwitch),
                       .connected = member.has_value(),
                       .active = member ? member->active : false,
                       .write = keyPairWrite(&StoreIntegrations::procolis, member, &ProcolisDeliveryIntegration::key,
                                             &ProcolisDeliveryIntegration::token)});
}

CarrierCardLayout procolisCardLayout(CarrierCallsRef calls)
{
    CarrierCardLayout blueprint;
    blueprint.name = QStringLiteral("procolis");
    blueprint.state = [](const StoreIntegrations& i) { return carrierStateOf(i.procolis); };
    blueprint.logo = [](QWidget* parent, CarrierState state, int size) {
        return carrierMark(parent, QStringLiteral("PC"), QColor(0x607D8B), state.active, size);
    };
    blueprint.view = [calls](const QWidget* context) {
        const auto& t = RootScope::translationsOf(context).app().integrations().procolis();
        CarrierView view;
        view.title = t.procolis();
        view.description = t.connectYourStoreToProcolisShipping();
        view.connect = action(QStringLiteral("Connect"), t.connectMyStore(), {}, "link", false, showProcolisDialog);
        view.connected = {
            action(QStringLiteral("CopyRates"), t.copyRates(), t.copyRates(), "content_copy", true,
                   [calls](QWidget* c, const Store& s) { showCopyRatesDialog(c, s, CopyCarrier::procolis, calls); }),
            action(QStringLiteral("Settings"), carrierTexts(context).settings(), carrierTexts(context).settings(), "settings",
                   false, showProcolisDialog),
            disconnectAction(t.disconnect(), t.disconnect(),
                             [](const i18n::Translations& texts) {
                                 return texts.app().integrations().procolis().confirmDisconnectProcolisServiceFromYour();
                             },
                             replaceMember(&StoreIntegrations::procolis, std::optional<ProcolisDeliveryIntegration>{}))};
        return view;
    };
    return blueprint;
}

// --- Zimou Express ---

void showZimouDialog(QWidget* context, const Store& opener, CarrierCallsRef calls)
{
    const Store store = latestStore(context, opener);
    const auto& member = store.integrations.zimou;
    auto* key = carrierField({.name = QStringLiteral("zimouKey"),
                              .label = carrierWording(&CarrierTexts::apiKey),
                              .hint = carrierWording(&CarrierTexts::zimouKeyHint),
                              .text = member ? QString::fromStdString(member->apiKey) : QString(),
                              .rules = {requiredRule()},
                              .live = false,
                              .masked = true});
    auto* active = carrierSwitch(QStringLiteral("zimouActive"), carrierWording(&CarrierTexts::enableIntegration), {}, member ? member->active : true);
    auto* silent = carrierSwitch(QStringLiteral("zimouSilent"), carrierWording(&CarrierTexts::zimouSilentMode),
                                 carrierWording(&CarrierTexts::zimouSilentModeLine), member ? member->silentMode : false);
    // The test and, for a connected store, the disconnect without confirmation.
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    auto* test = new QPushButton(glyphIcon(icons::rounded("wifi_tethering"), RootScope::themeOf(context).colors.primary, 18),
                                 QString());
    showWording(test, carrierWording(&CarrierTexts::testConnection), context);
    test->setObjectName(QStringLiteral("zimouTest"));
    test->setProperty("variant", QStringLiteral("text"));
    row->addWidget(test);
    row->addStretch(1);
    QPushButton* disconnect = nullptr;
    if (member) {
        const QColor error = RootScope::themeOf(context).colors.error;
        disconnect = new QPushButton(glyphIcon(icons::rounded("link_off"), error, 18), QString());
        showWording(disconnect, carrierWording(&CarrierTexts::disconnect), context);
        disconnect->setObjectName(QStringLiteral("zimouDialogDisconnect"));
        disconnect->setProperty("variant", QStringLiteral("text"));
        disconnect->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(error.name()));
        row->addWidget(disconnect);
    }
    QPointer<QWidget> window(context->window());
    auto* fields = carrierColumn({carrierText(carrierWording(&CarrierTexts::zimouIntro),
                                              QStringLiteral("zimouIntro")),
                                  key, active, silent, carrierAdvice(carrierWording(&CarrierTexts::zimouAdvice)),
                                  actions});
    auto* dialog = new FormDialog(
        {.title = carrierWording(&CarrierTexts::zimouTitle),
         .fields = fields,
         .validate = [key] { return checkFields({key}); },
         .onSubmit =
             [window, store, key, active, silent,
              names = FieldNames{.member = "zimou", .fields = {namedField("apiKey", key)}}]() -> QCoro::Task<std::any> {
                 QPointer<QWidget> shown(key);
                 if (window)
                     showInfoSnackBar(window, [](const i18n::Translations& t) { return t.integrations().simpleCarriers().saving(); });
                 const std::string apiKey = key->text().trimmed().toStdString();
                 const bool isActive = active->isOn();
                 const bool isSilent = silent->isOn();
                 // What the dialog changed laid over the member as it stands when the write is sent.
                 const std::optional<ZimouExpressDeliveryIntegration>& opened = store.integrations.zimou;
                 ZimouExpressDeliveryIntegration mine =
                     opened.value_or(ZimouExpressDeliveryIntegration{.id = "default", .autoSend = false});
                 mine.apiKey = apiKey;
                 mine.active = isActive;
                 mine.silentMode = isSilent;
                 IntegrationsEdit edit = changedMember(&StoreIntegrations::zimou, opened, std::move(mine));
                 auto writing = writeFromDialog(
                     shown, store, std::move(edit), names,
                     [](const i18n::Translations& t) { return t.integrations().simpleCarriers().zimouSaved(); },
                     [](const i18n::Translations& t) { return t.integrations().simpleCarriers().saveFailedPrefix(); },
                     QStringLiteral("Zimou Express save: "));
                 co_await std::move(writing);
                 co_return std::any();
             },
         .showCancelButton = true,
         .popOnSuccess = false});
    dialog->setObjectName(QStringLiteral("zimouDialog"));
    QObject::connect(test, &QPushButton::clicked, dialog, [dialog, window, store, key, calls] {
        const QString typed = key->text().trimmed();
        if (typed.isEmpty()) {
            showErrorSnackBar(window, carrierWording(&CarrierTexts::enterApiKeyFirst));
            return;
        }
        startDetached(testZimouKey(QPointer<QWidget>(dialog), window, store, typed, calls));
    });
    if (disconnect) {
        QObject::connect(disconnect, &QPushButton::clicked, dialog, [dialog, window, store] {
            showInfoSnackBar(window, [](const i18n::Translations& t) { return t.integrations().simpleCarriers().removing(); });
            startDetached(writeFromDialog(
                QPointer<QWidget>(dialog), store,
                replaceMember(&StoreIntegrations::zimou, std::optional<ZimouExpressDeliveryIntegration>{}), FieldNames{},
                [](const i18n::Translations& t) { return t.integrations().simpleCarriers().zimouDisconnected(); },
                [](const i18n::Translations& t) { return t.integrations().simpleCarriers().disconnectFailedPrefix(); },
                                          QStringLiteral("Zimou Express disconnect: ")));
        });
    }
    askBeforeLeavingFieldEdits(dialog);
    openFormDialog(context, dialog);
}

CarrierCardLayout zimouCardLayout(CarrierCallsRef calls)
{
    CarrierCardLayout blueprint;
    blueprint.name = QStringLiteral("zimou");
    blueprint.state = [](const StoreIntegrations& i) { return carrierStateOf(i.zimou); };
    blueprint.logo = [](QWidget* parent, CarrierState state, int size) {
        const QColor primary = RootScope::themeOf(parent).colors.primary;
        return carrierGlyphMark(parent, icons::rounded("delivery_dining"), primary, state.active, size);
    };
    blueprint.view = [calls](const QWidget* context) {
        const auto open = [calls](QWidget* c, const Store& s) { showZimouDialog(c, s, calls); };
        const CarrierTexts& t = carrierTexts(context);
        CarrierView view;
        view.title = QStringLiteral("Zimou Express");
        view.description = t.zimouDescription();
        view.connect = action(QStringLiteral("Connect"), t.connect(), {}, "link", false, open);
        view.connected = {
            action(QStringLiteral("CopyRates"), t.copyRates(), t.copyRates(), "content_copy", true,
                   [calls](QWidget* c, const Store& s) { showCopyRatesDialog(c, s, CopyCarrier::zimou, calls); }),
            action(QStringLiteral("Settings"), t.settings(), t.settings(), "settings", false, open),
            disconnectAction(t.disconnect(), t.disconnect(), carrierWording(&CarrierTexts::zimouDisconnectQuestion),
                             replaceMember(&StoreIntegrations::zimou, std::optional<ZimouExpressDeliveryIntegration>{}))};
        return view;
    };
    return blueprint;
}

// --- Ecomanager ---

void showEcomanagerDialog(QWidget* context, const Store& opener)
{
    const Store store = latestStore(context, opener);
    const auto& member = store.integrations.ecomanager;
    auto* url = carrierField({.name = QStringLiteral("ecomanagerUrl"),
                              .label = carrierWording(&CarrierTexts::ecomanagerUrl),
                              .hint = QStringLiteral("https://my-store.ecomanager.dz"),
                              .text = member ? QString::fromStdString(member->baseUrl) : ecomanagerDefaultBaseUrl(),
                              .rules = {requiredRule(), urlRule(urlMessage())},
                              .live = false,
                              .leftToRight = true});
    auto* token = carrierField({.name = QStringLiteral("ecomanagerToken"),
                                .label = carrierWording(&CarrierTexts::apiToken),
                                .hint = carrierWording(&CarrierTexts::enterApiKey),
                                .text = member ? QString::fromStdString(member->token) : QString(),
                                .rules = {requiredRule()},
                                .live = false,
                                .masked = true});
    auto* active = carrierSwitch(QStringLiteral("ecomanagerActive"), carrierWording(&CarrierTexts::enableIntegration), {}, member ? member->active : true);
    auto* autoSend = carrierSwitch(
        QStringLiteral("ecomanagerAutoSend"), carrierWording(&CarrierTexts::autoSend),
        carrierWording(&CarrierTexts::ecomanagerAutoSendLine),
        member ? member->autoSend : true);
    auto* dialog = new FormDialog(
        {.title = carrierWording(&CarrierTexts::ecomanagerTitle),
         .fields = carrierColumn({carrierText(carrierWording(&CarrierTexts::ecomanagerIntro),
                                              QStringLiteral("ecomanagerIntro")),
                                  url, token, active, autoSend,
                                  carrierAdvice(carrierWording(&CarrierTexts::ecomanagerAdvice))}),
         .validate = [url, token] { return checkFields({url, token}); },
         .onSubmit =
             [store, url, token, active, autoSend,
              names = FieldNames{.member = "ecomanager",
                                 .fields = {namedField("baseUrl", url), namedField("token", token)}}]() -> QCoro::Task<std::any> {
                 QPointer<QWidget> shown(url);
                 const std::string baseUrl = url->text().trimmed().toStdString();
                 const std::string key = token->text().trimmed().toStdString();
                 const bool isActive = active->isOn();
                 const bool isAuto = autoSend->isOn();
                 // What the dialog changed laid over the member as it stands when the write is sent.
                 const std::optional<EcomanagerDeliveryIntegration>& opened = store.integrations.ecomanager;
                 EcomanagerDeliveryIntegration mine = opened.value_or(EcomanagerDeliveryIntegration{});
                 mine.baseUrl = baseUrl;
                 mine.token = key;
                 mine.active = isActive;
                 mine.autoSend = isAuto;
                 IntegrationsEdit edit = changedMember(&StoreIntegrations::ecomanager, opened, std::move(mine));
                 auto writing = writeFromDialog(
                     shown, store, std::move(edit), names,
                     [](const i18n::Translations& t) { return t.integrations().simpleCarriers().ecomanagerLinked(); },
                     [](const i18n::Translations& t) { return t.integrations().simpleCarriers().connectionFailedPrefix(); },
                     QStringLiteral("Ecomanager save: "));
                 co_await std::move(writing);
                 co_return std::any();
             },
         .showCancelButton = true,
         .popOnSuccess = false});
    dialog->setObjectName(QStringLiteral("ecomanagerDialog"));
    askBeforeLeavingFieldEdits(dialog);
    openFormDialog(context, dialog);
}

CarrierCardLayout ecomanagerCardLayout()
{
    CarrierCardLayout blueprint;
    blueprint.name = QStringLiteral("ecomanager");
    blueprint.state = [](const StoreIntegrations& i) { return carrierStateOf(i.ecomanager); };
    blueprint.logo = [](QWidget* parent, CarrierState state, int size) {
        return carrierMark(parent, QStringLiteral("EM"), QColor(0xFB8C00), state.active, size);
    };
    blueprint.view = [](const QWidget* context) {
        const CarrierTexts& t = carrierTexts(context);
        CarrierView view;
        view.title = QStringLiteral("Ecomanager");
        view.description = t.ecomanagerDescription();
        view.connect = action(QStringLiteral("Connect"), t.connect(), {}, "link", false, showEcomanagerDialog);
        view.connected = {
            action(QStringLiteral("Settings"), t.settings(), {}, "settings", false, showEcomanagerDialog),
            disconnectAction(t.disconnect(), t.disconnect(), carrierWording(&CarrierTexts::ecomanagerDisconnectQuestion),
                             replaceMember(&StoreIntegrations::ecomanager, std::optional<EcomanagerDeliveryIntegration>{}))};
        return view;
    };
    return blueprint;
}

}  // namespace selvo::ui::integrations
