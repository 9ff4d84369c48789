// The screens' pop-ups in a low window, a small laptop's 1024 x 600 and the
// window's least 460 x 600, in both reading directions: each opens inside the
// window, and every row and control in it can be brought into sight, by the
// keys as by the wheel. What is cut off is named.

#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/route_audit.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window's room for a pop-up, in global coordinates.
QRect popupRoom()
{
    QWidget* window = AppFixture::window.get();
    return QRect(window->mapToGlobal(QPoint(0, 0)), window->size())
        .adjusted(kMenuWindowMargin - 1, kMenuWindowMargin - 1, 1 - kMenuWindowMargin, 1 - kMenuWindowMargin);
}

// A menu's rows out of the window, or out of its sight as the keys walk it.
QStringList menuCutOff(QMenu* menu)
{
    QStringList found;
    if (!popupRoom().contains(menu->geometry()))
        found << QStringLiteral("the menu %1 crosses the window's edge").arg(rectText(menu->geometry()));
    const QList<QAction*> rows = menu->actions();
    int walked = 0;
    for (const QAction* row : rows)
        walked += row->isVisible() && !row->isSeparator();
    for (int i = 0; i < walked; ++i) {
        QTest::keyClick(menu, Qt::Key_Down);
        const QAction* current = menu->activeAction();
        if (current && !menu->rect().contains(menu->actionGeometry(const_cast<QAction*>(current))))
            found << QStringLiteral("row \"%1\" out of sight at %2 in the menu's %3 (its rows %4 high)")
                         .arg(current->text(), rectText(menu->actionGeometry(const_cast<QAction*>(current))),
                              rectText(menu->geometry()))
                         .arg(menu->sizeHint().height());
    }
    return found;
}

// A kit panel's controls out of the window, or out of its sight once focused.
QStringList panelCutOff(QWidget* overlay)
{
    QStringList found;
    QWidget* window = AppFixture::window.get();
    auto* scroll = overlay->findChild<QAbstractScrollArea*>(QStringLiteral("menuPanelScroll"));
    if (!scroll)
        return {QStringLiteral("a panel without its scroll")};
    QWidget* panel = scroll->parentWidget();
    const QRect placed(panel->mapTo(window, QPoint(0, 0)), panel->size());
    const QRect room = window->rect().adjusted(kMenuWindowMargin - 1, kMenuWindowMargin - 1, 1 - kMenuWindowMargin,
                                               1 - kMenuWindowMargin);
    if (!room.contains(placed))
        found << QStringLiteral("the panel %1 crosses the window's edge").arg(rectText(placed));
    QWidget* viewport = scroll->viewport();
    for (QWidget* control : controlsInReadingOrder(panel)) {
        control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QRect at(control->mapTo(viewport, QPoint(0, 0)), control->size());
        if (!viewport->rect().contains(at))
            found << QStringLiteral("%1 out of sight at %2").arg(auditPlace(control), rectText(at));
    }
    return found;
}

// What is open over the page: a menu of its own, or a kit panel.
QWidget* openPopup()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    for (OverlayEntry* entry : OverlayHost::of(AppFixture::window.get())->entries())
        if (entry->objectName() == QLatin1String("menuOverlay") && entry->isVisible())
            return entry;
    return nullptr;
}

struct Opener {
    const char* name;
    const char* location;
    const char* control;  // the shown control that opens it
    nlohmann::ordered_json store = nullptr;  // merged into the demo store while it opens
};

// The demo store connected to a sheet with no columns yet: each column can be added.
const nlohmann::ordered_json kSheetWithoutColumns = {
    {"integrations",
     {{"googleSheet",
       {{"id", "sheet4501"}, {"name", "Commandes"}, {"active", true}, {"oauth2", {{"access_token", "demo-grant"}}},
        {"columns", nlohmann::ordered_json::array()}, {"metadata", nlohmann::ordered_json::object()}}}}}};

class PopupRoomAppTest : public AppFixture {
protected:
    void SetUp() override { signInSpeaking(QStringLiteral("en")); }
    void TearDown() override { window->resize(1280, 720); }
};

// The orders and products bars' "All filters" menu was taller than a 1024 x 600
// window, its rows of widgets not scrolling: the lower filters and the saved
// filters' buttons could not be reached. The sheets' add column menu went past
// a 600 high window.
TEST_F(PopupRoomAppTest, EveryPopupFitsALowWindowAndEachRowComesIntoSight)
{
    const Opener openers[] = {
        {"orders filter menu", "/stores/s1/orders", "filterMenuToggle"},
        {"products filter menu", "/stores/s1/products", "filterMenuToggle"},
        {"sheets add column", "/stores/s1/integrations/google-sheets", "sheetAddColumn", kSheetWithoutColumns},
        {"analytics filter", "/stores/s1/analytics", "addFilter"},
    };
    QStringList found;
    for (const QSize size : {QSize(1024, 600), QSize(460, 600)})
        for (const char* language : {"en", "ar"}) {
            signInSpeaking(QString::fromLatin1(language));
            window->resize(size);
            for (const Opener& o : openers) {
                const QString where =
                    QStringLiteral("%1 at %2x%3 in %4: ").arg(QLatin1String(o.name)).arg(size.width()).arg(size.height()).arg(QLatin1String(language));
                const nlohmann::ordered_json kept = server->item("stores", "s1");
                if (!o.store.is_null()) {
                    nlohmann::ordered_json changed = kept;
                    changed.merge_patch(o.store);
                    server->put("stores", changed);
                }
                const auto putBack = qScopeGuard([&] {
                    if (!o.store.is_null())
                        server->put("stores", kept);
                });
                application->router()->go(QString::fromLatin1(o.location));
                settle(200);
                QAbstractButton* control = nullptr;
                waitUntil([&] {
                    for (auto* b : window->findChildren<QAbstractButton*>(QString::fromLatin1(o.control)))
                        if (b->isVisible() && !onPageLeft(b))
                            control = b;
                    return control != nullptr;
                }, 4000);
                if (!control) {
                    found << where + QStringLiteral("no control to open it at %1 (%2 of its name)")
                                         .arg(application->router()->location())
                                         .arg(window->findChildren<QWidget*>(QString::fromLatin1(o.control)).size());
                    continue;
                }
                control->click();
                QWidget* popup = nullptr;
                waitUntil([&] { return (popup = openPopup()) != nullptr; }, 3000);
                if (!popup) {
                    found << where + QStringLiteral("nothing opened");
                    continue;
                }
                settle(100);
                const QStringList cut =
                    qobject_cast<QMenu*>(popup) ? menuCutOff(static_cast<QMenu*>(popup)) : panelCutOff(popup);
                for (const QString& fault : cut)
                    found << where + fault;
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
                if (QWidget* still = QApplication::activePopupWidget())
                    still->close();
                waitUntil([] { return !openPopup(); }, 2000);
            }
        }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace selvo::ui::testing
