#include "selvo_deroruda/src/kit/core/menu_keeper.h"

#include "selvo_deroruda/src/kit/core/app_filter.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>

namespace selvo::ui {

namespace {

// The window a menu belongs to: its first parent that is not a menu.
QWidget* hostWindow(const QMenu* menu)
{
    QWidget* parent = menu->parentWidget();
    while (qobject_cast<QMenu*>(parent))
        parent = parent->parentWidget();
    if (parent)
        return parent->window();
    return QApplication::activeWindow();
}

class MenuKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->isWindow())
                keep(menu);
        return false;
    }

private:
    static void keep(QMenu* menu)
    {
        const QWidget* host = hostWindow(menu);
        if (!host || host == menu || !host->isVisible())
            return;
        const QRect window = host->geometry();  // global, without the frame
        QRect placed = menu->geometry();
        if (auto* parentMenu = qobject_cast<QMenu*>(menu->parentWidget()); parentMenu && parentMenu->isVisible()) {
            const QRect beside = parentMenu->geometry();
            if (placed.right() > window.right() && beside.left() - placed.width() >= window.left())
                placed.moveRight(beside.left() - 1);
            else if (placed.left() < window.left() && beside.right() + placed.width() <= window.right())
                placed.moveLeft(beside.right() + 1);
        }
        placed = keptInside(placed.translated(-window.topLeft()), window.size()).translated(window.topLeft());
        if (placed != menu->geometry())
            menu->move(placed.topLeft());
    }
};

}  // namespace

void installMenuKeeper(QApplication* app)
{
    installAppFilterOnce<MenuKeeper>(app, QStringLiteral("selvoMenuKeeper"));
}

}  // namespace selvo::ui
