#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_button.h"

#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

QString menuCss(const QColor& c)
{
    return c.name(QColor::HexArgb);
}

// Popups are windows of their own: give them the theme and direction of the
// view they open from.
void styleMenu(QMenu* menu, const QWidget* context)
{
    if (RootScope* scope = RootScope::of(context))
        scope->applyTo(menu);
    menu->setLayoutDirection(context->layoutDirection());
    const ColorScheme& c = RootScope::themeOf(context).colors;
    const QString rules = QStringLiteral(
                              "QMenu { background: %1; color: %2; border: 1px solid %3; padding: 6px 0px; }\n"
                              "QMenu::item { padding: 8px 20px; }\n"
                              "QMenu::item:selected { background: %4; }\n"
                              "QMenu::separator { height: 1px; background: %3; margin: 4px 12px; }\n")
                              .arg(menuCss(c.surfaceContainer), menuCss(c.onSurface), menuCss(c.outlineVariant),
                                   menuCss(withOpacity(c.onSurface, 0.08)));
    menu->setStyleSheet(menu->styleSheet() + rules);
    for (QAction* action : menu->actions())
        if (action->menu())
            styleMenu(action->menu(), context);
}

}  // namespace

FilterMenuButton::FilterMenuButton(FillMenu fill, const Wording& tooltip, QWidget* parent)
    : SelvoCard(Options{.radius = 10, .clip = false}, parent)
    , m_fill(std::move(fill))
    , m_button(new FilterIconButton(filter_icons::funnel(), [](const ColorScheme& c) { return c.onSurface; }, 20,
                                    38))
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("filterMenuButton"));
    m_button->setObjectName(QStringLiteral("filterMenuToggle"));
    showTip(m_button, tooltip, parent);
    contentLayout()->setContentsMargins(0, 0, 0, 0);
    setChild(m_button);
    m_menu->setObjectName(QStringLiteral("filterMenu"));
    // A press outside closes the menu and goes no further, so pressing the
    // funnel again closes it rather than opening it anew.
    m_menu->setAttribute(Qt::WA_NoMouseReplay);
    connect(m_button, &QAbstractButton::clicked, this, &FilterMenuButton::toggleMenu);
}

void FilterMenuButton::setNarrow(bool narrow)
{
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    m_button->setMetrics(narrow ? 18 : 20, narrow ? 34 : 38);
}

bool FilterMenuButton::isMenuOpen() const
{
    return m_menu->isVisible();
}

void FilterMenuButton::openMenu()
{
    if (isMenuOpen())
        return;
    fillAndPlace();
}

void FilterMenuButton::fillAndPlace()
{
    m_menu->clear();
    if (m_fill)
        m_fill(m_menu);
    styleMenu(m_menu, this);
    if (isMenuOpen())
        placeUnder(m_menu, this);
    else
        popupUnder(m_menu, this);
}

void FilterMenuButton::changeEvent(QEvent* event)
{
    SelvoCard::changeEvent(event);
    // An open menu stays open in the new language, its current entry kept,
    // and so does an entry's submenu the merchant was in, with its own.
    if (event->type() == QEvent::LanguageChange && isMenuOpen()) {
        QAction* active = m_menu->activeAction();
        const int current = int(m_menu->actions().indexOf(active));
        const QMenu* sub = active && active->menu() && active->menu()->isVisible() ? active->menu() : nullptr;
        const int subCurrent = sub ? int(sub->actions().indexOf(sub->activeAction())) : -1;
        fillAndPlace();
        QAction* again = m_menu->actions().value(current);
        m_menu->setActiveAction(again);
        if (!sub || !again || !again->menu())
            return;
        if (!again->menu()->isVisible()) {
            QKeyEvent open(QEvent::KeyPress, m_menu->isRightToLeft() ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(m_menu, &open);
        }
        again->menu()->setActiveAction(again->menu()->actions().value(subCurrent));
    }
}

void FilterMenuButton::closeMenu()
{
    m_menu->close();
}

void FilterMenuButton::toggleMenu()
{
    if (isMenuOpen())
        closeMenu();
    else
        openMenu();
}

}  // namespace selvo::ui
