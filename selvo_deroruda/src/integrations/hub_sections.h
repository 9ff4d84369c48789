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
    // `makeCards` makes the cards under the section (a card moved there later
    // would be restyled whole); they are laid out in `columns` columns.
    IntegrationSection(const Glyph& icon, const QString& title, const std::function<QList<QWidget*>(QWidget*)>& makeCards,
                       int columns, QWidget* parent = nullptr);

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

// The hub's sections made so far, in hub order; `setStore` of each card that
// takes the hub's store is collected in `followers`.
struct HubSections final {
    QList<IntegrationSection*> sections;
    std::vector<std::function<void(const Store&)>> followers;
    // Each re-reads a section's translated title.
    std::vector<std::function<void()>> retitles;
};
// Makes the hub's sections `from` to `to` (excluded; the hub has ten) under
// `parent`, for `store`, their cards sending through `calls`, and adds them to `hub`.
void addHubSections(HubSections& hub, QWidget* parent, const Store& store, const IntegrationsCallsRef& calls, int from,
                    int to);

}  // namespace selvo::ui::integrations
