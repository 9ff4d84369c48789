#include "selvo_deroruda/src/integrations/carriers/carrier_overview.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_card.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_header.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include <QFrame>
#include <QLabel>
#include <QLoggingCategory>
#include <QScrollArea>

#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcCarrierSetup)

namespace selvo::ui::integrations {

namespace {

// The body: the header, then the tiles (connected) or the connect button.
void buildOverviewBody(const std::shared_ptr<CarrierOverview>& overview, CarrierPanelBody* body, QVBoxLayout* column,
                       const Store& store)
{
    const Theme& theme = RootScope::themeOf(body);
    const i18n::Translations& texts = RootScope::translationsOf(body);  // the body is made again on a switch
    const CarrierState state = overview->state(store.integrations);
    QWidget* inner = column->parentWidget();
    column->addWidget(new IntegrationHeader(overview->logo(state), overview->title.in(texts),
                                            overview->description.in(texts), state.connected, inner));
    column->addSpacing(24);
    QPointer<QWidget> window(body->window());
    QPointer<CarrierPanelBody> self(body);
    if (!state.connected) {
        auto* button = new QPushButton(glyphIcon(icons::rounded("link"), theme.colors.onPrimary, 18),
                                       overview->connectLabel.in(texts), inner);
        button->setObjectName(overview->name + QStringLiteral("OverviewConnect"));
        button->setProperty("variant", QStringLiteral("filled"));
        button->setMinimumHeight(40);
        QObject::connect(button, &QPushButton::clicked, body, [self, window, run = overview->connect] {
            if (!self)
                return;
            const std::optional<Store> current = self->currentStore();
            if (Route* route = Route::of(self))
                route->dismiss();
            if (current && window)
                run(window, *current);
        });
        column->addWidget(button);
        return;
    }
    for (const OverviewTile& tile : overview->tiles) {
        auto* made = new IntegrationActionTile(
            new GlyphView(icons::rounded(tile.icon), theme.colors.primary, 22), tile.title.in(texts),
            tile.subtitle.in(texts),
            [self, window, tile] {
                if (!self)
                    return;
                const std::optional<Store> current = self->currentStore();
                if (!current)
                    return;
                if (!tile.closesPanel) {
                    tile.run(self, *current);
                    return;
                }
                if (Route* route = Route::of(self))
                    route->dismiss();
                if (window)
                    tile.run(window, *current);
            },
            inner);
        made->setObjectName(tile.name);
        column->addWidget(made);
        column->addSpacing(8);
    }
}

}  // namespace

void openCarrierOverview(QWidget* card, const Store& store, CarrierOverview overview)
{
    const Theme& theme = RootScope::themeOf(card);
    auto shared = std::make_shared<CarrierOverview>(std::move(overview));
    const QString name = shared->name + QStringLiteral("Overview");
    auto* body = new CarrierPanelBody(
        store.id,
        [shared](CarrierPanelBody* self, QVBoxLayout* column, const Store& current) {
            buildOverviewBody(shared, self, column, current);
        },
        name + QStringLiteral("Body"));
    QList<QWidget*> actions;
    QPushButton* settings = nullptr;
    QPushButton* disconnect = nullptr;
    if (shared->state(store.integrations).connected) {
        settings = new QPushButton(glyphIcon(icons::rounded("settings"), theme.colors.onSecondaryContainer, 18),
                                   QString());
        showWording(settings, shared->settingsLabel, card);
        settings->setObjectName(name + QStringLiteral("Settings"));
        settings->setProperty("variant", QStringLiteral("tonal"));
        disconnect = new QPushButton(glyphIcon(icons::rounded("link_off"), theme.colors.onError, 18), QString());
        showWording(disconnect, shared->disconnectLabel, card);
        disconnect->setObjectName(name + QStringLiteral("Disconnect"));
        disconnect->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 18px;"
                                                 " padding: 8px 16px; }")
                                      .arg(theme.colors.error.name(), theme.colors.onError.name()));
        actions = {settings, disconnect};
    }
    auto* content = new StandardPanelContent(body, {.mode = PanelMode::automatic, .actions = actions});
    content->setObjectName(name);
    QPointer<StandardPanelContent> panel(content);
    QPointer<QWidget> opener(card);
    if (settings) {
        QObject::connect(settings, &QPushButton::clicked, settings, [opener, panel, store, shared] {
            if (opener)
                shared->settings(opener, store);
            else if (panel)
                shared->settings(panel, store);
        });
        QObject::connect(disconnect, &QPushButton::clicked, disconnect, [panel, store, shared] {
            if (panel)
                shared->disconnect(panel, store);
        });
    }
    openPanel(card, content);
}

