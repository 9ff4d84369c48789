#include "selvo_deroruda/src/kit/widgets/filters/open_chip_menu.h"

#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QPointer>

namespace selvo::ui {

namespace {

// The pop-up menu showing now, its submenus followed up to the one opened first.
QMenu* shownPopUp()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    while (menu && qobject_cast<QMenu*>(menu->parentWidget()))
        menu = static_cast<QMenu*>(menu->parentWidget());
    return menu;
}

QWidget* chipOf(const QWidget* widget, const QList<QWidget*>& chips)
{
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget())
        if (chips.contains(w))
            return w;
    return nullptr;
}

QWidget* chipNamed(const QString& name, const QList<QWidget*>& chips)
{
    for (QWidget* chip : chips)
        if (chip && chip->objectName() == name)
            return chip;
    return nullptr;
}

// The controls of a panel the focus can be on, in a fixed order.
QList<QWidget*> focusStops(const QWidget* content)
{
    QList<QWidget*> stops;
    for (QWidget* w : content->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            stops.append(w);
    return stops;
}

}  // namespace

std::optional<OpenChipMenu> OpenChipMenu::of(const QList<QWidget*>& chips)
{
    OpenChipMenu open;
    if (QMenu* menu = shownPopUp()) {
        QWidget* opener = menu->parentWidget();
        if (QWidget* chip = chipOf(opener, chips)) {
            open.m_chip = chip->objectName();
            if (opener != chip)
                open.m_opener = opener->objectName();
            open.m_entry = int(menu->actions().indexOf(menu->activeAction()));
            return open;
        }
    }
    for (QWidget* chip : chips) {
        const QList<Menu*> menus = chip->findChildren<Menu*>();
        for (int i = 0; i < menus.size(); ++i) {
            if (!menus[i]->controller() || !menus[i]->controller()->isOpen() || !menus[i]->content())
                continue;
            open.m_chip = chip->objectName();
            open.m_menu = i;
            open.m_entry = int(focusStops(menus[i]->content()).indexOf(QApplication::focusWidget()));
            return open;
        }
    }
    return std::nullopt;
}

void OpenChipMenu::close() const
{
    if (m_menu < 0) {
        if (QMenu* menu = shownPopUp())
            menu->close();
    }
    // A kit menu goes with its chip.
}

void OpenChipMenu::reopenIn(const QList<QWidget*>& chips) const
{
    QWidget* chip = chipNamed(m_chip, chips);
    if (!chip)
        return;
    if (m_menu >= 0) {
        const QList<Menu*> menus = chip->findChildren<Menu*>();
        Menu* menu = menus.value(m_menu);
        if (!menu || !menu->controller())
            return;
        menu->controller()->open();
        if (QWidget* content = menu->content(); content && m_entry >= 0)
            if (QWidget* stop = focusStops(content).value(m_entry))
                stop->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* opener = m_opener.isEmpty() ? chip : chip->findChild<QWidget*>(m_opener);
    if (!opener)
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(opener))
        button->click();
    else if (!runTap(opener))
        return;
    QMenu* menu = shownPopUp();
    if (menu && chipOf(menu->parentWidget(), chips) == chip)
        menu->setActiveAction(menu->actions().value(m_entry));
}

}  // namespace selvo::ui
