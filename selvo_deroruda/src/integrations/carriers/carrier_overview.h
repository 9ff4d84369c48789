#pragma once

// The side panel a carrier card opens on a tap: a body that follows the stores
// holder (the header with the connected mark, then the tiles or the connect
// button) and, when the store was connected at opening, the actions row of
// "Settings" and "Disconnect".

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_card.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QPointer>

#include <QString>

#include <exception>
#include <functional>
#include <vector>

class QPushButton;
class QWidget;

namespace selvo::ui {
class BusyButton;
}

namespace selvo::ui::integrations {

using StoreAction = std::function<void(QWidget* context, const Store& store)>;

// The texts follow a language switch while the panel shows.
struct OverviewTile final {
    const char* icon;
    Wording title;
    Wording subtitle;  // none: the title alone
    QString name;
    bool closesPanel = true;  // false: opens over the panel, with the body as its context
    StoreAction run;          // on the window (closing) or the body, with the current store
};

struct CarrierOverview final {
    QString name;  // the panel <name>Overview, its parts <name>Overview…
    std::function<CarrierState(const StoreIntegrations&)> state;
    std::function<QWidget*(CarrierState state)> logo;
    Wording title;
    Wording description;
    Wording connectLabel;
    StoreAction connect;  // after the panel closed, on the window
    std::vector<OverviewTile> tiles;
    Wording settingsLabel;
    StoreAction settings;  // with the card's context, over the panel
    Wording disconnectLabel;
    // With the panel's content as context; it decides when the panel closes.
    StoreAction disconnect;
};

void openCarrierOverview(QWidget* card, const Store& store, CarrierOverview overview);

// The overview of a card: the card kind's name, state and logo, the view's
// title, description and connect action, and its "Settings" and "Disconnect"
// labels with the settings action, the texts made again in the window's
// language when read; the caller adds the tiles and the panel's disconnect.
[[nodiscard]] CarrierOverview carrierOverviewOf(const CarrierCardLayout& kind, const QWidget* card);

// The frame of a carrier's settings panel on `content`: the title and subtitle,
// `form` in a scroll area, and the footer card of "Run setup wizard" (runs
// `openWizard`), its note and Save (runs `save`), its texts following the
// language; answers the Save button.
// Object names: <prefix>SettingsTitle, <prefix>SettingsFooter,
// <prefix>RunWizard, <prefix>SettingsSave.
struct SettingsPanelTexts final {
    Wording title;
    Wording subtitle;
    Wording wizard;
    Wording note;
    Wording save;
};
BusyButton* buildCarrierSettingsPanel(QWidget* content, const QString& prefix, const SettingsPanelTexts& texts,
                                      QWidget* form, std::function<void()> save, std::function<void()> openWizard);

// The end of a settings save that came back: while the opener lives, the store
// goes to its holder, the panel closes and `saved` shows on the opener.
void finishSettingsSave(QWidget* panel, QWidget* opener, const Store& stored, const Wording& saved);

// A settings panel's Save: the edit goes through the save path (not
// published, no report of its own) with `save` busy meanwhile; a press while
// busy sends nothing. A failure is logged as "<courier> settings save: ..."
// and shown as errorFailureWording (an edit refused with model::EntryGone, the
// courier or an entry removed meanwhile: entryGone), the panel left open; an
// answer ends in finishSettingsSave. A panel closed meanwhile tells a failure
// over its window and leaves the answer to its opener, else its window. A
// refusal over a teammate's change names the fields of `names` it is about.
QCoro::Task<> saveCarrierSettings(QPointer<QWidget> panel, QPointer<BusyButton> save, QPointer<QWidget> opener,
                                  Store store, IntegrationsEdit edit, FieldNames names, Wording saved, QString courier);

// Closes the route of `panel` as the merchant's way out (a panel with edits
// asks first), then (next turn, while `opener` lives) runs `open` on the
// opener with the holder's current store; nothing when the merchant stays.
void closeThenOpenOnCurrentStore(QWidget* panel, QWidget* opener, StoreAction open);

}  // namespace selvo::ui::integrations
