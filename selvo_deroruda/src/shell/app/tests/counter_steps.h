#pragma once

// Steps of the sweeps on the point of sale.

#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/counter/pos/pos_catalogue.h"
#include "selvo_deroruda/src/counter/pos/pos_view.h"
#include "testing/run_task.h"

#include <QAbstractButton>
#include <QTest>

#include <functional>

namespace selvo::ui::testing {

// The counter's button `name`, enabled once a product is in the cart (put there
// first from the grid).
inline std::function<QWidget*()> counterButtonWithCart(const QString& name)
{
    return [name]() -> QWidget* {
        auto* counter = visible<pos::POSView>();
        if (!counter)
            return nullptr;
        if (counter->cart().isEmpty()) {
            pos::ProductGrid* grid = counter->grid();
            if (!selvo::testing::waitUntil([grid] { return grid->isVisible() && !grid->products().empty(); }, 5000))
                return nullptr;
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(0).center().toPoint());
        }
        QAbstractButton* button = nullptr;
        selvo::testing::waitUntil(
            [&] { return (button = visible<QAbstractButton>(name)) != nullptr && button->isEnabled(); }, 3000);
        return button;
    };
}

}  // namespace selvo::ui::testing
