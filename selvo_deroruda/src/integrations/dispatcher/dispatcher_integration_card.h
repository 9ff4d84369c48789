#pragma once

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/integrations/dispatcher/dispatcher_rules.h"
#include "selvo_deroruda/src/integrations/widgets/service_card.h"

#include <QWidget>

class QComboBox;
class QVBoxLayout;

namespace selvo::ui {

class BusyButton;
class ToggleSwitch;

namespace integrations {

// Present member: connected; the logo is teal while the member is active.
[[nodiscard]] ServiceState dispatcherState(const StoreIntegrations& record);

// The orders dispatch card: "Enable" without a member, else settings and
// "Uninstall" (asked, then awaited and published); a tap opens the panel.
[[nodiscard]] ServiceCardLayout dispatcherCardLayout();

// The dispatch panel's body for the store as it was when the panel opened:
// the strategy menu, its parameters, the automatic switch and Save, which
// replaces only the dispatcher member of the freshest copy of the store.
class DispatcherPanelBody final : public QWidget {
    Q_OBJECT
public:
    explicit DispatcherPanelBody(Store store, QWidget* parent = nullptr);

    void chooseStrategy(StrategyKey key);
    void save();
    [[nodiscard]] StrategyKey strategyKey() const { return m_key; }
    [[nodiscard]] const OrdersDispatchStrategy& strategy() const { return m_strategy; }
    // The record as the panel stands: what Save sends before the merge.
    [[nodiscard]] DispatcherIntegration record() const;
    // The priority editor's order as shown.
    [[nodiscard]] const std::vector<std::string>& priorityIds() const { return m_priorityIds; }
    void movePriority(int from, int to);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<> run();
    void renderParams();
    QWidget* weightsEditor();
    QWidget* roundRobinEditor();
    QWidget* priorityEditor();
    void renderPriorityRows();

    Store m_store;
    bool m_active = true;
    OrdersDispatchStrategy m_strategy;
    StrategyKey m_key = StrategyKey::firstUpdate;
    std::vector<std::string> m_priorityIds;
    QComboBox* m_choice = nullptr;
    QVBoxLayout* m_params = nullptr;
    QWidget* m_priorityList = nullptr;
    ToggleSwitch* m_switch = nullptr;
    BusyButton* m_save = nullptr;
    bool m_saving = false;
};

// Opens the dispatch panel (420 wide as a side panel) for `store`; returns at once.
void showDispatcherPanel(QWidget* context, const Store& store);

}  // namespace integrations
}  // namespace selvo::ui
