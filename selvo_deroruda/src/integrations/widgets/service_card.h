#pragma once

// The hub card pattern of the store services (AI, custom fields, payment
// methods, Google Analytics): connected means the card's member is present;
// the card shows its connect button or its trailing settings and disconnect
// buttons, a tap opens the overview panel, whose body follows the current store.

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/integrations/hub_rules.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"

#include <QWidget>

#include <functional>

class QPixmap;

namespace selvo::ui::integrations {

struct ServiceTexts final {
    QString title;
    QString description;
    QString connectLabel;       // the member absent
    QString manageLabel;        // the member present, when the card keeps its button (custom fields)
    QString settingsTooltip;
    QString disconnectTooltip;
    QString confirmDisconnect;
    QString overviewSettings;
    QString overviewDisconnect;
    QString tileTitle;
    QString tileSubtitle;
    QString panelConnectLabel;  // the overview body's connect button; empty: connectLabel
};

// A card button (its tooltip the title) or an overview tile beyond settings and disconnect.
struct ServiceAction final {
    QString name;  // object name
    Glyph icon;
    QString title;
    QString subtitle;
    bool closesOverview = true;  // a tile: the overview closes before `open`
    std::function<void(QWidget* context, const Store& store)> open;
};

struct ServiceCardLayout final {
    QString name;  // object names: <name>Card, <name>Settings, <name>Disconnect, ...
    std::function<ServiceTexts(const QWidget* context)> texts;
    std::function<ServiceState(const StoreIntegrations&)> state;
    std::function<QWidget*(QWidget* parent, ServiceState state, int size)> logo;
    Glyph connectIcon;
    Glyph manageIcon;
    bool cardDisconnect = true;        // false: disconnected from the overview only
    bool tileClosesOverview = false;   // the body's tile closes the overview first
    bool settingsClosesOverview = false;  // the overview's settings button closes it first (screens)
    bool tapOpensSettings = false;     // no overview panel: a tap on the card opens the settings
    DisconnectMode cardDisconnectMode = DisconnectMode::card;  // waited: the answer is published
    DisconnectMode overviewDisconnectMode = DisconnectMode::panel;  // waited: closes once published
    std::function<void(QWidget* context, const Store& store)> connectOpens;  // absent: openSettings
    std::function<void(QWidget* context, const Store& store)> openSettings;
    IntegrationsEdit disconnect;       // the member made none
    // Connected: buttons before the card's settings button, for the card's store.
    std::function<QList<ServiceAction>(const QWidget* context, const Store& store)> cardActions;
    // Connected: the overview's tiles for the current store; absent, the one settings tile.
    std::function<QList<ServiceAction>(const QWidget* context, const Store& store)> tiles;
};

class ServiceIntegrationCard final : public QWidget {
    Q_OBJECT
public:
    ServiceIntegrationCard(ServiceCardLayout service, Store store, QWidget* parent = nullptr);

    // The hub's new store; the card is rebuilt only when what it shows changed.
    void setStore(const Store& store);
    [[nodiscard]] const Store& store() const { return m_store; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void confirmDisconnect();
    bool m_polished = false;
    const QObject* m_builtIn = nullptr;  // the scope whose texts it shows; another under the window rebuilds it

    ServiceCardLayout m_service;
    Store m_store;
    ServiceState m_shown;
    QWidget* m_card = nullptr;
};

// Opens the overview panel of the service card for `store`.
void openServiceOverview(QWidget* context, const ServiceCardLayout& service, const Store& store);

// The logo parts of the cards: a glyph in a colour, and the bundled picture,
// through the gradient mask when `vivid`, else grey.
[[nodiscard]] QWidget* glyphLogo(QWidget* parent, const Glyph& glyph, const QColor& color, int size);
[[nodiscard]] QWidget* pictureLogo(QWidget* parent, const QString& resource, bool vivid, int size);
// A resource's picture for a logo of `size` (twice as many pixels), grey or in its colours.
[[nodiscard]] QPixmap logoPicture(const QString& resource, int size, bool grey);

}  // namespace selvo::ui::integrations
