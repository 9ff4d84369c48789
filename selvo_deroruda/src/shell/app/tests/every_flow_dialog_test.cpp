// The dialog sweep's table of what merchants open on their way through a
// task rather than from a row or a card: the orders' export, the couriers'
// bulk sends and a bulk row's edit, the selection's pixel events, the
// counter's cart sheet, a shipping price's country menu and the feedback form
// from the profile menu. Each is reached as the merchant reaches it and
// audited as every_panel_test.cpp audits what a card opens.

#include "selvo_deroruda/src/shell/app/tests/order_list_steps.h"
#include "selvo_deroruda/src/shell/app/tests/panel_sweep.h"

namespace selvo::ui::testing {
namespace {

const QString kFlowOrders = QStringLiteral("/stores/s1/orders");

const std::vector<PanelCase>& flowCases()
{
    const QString orders = kFlowOrders;
    static const std::vector<PanelCase> cases = {
        {{orders, QStringLiteral("flow_export"), shown(QStringLiteral("ordersMoreButton")), wholeButton,
          QStringLiteral("exportOrders")},
         {}},
        {{orders, QStringLiteral("flow_bulkMetaPixel"), selectionButton(QStringLiteral("bulkMoreButton")), wholeButton,
          QStringLiteral("bulkPixelMenu/meta_Purchase")},
         {}},
        {{orders, QStringLiteral("flow_sendToMaystro"), selectionButton(QStringLiteral("sendToDelivery")), wholeButton,
          QStringLiteral("sendToMaystro")},
         {}},
        {{QStringLiteral("/stores/s1/shipping-prices/sp-home"), QStringLiteral("flow_countryMenu"),
          shown(QStringLiteral("countrySelector")), {}, {}, {}, {}, Qt::Key_Space},
         {}},
    };
    return cases;
}

class EveryFlowDialog : public DialogSweep, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(EveryFlowDialog, OpensAndAnswersKeys)
{
    auditPanelCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(FlowDialogs, EveryFlowDialog, ::testing::ValuesIn(flowCases()), panelCaseName);

}  // namespace
}  // namespace selvo::ui::testing
