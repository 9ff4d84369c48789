#pragma once

#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"

#include <QPointer>

class QToolButton;

namespace selvo::ui::store_settings {

// A presence page over the stores holder: redrawn on each of its states and
// on a language change, with the loading logo while there is no store.
class PresencePage : public SettingsPage {
public:
    // An empty `storeId` follows the current store whatever its id.
    PresencePage(QString storeId, QWidget* parent);

protected:
    // The route's store (routeStore), or the current one without a route store id.
    [[nodiscard]] const Store* store() const;
    // Takes the holder of the scope.
    void takeStores();
    // Takes the holder, follows it and draws once.
    void followStores();
    // Draws from the store; called only with one.
    virtual void render(const Store& store) = 0;
    void retranslate() override { redraw(); }
    void redraw();

    QString m_storeId;
    QPointer<ReraviriStoresBloc> m_stores;
};

// A flat icon button of a card row.
[[nodiscard]] QToolButton* presenceIconButton(const QString& name, const Glyph& glyph, const QColor& color, QWidget* parent);

}  // namespace selvo::ui::store_settings
