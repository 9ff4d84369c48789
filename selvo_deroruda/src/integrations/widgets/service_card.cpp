#include "selvo_deroruda/src/integrations/widgets/service_card.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_card.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_header.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QEvent>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

// The overview panel's body: follows the current store of the holder and
// shows a progress sign while it is absent or another store.
class ServicePanelBody final : public QWidget {
public:
    ServicePanelBody(ServiceCardLayout service, std::string storeId, QWidget* parent)
        : QWidget(parent), m_service(std::move(service)), m_storeId(std::move(storeId))
    {
        setObjectName(m_service.name + QStringLiteral("PanelBody"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Polish && !m_holder) {
            m_holder = ReraviriStoresBloc::of(this);
            if (m_holder)
                connect(m_holder, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
            render();
        }
        if (event->type() == QEvent::LanguageChange && m_holder)
            render();
        return QWidget::event(event);
    }

private:
    void render()
    {
        if (m_content) {
            m_layout->removeWidget(m_content);
            m_content->hide();
            m_content->deleteLater();
        }
        const std::optional<Store>& current = m_holder ? m_holder->state().store : std::optional<Store>();
        m_content = current && current->id == m_storeId ? buildBody(*current) : buildWaiting();
        m_layout->addWidget(m_content);
    }

    QWidget* buildWaiting()
    {
        auto* box = new QWidget(this);
        box->setObjectName(QStringLiteral("servicePanelWaiting"));
        auto* column = new QVBoxLayout(box);
        auto* logo = new SelvoAnimatedLogo(box);
        logo->setFixedSize(36, 36);
        column->addStretch(1);
        column->addWidget(logo, 0, Qt::AlignCenter);
        column->addStretch(1);
        return box;
    }

    QWidget* buildBody(const Store& store)
    {
        const ServiceTexts texts = m_service.texts(this);
        const ServiceState state = m_service.state(store.integrations);
        const Theme& theme = RootScope::themeOf(this);
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* inner = new QWidget(scroll);
        inner->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(0);
        auto* header =
            new IntegrationHeader(m_service.logo(nullptr, state, 48), texts.title, texts.description, state.present, inner);
        column->addWidget(header);
        column->addSpacing(24);
        QPointer<QWidget> window(this->window());
        if (state.present) {
            QList<ServiceAction> tiles;
            if (m_service.tiles)
                tiles = m_service.tiles(this, store);
            else
                tiles = {{.name = m_service.name + QStringLiteral("PanelTile"),
                          .icon = icons::rounded("settings"),
                          .title = texts.tileTitle,
                          .subtitle = texts.tileSubtitle,
                          .closesOverview = m_service.tileClosesOverview,
                          .open = m_service.openSettings}};
            QPointer<ServicePanelBody> self(this);
            for (int i = 0; i < tiles.size(); ++i) {
                const ServiceAction& action = tiles[i];
                if (i > 0)
                    column->addSpacing(8);
                auto* tile = new IntegrationActionTile(
                    new GlyphView(action.icon, theme.colors.primary, 22), action.title, action.subtitle,
                    [self, window, closeFirst = action.closesOverview, open = action.open, store] {
                        if (!self)
                            return;
                        if (!closeFirst) {
                            open(self, store);
                            return;
                        }
                        if (Route* route = Route::of(self))
                            route->dismiss();
                        if (window)
                            open(window, store);
                    },
                    inner);
                tile->setObjectName(action.name);
                column->addWidget(tile);
            }
        } else {
            auto* button = new QPushButton(texts.panelConnectLabel.isEmpty() ? texts.connectLabel : texts.panelConnectLabel, inner);
            button->setObjectName(m_service.name + QStringLiteral("PanelConnect"));
            button->setProperty("variant", QStringLiteral("filled"));
            button->setMinimumHeight(40);
            button->setIcon(glyphIcon(m_service.connectIcon, theme.colors.onPrimary, 18));
            auto open = m_service.connectOpens ? m_service.connectOpens : m_service.openSettings;
            connect(button, &QPushButton::clicked, this, [this, window, open, store] {
                if (Route* route = Route::of(this))
                    route->dismiss();
                if (window)
                    open(window, store);
            });
            column->addWidget(button);
        }
        column->addStretch(1);
        scroll->setWidget(inner);
        scroll->viewport()->setAutoFillBackground(false);
        return scroll;
    }

    ServiceCardLayout m_service;
    std::string m_storeId;
    QPointer<ReraviriStoresBloc> m_holder;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

// One of the service's texts in the language `where` shows, read again on a switch.
Wording serviceWording(const ServiceCardLayout& service, QPointer<QWidget> where, QString ServiceTexts::*text)
{
    return [texts = service.texts, where, text](const i18n::Translations&) {
        return where ? texts(where).*text : QString();
    };
}

void confirmAndDisconnect(QWidget* context, const Wording& question, Store store, IntegrationsEdit edit,
                          DisconnectMode mode)
{
    QPointer<QWidget> guard(context);
    showConfirmDialog(context, question, [guard, store = std::move(store), edit = std::move(edit), mode] {
        if (guard)
            startDetached(disconnectIntegration(guard, store, edit, mode));
    });
}

}  // namespace

ServiceIntegrationCard::ServiceIntegrationCard(ServiceCardLayout service, Store store, QWidget* parent)
    : QWidget(parent), m_service(std::move(service)), m_store(std::move(store))
{
    setObjectName(m_service.name + QStringLiteral("Card"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void ServiceIntegrationCard::setStore(const Store& store)
{
    const bool changed = m_service.state(store.integrations) != m_shown;
    m_store = store;
    if (changed)
        rebuild();
}

bool ServiceIntegrationCard::event(QEvent* event)
{
    if (event->type() == QEvent::Polish && !m_polished) {
        m_polished = true;
        if (RootScope::of(this) != m_builtIn)
            rebuild();
    }
    return QWidget::event(event);
}

void ServiceIntegrationCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

void ServiceIntegrationCard::rebuild()
{
    const ServiceTexts texts = m_service.texts(this);
    m_builtIn = RootScope::of(this);
    m_shown = m_service.state(m_store.integrations);
    IntegrationCard::Options options;
    options.logo = m_service.logo(nullptr, m_shown, 48);
    options.content = integrationCardContent(this, texts.title, texts.description);
    options.key = m_service.name;
    const auto openSettings = [this] { m_service.openSettings(this, m_store); };
    if (!m_shown.present) {
        if (m_service.connectOpens)
            options.onAction = [this] { m_service.connectOpens(this, m_store); };
        else
            options.onAction = openSettings;
        options.actionLabel = texts.connectLabel;
        options.actionIcon = m_service.connectIcon;
    } else if (!m_service.cardDisconnect) {
        options.onAction = openSettings;
        options.actionLabel = texts.manageLabel;
        options.actionIcon = m_service.manageIcon;
    } else {
        QList<QWidget*> buttons;
        if (m_service.cardActions)
            for (const ServiceAction& action : m_service.cardActions(this, m_store))
                buttons << integrationIconButton(this, action.icon, action.title, false, action.name,
                                                 [this, open = action.open] { open(this, m_store); });
        buttons << integrationIconButton(this, icons::rounded("settings"), texts.settingsTooltip, false,
                                         m_service.name + QStringLiteral("Settings"), openSettings)
                << integrationIconButton(this, icons::rounded("link_off"), texts.disconnectTooltip, true,
                                         m_service.name + QStringLiteral("Disconnect"), [this] { confirmDisconnect(); });
        options.trailing = integrationTrailingRow(this, buttons);
    }
    if (m_service.tapOpensSettings)
        options.onTap = openSettings;
    else
        options.onTap = [this] { openServiceOverview(this, m_service, m_store); };
    auto* card = new IntegrationCard(std::move(options), this);
    if (m_card) {
        layout()->removeWidget(m_card);
        m_card->deleteLater();
    }
    m_card = card;
    layout()->addWidget(card);
}

void ServiceIntegrationCard::confirmDisconnect()
{
    // The question in the language shown, also after a switch while it is open.
    confirmAndDisconnect(this, serviceWording(m_service, window(), &ServiceTexts::confirmDisconnect), m_store,
                         m_service.disconnect, m_service.cardDisconnectMode);
}

void openServiceOverview(QWidget* context, const ServiceCardLayout& service, const Store& store)
{
    const Theme& theme = RootScope::themeOf(context);
    const ServiceTexts texts = service.texts(context);
    auto* body = new ServicePanelBody(service, store.id, nullptr);
    QList<QWidget*> actions;
    QPointer<QWidget> opener(context);
    StandardPanelContent* content = nullptr;
    QPushButton* disconnect = nullptr;
    if (service.state(store.integrations).present) {
        const QPointer<QWidget> where(context->window());
        auto* settings = new QPushButton(texts.overviewSettings);
        showWording(settings, serviceWording(service, where, &ServiceTexts::overviewSettings), context);
        settings->setObjectName(service.name + QStringLiteral("OverviewSettings"));
        settings->setProperty("variant", QStringLiteral("tonal"));
        settings->setIcon(glyphIcon(icons::rounded("settings"), theme.colors.onSecondaryContainer, 18));
        QObject::connect(settings, &QPushButton::clicked, settings,
                         [opener, open = service.openSettings, store, settings, closeFirst = service.settingsClosesOverview] {
                             QWidget* target = opener ? opener.data() : settings->window();
                             if (closeFirst)
                                 if (Route* route = Route::of(settings))
                                     route->dismiss();
                             open(target, store);
                         });
        disconnect = new QPushButton(texts.overviewDisconnect);
        showWording(disconnect, serviceWording(service, where, &ServiceTexts::overviewDisconnect), context);
        disconnect->setObjectName(service.name + QStringLiteral("OverviewDisconnect"));
        // Filled on the error colour.
        disconnect->setProperty("variant", QStringLiteral("filled"));
        disconnect->setIcon(glyphIcon(icons::rounded("link_off"), theme.colors.onError, 18));
        disconnect->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }"
                                                 " QPushButton:hover { background: %3; }")
                                      .arg(theme.colors.error.name(), theme.colors.onError.name(),
                                           lerp(theme.colors.error, theme.colors.onError, 0.08).name()));
        actions = {settings, disconnect};
    }
    content = new StandardPanelContent(body, {.mode = PanelMode::automatic, .actions = actions});
    content->setObjectName(service.name + QStringLiteral("Overview"));
    if (disconnect) {
        QPointer<StandardPanelContent> panel(content);
        QObject::connect(disconnect, &QPushButton::clicked, disconnect,
                         [panel, question = serviceWording(service, context->window(), &ServiceTexts::confirmDisconnect),
                          store, edit = service.disconnect,
                          mode = service.overviewDisconnectMode] {
                             if (panel)
                                 confirmAndDisconnect(panel, question, store, edit, mode);
                         });
    }
    openPanel(context, content);
}

QWidget* glyphLogo(QWidget* parent, const Glyph& glyph, const QColor& color, int size)
{
    return new GlyphView(glyph, color, size, parent);
}

QPixmap logoPicture(const QString& resource, int size, bool grey)
{
    // Decoded and scaled once per look: every card of every hub shows one.
    static QHash<QString, QImage> made;
    const QString key = resource + QLatin1Char('|') + QString::number(size) + (grey ? QStringLiteral("|grey") : QString());
    auto found = made.find(key);
    if (found == made.end()) {
        QImage image(resource);
        if (!image.isNull()) {
            image = image.scaled(size * 2, size * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            if (grey) {
                // Grey, the shape's transparency kept.
                image = image.convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < image.height(); ++y) {
                    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                    for (int x = 0; x < image.width(); ++x) {
                        const int level = 90 + qGray(line[x]) * 100 / 255;
                        line[x] = qRgba(level, level, level, qAlpha(line[x]));
                    }
                }
            }
        }
        found = made.insert(key, image);
    }
    if (found->isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(*found);
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

QWidget* pictureLogo(QWidget* parent, const QString& resource, bool vivid, int size)
{
    auto* picture = new QLabel;
    picture->setFixedSize(size, size);
    picture->setAlignment(Qt::AlignCenter);
    if (const QPixmap pixmap = logoPicture(resource, size, !vivid); !pixmap.isNull())
        picture->setPixmap(pixmap);
    if (!vivid) {
        picture->setParent(parent);
        picture->setObjectName(QStringLiteral("logoGrey"));
        return picture;
    }
    auto* mask = new NiceMask(picture, parent);
    mask->setObjectName(QStringLiteral("logoMasked"));
    mask->setFixedSize(size, size);
    return mask;
}

}  // namespace selvo::ui::integrations
