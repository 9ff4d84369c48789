// A form dialog keeps its content whole when the content grows after it has
// opened: rows a change shows on a later turn, a status card, loaded lists.

#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>

namespace selvo::ui::testing {
namespace {

class FormDialogFit : public KitFixture {};

TEST_F(FormDialogFit, theDialogGrowsWithRowsAddedAfterItOpenedWhileTheWindowHoldsIt)
{
    open(1280, 720);
    auto* fields = new QWidget;
    auto* rows = new QVBoxLayout(fields);
    rows->addWidget(new QLabel(QStringLiteral("First row")));
    auto* dialog = new FormDialog({.title = QStringLiteral("Create Advanced Filter"), .fields = fields});
    openFormDialog(window.get(), dialog);
    advance(400);  // opened: its entrance no longer lays it out at every step
    const int before = dialog->height();
    auto* body = dialog->findChild<QScrollArea*>(QStringLiteral("formBody"));
    ASSERT_NE(body, nullptr);

    // Made now, shown by their layout on a later turn, as a rebuilt builder's rows are.
    for (int i = 0; i < 6; ++i) {
        auto* row = new QLabel(QStringLiteral("Condition %1").arg(i), fields);
        row->setMinimumHeight(40);
        rows->addWidget(row);
    }
    settle();
    settle();
    EXPECT_GT(dialog->height(), before + 6 * 40);
    EXPECT_EQ(body->verticalScrollBar()->maximum(), 0) << "the body scrolls in a dialog that could be taller";

    // A window too low for it: the dialog stops at the window and its body scrolls.
    for (int i = 0; i < 12; ++i) {
        auto* row = new QLabel(QStringLiteral("More %1").arg(i), fields);
        row->setMinimumHeight(40);
        rows->addWidget(row);
    }
    settle();
    settle();
    EXPECT_LE(dialog->height(), window->height());
    EXPECT_GT(body->verticalScrollBar()->maximum(), 0);
}

// A dialog built at a fixed width wider than a narrow window stands inside it,
// its text wrapped and its buttons in reach, and is as wide as built again in
// a window that holds it.
TEST_F(FormDialogFit, aDialogFixedWiderThanTheWindowTakesTheRoomAndGivesItBack)
{
    open(1280, 800);
    auto* content = new QWidget;
    content->setFixedWidth(488);
    auto* column = new QVBoxLayout(content);
    auto* text = new QLabel(QStringLiteral("Les fonctionnalités IA utilisent un service tiers pour traiter votre demande, "
                                           "avec les images, la voix et les informations de la boutique que vous joignez."));
    text->setWordWrap(true);
    column->addWidget(text);
    auto* agree = new QPushButton(QStringLiteral("Accepter"));
    column->addWidget(agree, 0, Qt::AlignRight);
    auto* route = new DialogRoute(Route::Options{}, content);
    route->open(OverlayHost::rootOf(window.get()));
    advance(400);
    const auto inWindow = [&](const QWidget* w) { return window->rect().contains(QRect(w->mapTo(window.get(), QPoint()), w->size())); };
    const struct {
        int width;
        int dialogWidth;
    } cases[] = {{460, 460 - kDialogInsets.left() - kDialogInsets.right()}, {1280, 488}, {400, 400 - kDialogInsets.left() - kDialogInsets.right()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        window->resize(c.width, 800);
        settle();
        EXPECT_EQ(content->width(), c.dialogWidth);
        EXPECT_TRUE(inWindow(content));
        EXPECT_TRUE(inWindow(agree));
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    }
    route->dismiss();
    settle();
}

// A dialog built with a least height above its layout's stands whole in the
// window: as tall as built where the window holds it, else it takes the room
// of the low window, its list shorter and its buttons in reach.
TEST_F(FormDialogFit, aDialogBuiltTallerThanTheWindowTakesTheRoomAndGivesItBack)
{
    open(1280, 800);
    auto* content = new QWidget;
    content->setFixedWidth(560);
    content->setMinimumHeight(560);
    auto* column = new QVBoxLayout(content);
    auto* list = new QScrollArea;
    column->addWidget(new QLabel(QStringLiteral("Send to Zimou")));
    column->addWidget(list, 1);
    auto* send = new QPushButton(QStringLiteral("Send"));
    column->addWidget(send, 0, Qt::AlignRight);
    auto* route = new DialogRoute(Route::Options{}, content, QMargins(16, 16, 16, 16));
    route->open(OverlayHost::rootOf(window.get()));
    advance(400);
    const auto inWindow = [&](const QWidget* w) { return window->rect().contains(QRect(w->mapTo(window.get(), QPoint()), w->size())); };
    const struct {
        QSize window;
        int dialogHeight;
    } cases[] = {{{1024, 600}, 560}, {{1024, 560}, 560 - 32}, {{1280, 800}, 560}, {{460, 400}, 400 - 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.height());
        window->resize(c.window);
        settle();
        EXPECT_EQ(content->height(), c.dialogHeight);
        EXPECT_TRUE(inWindow(content));
        EXPECT_TRUE(inWindow(send));
    }
    route->dismiss();
    settle();
}

// A bottom sheet, and an adaptive route as a sheet or a dialog, whose wrapped
// text grows once open (a switch to a longer language) grow with it.
TEST_F(FormDialogFit, aSheetGrowsWithItsTextOnceOpen)
{
    const QString shortText = QStringLiteral("Blocks the customer for a while.");
    QString longText;
    for (int i = 0; i < 8; ++i)
        longText += QStringLiteral("Bloque le client pendant un moment, avec les mêmes clés que le paiement. ");
    const struct {
        const char* name;
        std::function<Route*(QWidget* content)> make;
    } cases[] = {
        {"sheet", [](QWidget* content) { return new SheetRoute(Route::Options{}, content); }},
        {"adaptive sheet",
         [](QWidget* content) {
             return new AdaptiveRoute(Route::Options{}, content, Presentation::sheet, [](QSize) { return Presentation::sheet; });
         }},
        {"adaptive dialog",
         [](QWidget* content) {
             return new AdaptiveRoute(Route::Options{}, content, Presentation::dialog, [](QSize) { return Presentation::dialog; });
         }},
    };
    open(460, 720);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* text = new QLabel(shortText);
        text->setWordWrap(true);
        column->addWidget(text);
        column->addWidget(new QPushButton(QStringLiteral("Apply")));
        QPointer<Route> route = c.make(content);
        route->open(OverlayHost::rootOf(window.get()));
        advance(400);
        const int before = content->height();
        text->setText(longText);
        settle();
        settle();
        EXPECT_GT(content->height(), before);
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        route->dismiss();
        settle();
    }
}

}  // namespace
}  // namespace selvo::ui::testing
