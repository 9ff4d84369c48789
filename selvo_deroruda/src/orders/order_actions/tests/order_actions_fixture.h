#pragma once

// The root view of the order-action dialogs with finders for what is shown.

#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"

#include <QLabel>
#include <QPushButton>

namespace selvo::ui::testing {

class OrderActionsFixture : public StoresFixture {
public:
    // The texts of every visible label, one a line.
    [[nodiscard]] QString visibleText() const
    {
        QString all;
        for (auto* label : window->findChildren<QLabel*>())
            if (label->isVisible())
                all += label->text() + QLatin1Char('\n');
        return all;
    }
    template <typename W>
    W* visible(const QString& name) const
    {
        for (auto* w : window->findChildren<W*>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    [[nodiscard]] QPushButton* buttonWithText(const QString& text) const
    {
        for (auto* b : window->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == text)
                return b;
        return nullptr;
    }
};

}  // namespace selvo::ui::testing