BusyButton* buildCarrierSettingsPanel(QWidget* content, const QString& prefix, const SettingsPanelTexts& texts,
                                      QWidget* form, std::function<void()> save, std::function<void()> openWizard)
{
    const Theme& theme = RootScope::themeOf(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto* title = new QLabel;
    showWording(title, texts.title, content);
    title->setObjectName(prefix + QStringLiteral("SettingsTitle"));
    title->setFont(theme.text.titleLarge.withWeight(700).font());
    column->addWidget(title);
    auto* subtitle = new QLabel;
    showWording(subtitle, texts.subtitle, content);
    subtitle->setWordWrap(true);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(subtitle);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(form);
    column->addWidget(scroll, 1);
    askBeforeLeavingFieldEdits(form);
    auto* footer = new QFrame;
    const QString footerName = prefix + QStringLiteral("SettingsFooter");
    footer->setObjectName(footerName);
    footer->setStyleSheet(
        QStringLiteral("QFrame#%1 { border: 1px solid rgba(0,0,0,0.08); border-radius: 12px; }").arg(footerName));
    auto* footerColumn = new QVBoxLayout(footer);
    auto* wizard = new QPushButton(glyphIcon(icons::rounded("auto_fix_high"), theme.colors.primary, 18), QString());
    showWording(wizard, texts.wizard, content);
    wizard->setObjectName(prefix + QStringLiteral("RunWizard"));
    wizard->setProperty("variant", QStringLiteral("outlined"));
    footerColumn->addWidget(wizard);
    auto* note = new QLabel;
    showWording(note, texts.note, content);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    footerColumn->addWidget(note);
    auto* saveButton = new BusyButton(QString(), icons::rounded("check"));
    showWording(saveButton, texts.save, content);
    saveButton->setObjectName(prefix + QStringLiteral("SettingsSave"));
    saveButton->setProperty("variant", QStringLiteral("filled"));
    markMainAction(saveButton);  // Enter in the form's fields saves
    footerColumn->addWidget(saveButton);
    column->addWidget(footer);
    QObject::connect(saveButton, &QPushButton::clicked, content, std::move(save));
    QObject::connect(wizard, &QPushButton::clicked, content, std::move(openWizard));
    return saveButton;
}

void finishSettingsSave(QWidget* panel, QWidget* opener, const Store& stored, const Wording& saved)
{
    if (!opener)
        return;
    if (ReraviriStoresBloc* holder = ReraviriStoresBloc::of(opener))
        holder->add(reraviri_stores_event::Set{stored});
    if (Route* route = Route::of(panel))
        route->dismiss();
    showSuccessSnackBar(opener, saved);
}

CarrierOverview carrierOverviewOf(const CarrierCardLayout& kind, const QWidget* card)
{
    const CarrierView view = kind.view(card);
    const QPointer<QWidget> window(card->window());
    const auto reread = [&kind, window](QString shown, std::function<QString(const CarrierView&)> pick) {
        return carrierViewWording(kind, window, std::move(shown), std::move(pick));
    };
    CarrierOverview overview;
    overview.name = kind.name;
    overview.state = kind.state;
    overview.logo = [logo = kind.logo](CarrierState state) { return logo(nullptr, state, 48); };
    overview.title = reread(view.title, [](const CarrierView& v) { return v.title; });
    overview.description = reread(view.description, [](const CarrierView& v) { return v.description; });
    overview.connectLabel = reread(view.connect.label, [](const CarrierView& v) { return v.connect.label; });
    overview.connect = view.connect.run;
    const auto labelOf = [](const QString& name) {
        return [name](const CarrierView& v) {
            for (const CarrierAction& action : v.connected)
                if (action.name == name)
                    return action.label;
            return QString();
        };
    };
    for (const CarrierAction& action : view.connected) {
        if (action.name == QLatin1String("Settings")) {
            overview.settingsLabel = reread(action.label, labelOf(action.name));
            overview.settings = action.run;
        } else if (action.name == QLatin1String("Disconnect")) {
            overview.disconnectLabel = reread(action.label, labelOf(action.name));
        }
    }
    return overview;
}

QCoro::Task<> saveCarrierSettings(QPointer<QWidget> panel, QPointer<BusyButton> save, QPointer<QWidget> opener,
                                  Store store, IntegrationsEdit edit, FieldNames names, Wording saved, QString courier)
{
    if (!save || save->isBusy())
        co_return;
    save->setBusy(true);
    // The panel may be closed while the save is on its way: the window still tells how it ended.
    const OutcomePlace told(panel);
    std::exception_ptr failure;
    Store stored;
    try {
        auto saving = saveIntegration(panel.data(), std::move(store), std::move(edit),
                                      {.publishAndClose = false, .reportFailure = false, .names = std::move(names)});
        stored = co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (save)
        save->setBusy(false);
    // The edit refused (the courier disconnected meanwhile, a field changed there too): nothing was sent,
    // and the panel says why.
    if (failure && refusedUnsent(failure)) {
        told.showError(merchantFailureWording({}, failure));
        co_return;
    }
    if (failure) {
        qCWarning(lcCarrierSetup).noquote() << courier + QStringLiteral(" settings save: ") + describeSaveFailure(failure);
        told.showError(errorFailureWording(failure));
        co_return;
    }
    finishSettingsSave(panel, opener ? opener.data() : told.get(), stored, saved);
}

void closeThenOpenOnCurrentStore(QWidget* panel, QWidget* opener, StoreAction open)
{
    QPointer<QWidget> caller(opener);
    auto openNext = [caller, open = std::move(open)] {
        QTimer::singleShot(0, caller, [caller, open] {
            if (!caller)
                return;
            ReraviriStoresBloc* holder = ReraviriStoresBloc::of(caller);
            if (holder && holder->state().store)
                open(caller, *holder->state().store);
        });
    };
    // The panel's typed edits are asked about first; Cancel keeps it and opens nothing.
    if (Route* route = Route::of(panel))
        route->requestDismiss(std::move(openNext));
    else
        openNext();
}

}  // namespace selvo::ui::integrations
