#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <functional>

class QMenu;

namespace selvo::ui {

class FilterIconButton;

// The funnel button that opens the filter menu: a small card holding an icon
// button; pressing it opens the menu under the card (above it where the window
// leaves more room there, its rows scrolling in a low window), or closes it when open.
// The menu's entries are filled in afresh each time it opens.
class FilterMenuButton final : public SelvoCard {
    Q_OBJECT
public:
    using FillMenu = std::function<void(QMenu* menu)>;
    FilterMenuButton(FillMenu fill, const Wording& tooltip, QWidget* parent = nullptr);

    void setNarrow(bool narrow);
    [[nodiscard]] bool isNarrow() const { return m_narrow; }
    [[nodiscard]] FilterIconButton* button() const { return m_button; }
    [[nodiscard]] QMenu* menu() const { return m_menu; }
    [[nodiscard]] bool isMenuOpen() const;

    void openMenu();
    void closeMenu();
    void toggleMenu();

protected:
    void changeEvent(QEvent* event) override;

private:
    // Fills the menu afresh and places it under the card.
    void fillAndPlace();

    FillMenu m_fill;
    FilterIconButton* m_button;
    QMenu* m_menu;
    bool m_narrow = false;
};

}  // namespace selvo::ui
