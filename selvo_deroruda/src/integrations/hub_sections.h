#pragma once

// The hub's sections: a numbered header over a grid of cards whose column
// count follows the window's width, and the ten sections of the hub.

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"
#include "selvo_deroruda/src/kit/core/icons.h"

#include <QWidget>

#include <functional>

class QGridLayout;

namespace selvo::ui::integrations {

class IntegrationSection final : public QWidget {
    Q_OBJECT
public:
    IntegrationSection(const Glyph& icon, const QString& title, int count, QList<QWidget*> cards,
                       QWidget* parent = nullptr);

    // Lays the cards out again when the count changed.
    void setColumns(int columns);
    [[nodiscard]] int columns() const { return m_columns; }
    void setTitle(const QString& title);

private:
    QList<QWidget*> m_cards;
    QGridLayout* m_grid;
    QWidget* m_title;
    int m_columns = 0;
};

// The sections in hub order, for `store`, their cards sending through `calls`;
// `setStore` of each card that takes the hub's store is collected in `followers`.
struct HubSections final {
    QList<IntegrationSection*> sections;
    std::vector<std::function<void(const Store&)>> followers;
    // Re-reads the translated section titles.
    std::function<void()> retitle;
};
[[nodiscard]] HubSections buildHubSections(QWidget* parent, const Store& store, const IntegrationsCallsRef& calls);

}  // namespace selvo::ui::integrations
