#pragma once

#include "selvo_deroruda/src/shared/resources/dynamic_filter.h"

#include <QWidget>

#include <functional>

class QMenu;

namespace selvo::ui {

// The chip of one filter: its label and value as its language writes them
// ("Status: Active", "Statut : Actif") after its icon (the push pin when
// pinned), tinted with a primary border while active. A tap reactivates an
// inactive pinned filter, else runs the action's tap, else opens the chip's
// menu (values, sub-entries, Edit, Pin/Unpin, Remove).
class DynamicFilterChip final : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onEdit;
        std::function<void()> onRemove;
        std::function<void()> onTogglePin;
        std::function<void()> onReactivate;  // inactive pinned filters only
        // Opens the value selector of a sub-entry that picks among values.
        std::function<void(const DynamicFilterAction&)> onChooseValue;
    };
    DynamicFilterChip(DynamicFilter filter, Callbacks callbacks, QWidget* parent = nullptr);

    [[nodiscard]] const DynamicFilter& filter() const { return m_filter; }
    // The label alone when the filter has no value text.
    [[nodiscard]] QString text() const;
    // The menu as it opens now (tests read its entries).
    void fillMenu(QMenu* menu) const;
    void tap();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DynamicFilter m_filter;
    Callbacks m_callbacks;
};

// Adds the entries of `actions` to `menu` (separators, submenus, icons and
// labels); `onEntry` runs when an entry is chosen.
void addDynamicFilterEntries(QMenu* menu, const std::vector<DynamicFilterAction>& actions,
                             const std::function<void(const DynamicFilterAction&)>& onEntry);

}  // namespace selvo::ui
