#pragma once

// The hub card of a delivery company: connected means its member of the
// store's integrations is present; the card shows its connect button or the
// trailing row of icon buttons, and a tap opens the side panel of chips. The
// card follows the current store of the stores holder.

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace selvo::ui {
class ReraviriStoresBloc;
}

namespace selvo::ui::integrations {

struct CarrierState final {
    bool connected = false;
    bool active = false;
    bool operator==(const CarrierState&) const = default;
};

// One operation of a card: a trailing icon button and/or a panel chip.
struct CarrierAction final {
    QString name;     // object names: <card><name> (button), <card>Chip<name> (chip)
    QString label;    // the chip's label
    QString tooltip;  // the button's tooltip; empty: none
    Glyph icon;
    bool tonal = false;
    bool onCard = true;
    bool onPanel = true;
    bool destructive = false;
    std::function<void(QWidget* context, const Store& store)> run;
};

// What the card shows in the current language.
struct CarrierView final {
    QString title;
    QString description;
    CarrierAction connect;                 // shown while not connected
    QString panelConnectLabel;             // the panel chip's label; empty: connect.label
    std::vector<CarrierAction> connected;  // in order
    std::optional<Glyph> panelIcon;        // header icon in place of the badge
    bool panelLogoFollowsState = true;     // false: the panel's logo is never grey
};

struct CarrierCardLayout final {
    QString name;  // "noest": card noestCard, panel noestPanel
    std::function<CarrierState(const StoreIntegrations&)> state;
    std::function<QWidget*(QWidget* parent, CarrierState state, int size)> logo;
    std::function<CarrierView(const QWidget* context)> view;
    // A side panel of its own (OrderDZ); absent: the chips panel.
    std::function<void(QWidget* context, const Store& store)> openPanel;
};

class CarrierCard final : public QWidget {
    Q_OBJECT
public:
    CarrierCard(CarrierCardLayout blueprint, Store store, QWidget* parent = nullptr);

    [[nodiscard]] const Store& store() const { return m_store; }
    [[nodiscard]] CarrierState shown() const { return m_shown; }

protected:
    bool event(QEvent* event) override;

private:
    void follow(const Store& store);
    void rebuild();

    CarrierCardLayout m_blueprint;
    Store m_store;
    CarrierState m_shown;
    QWidget* m_card = nullptr;
    bool m_following = false;
    bool m_placed = false;
    const QObject* m_builtIn = nullptr;  // the scope whose texts it shows; another under the window rebuilds it
};

// A side panel's body that follows the stores holder: what `build` makes for the
// store with `storeId` while it is the current one, a progress sign otherwise.
class CarrierPanelBody final : public QWidget {
    Q_OBJECT
public:
    // `column` is the scrolling column (20 of margins) the builder fills.
    using Build = std::function<void(CarrierPanelBody* body, QVBoxLayout* column, const Store& store)>;
    CarrierPanelBody(std::string storeId, Build build, const QString& name);

    [[nodiscard]] std::optional<Store> currentStore() const;

protected:
    bool event(QEvent* event) override;

private:
    void render();

    std::string m_storeId;
    Build m_build;
    QPointer<ReraviriStoresBloc> m_holder;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

// A text of the card's view, made again in the window's language when read
// (the card itself may be made anew meanwhile); `shown` once the window is gone.
[[nodiscard]] Wording carrierViewWording(const CarrierCardLayout& blueprint, QPointer<QWidget> window, QString shown,
                                         std::function<QString(const CarrierView&)> pick);

// Opens the chips panel of a card for `store` (built from it once).
void openCarrierPanel(QWidget* context, const CarrierCardLayout& blueprint, const Store& store);

// Asks `question`, then disconnects with `edit`: by default without waiting
// (the holder follows the answer; a failure shows the error snack bar); a
// waited or panel disconnect runs on `context` while it lives, else the window.
void confirmCarrierDisconnect(QWidget* context, const Wording& question, const Store& store, IntegrationsEdit edit,
                              DisconnectMode mode = DisconnectMode::card);

// The painted logo of a company: its initials on a rounded tint of `color`
// (grey when not vivid), or a glyph.
[[nodiscard]] QWidget* carrierMark(QWidget* parent, const QString& letters, const QColor& color, bool vivid, int size);
[[nodiscard]] QWidget* carrierGlyphMark(QWidget* parent, const Glyph& glyph, const QColor& color, bool vivid, int size);

// The state of a member: present, and present with `active`.
template <typename T>
[[nodiscard]] CarrierState carrierStateOf(const std::optional<T>& member)
{
    return {member.has_value(), member.has_value() && member->active};
}

}  // namespace selvo::ui::integrations
