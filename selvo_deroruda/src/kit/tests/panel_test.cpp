#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::testing {
namespace {

class Panels : public KitFixture {
protected:
    Route* openStandard(PanelMode mode, PanelOptions options = {}, QList<QWidget*> actions = {})
    {
        auto* body = new QLabel(QStringLiteral("Panel body"));
        body->setObjectName(QStringLiteral("panelBody"));
        body->setMinimumHeight(120);
        StandardPanelContent::Options o;
        o.mode = mode;
        o.actions = actions;
        options.mode = mode;
        auto* content = new StandardPanelContent(body, o);
        content->setObjectName(QStringLiteral("content"));
        Route* route = openPanel(window.get(), content, options);
        advance(400);
        return route;
    }
};

TEST_F(Panels, compactWindowsGetASheetAndWideOnesASidePanel)
{
    struct Case {
        int width;
        PanelMode mode;
        bool side;
    };
    const Case cases[] = {{499, PanelMode::panel, false}, {499, PanelMode::automatic, false},
                          {500, PanelMode::automatic, true}, {500, PanelMode::panel, true},
                          {1400, PanelMode::sheet, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        open(c.width, 700);
        Route* route = openStandard(c.mode);
        EXPECT_EQ(isSidePanel(route), c.side);
        auto* content = find<StandardPanelContent>("content");
        EXPECT_EQ(content->isSideLayout(), c.side);
        EXPECT_EQ(find<QToolButton>("panelCloseButton") != nullptr, c.side);
        EXPECT_EQ(find<ButtomSheetHandler>("bottomSheetHandle") != nullptr, !c.side);
        EXPECT_EQ(find<SelvoCard>("panelFrame")->fillColor().alpha(), 255);  // the page never shows through
        const QRect g = content->geometry();
        if (c.side) {
            EXPECT_EQ(g.right(), c.width - 1);
            EXPECT_EQ(g.height(), 700);
        } else {
            EXPECT_EQ(g.width(), c.width);
            EXPECT_EQ(g.bottom(), 699);
            EXPECT_LE(g.height(), 700 * 0.8 + 1);
        }
    }
}

// A window resized across the compact width while a panel is up turns the
// panel into the other layout; the field inside keeps its text and the focus.
TEST_F(Panels, followsTheWindowAcrossTheCompactWidthKeepingWhatWasTyped)
{
    struct Case {
        int from;
        int to;
        PanelMode mode;
        bool side;
    };
    const Case cases[] = {{460, 900, PanelMode::automatic, true},
                          {900, 460, PanelMode::automatic, false},
                          {460, 1200, PanelMode::panel, true},
                          {1200, 460, PanelMode::panel, false},
                          {460, 900, PanelMode::sheet, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 to %2, mode %3").arg(c.from).arg(c.to).arg(int(c.mode)).toStdString());
        open(c.from, 700, Language::ar);
        auto* field = new QLineEdit;
        field->setObjectName(QStringLiteral("typed"));
        StandardPanelContent::Options o;
        o.mode = c.mode;
        o.width = 420;
        auto* content = new StandardPanelContent(field, o);
        Route* route = openPanel(window.get(), content, {.mode = c.mode});
        advance(400);
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Nour"));

        window->resize(c.to, 700);
        advance(16);
        EXPECT_EQ(isSidePanel(route), c.side);
        EXPECT_EQ(route->objectName(), c.side ? QStringLiteral("sidePanelRoute") : QStringLiteral("bottomSheetRoute"));
        EXPECT_EQ(content->isSideLayout(), c.side);
        EXPECT_EQ(find<QLineEdit>("typed"), field);
        EXPECT_EQ(field->text(), QStringLiteral("Nour"));
        EXPECT_TRUE(field->hasFocus());
        auto* chip = find<QWidget>("panelCloseChip");
        EXPECT_EQ(chip && chip->isVisible(), c.side);
        auto* handle = find<ButtomSheetHandler>("bottomSheetHandle");
        EXPECT_EQ(handle && handle->isVisible(), !c.side);
        const QRect g = content->geometry();
        if (c.side) {
            EXPECT_EQ(g.left(), 0);  // the end edge, right to left
            EXPECT_EQ(g.height(), 700);
            EXPECT_EQ(find<QWidget>("panelFrame")->width(), 420);
        } else {
            EXPECT_EQ(g.width(), c.to);
            EXPECT_EQ(g.bottom(), 699);
            EXPECT_EQ(find<QWidget>("panelFrame")->width(), c.to - 24);
        }
        route->dismiss();
        advance(400);
    }
}

TEST_F(Panels, sidePanelSitsAtTheLeftEdgeRightToLeftWithTheChipOnItsRight)
{
    open(900, 600, Language::ar);
    openStandard(PanelMode::automatic);
    const QRect g = find<StandardPanelContent>("content")->geometry();
    EXPECT_EQ(g.left(), 0);
    auto* chip = find<QToolButton>("panelCloseButton");
    auto* frame = find<QWidget>("panelFrame");
    EXPECT_GT(chip->mapTo(window.get(), QPoint()).x(), frame->mapTo(window.get(), QPoint()).x());
    shot(QStringLiteral("side_panel_ar_light"));
}

// Open while the language switches, a side panel moves to the new end edge with its chip.
TEST_F(Panels, aSidePanelMovesToTheEndEdgeOfTheLanguageSwitchedTo)
{
    open(900, 600, Language::en);
    openStandard(PanelMode::automatic);
    auto* content = find<StandardPanelContent>("content");
    ASSERT_EQ(content->geometry().right(), window->width() - 1);
    for (const Language language : {Language::ar, Language::fr}) {
        SCOPED_TRACE(int(language));
        selvo::testing::runTask(scope->setLanguage(language));
        advance(100);
        const QRect g = content->geometry();
        if (language == Language::ar)
            EXPECT_EQ(g.left(), 0);
        else
            EXPECT_EQ(g.right(), window->width() - 1);
        auto* chip = find<QToolButton>("panelCloseButton");
        const int chipX = chip->mapTo(window.get(), QPoint()).x();
        EXPECT_EQ(language == Language::ar ? chipX > g.left() : chipX < g.right(), true);
    }
}

TEST_F(Panels, slidesInFromBeyondTheEndEdgeOrShowsAtOnce)
{
    open(900, 600);
    auto* body = new StandardPanelContent(new QLabel("x"), {});
    openPanel(window.get(), body, {});
    advance(16);
    EXPECT_GT(body->geometry().left(), 900 - body->width());
    advance(400);
    EXPECT_EQ(body->geometry().right(), 899);

    auto* instant = new StandardPanelContent(new QLabel("y"), {});
    PanelOptions options;
    options.useDrawerSlideAnimation = false;
    Route* route = openPanel(window.get(), instant, options);
    settle();
    EXPECT_EQ(instant->geometry().right(), 899);
    route->dismiss();
    settle();
    EXPECT_FALSE(overlay()->entries().contains(route));
}

TEST_F(Panels, completesWithTheValueOrWithNothing)
{
    open(900, 600);
    std::optional<std::optional<QString>> result;
    auto run = [&](QWidget* content) {
        result.reset();
        auto task = [](QWidget* ctx, QWidget* c, auto& out) -> QCoro::Task<> {
            out = co_await showPanel<QString>(ctx, c);
        }(window.get(), content, result);
        advance(400);
    };
    run(new StandardPanelContent(new QLabel("a"), {}));
    click(find<QToolButton>("panelCloseButton"));
    advance(400);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());

    auto* pick = new QPushButton(QStringLiteral("Pick"));
    pick->setObjectName(QStringLiteral("pick"));
    QObject::connect(pick, &QPushButton::clicked, pick, [pick] { Route::of(pick)->close(QStringLiteral("chosen")); });
    run(new StandardPanelContent(pick, {}));
    click(pick);
    advance(400);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QStringLiteral("chosen"));
}

// Save closes the panel on the first click of a double click; the second
// lands where the page's "+" lies under Save and must not press it. A double
// click begun after the close still does.
TEST_F(Panels, theSecondClickOfADoubleClickOnSaveDoesNotReachThePageBelow)
{
    open(900, 600);
    int added = 0;
    auto* plus = new QPushButton(QStringLiteral("+"), window.get());
    plus->setGeometry(820, 540, 56, 40);
    plus->show();
    QObject::connect(plus, &QPushButton::clicked, [&] { ++added; });
    const auto doubleClickSecondHalf = [](QWidget* target) {
        const QPointF at = QRectF(target->rect()).center();
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &twice);
        QMouseEvent up(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(target, &up);
    };
    auto* save = new QPushButton(QStringLiteral("Save"));
    QObject::connect(save, &QPushButton::clicked, save, [save] { Route::of(save)->close(true); });
    openPanel(window.get(), new StandardPanelContent(save, {}));
    advance(400);
    QTest::mouseClick(save, Qt::LeftButton);
    doubleClickSecondHalf(plus);
    advance(400);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(topRoute(), nullptr);

    openPanel(window.get(), new StandardPanelContent(new QLabel(QStringLiteral("a")), {}));
    advance(400);
    topRoute()->dismiss();
    advance(400);
    ASSERT_EQ(topRoute(), nullptr);
    QTest::mousePress(plus, Qt::LeftButton);
    QTest::mouseRelease(plus, Qt::LeftButton);
    doubleClickSecondHalf(plus);
    EXPECT_EQ(added, 2);
}

// A panel over a panel (an offer form over the modifiers) shows one close
// chip, its own; the one below comes back when it closes.
TEST_F(Panels, aPanelAboveHidesTheCloseChipBelow)
{
    open(900, 600);
    const auto chipOf = [](Route* route) { return route->findChild<QWidget*>(QStringLiteral("panelCloseChip")); };
    Route* below = openStandard(PanelMode::automatic);
    ASSERT_NE(chipOf(below), nullptr);
    EXPECT_TRUE(chipOf(below)->isVisible());
    Route* above = openPanel(window.get(), new StandardPanelContent(new QLabel(QStringLiteral("form")), {.width = 420}));
    advance(400);
    EXPECT_TRUE(chipOf(above)->isVisible());
    EXPECT_FALSE(chipOf(below)->isVisible());
    above->dismiss();
    advance(400);
    EXPECT_TRUE(chipOf(below)->isVisible());
}

// A child that does not scroll its own body, taller than the room a low
// window leaves a sheet or a side panel: its texts keep their height and the
// sheet scrolls to its last button; one that scrolls its own body is left as
// it is; the sheet takes its child's height where it fits.
TEST_F(Panels, aChildTallerThanTheRoomScrollsWhole)
{
    const auto column = [](int notes) {
        auto* child = new QWidget;
        auto* rows = new QVBoxLayout(child);
        for (int i = 0; i < notes; ++i) {
            auto* note = new QLabel(QStringLiteral("Uses the same cool-down keys as the checkout's rate limits; "
                                                   "the block lasts the time chosen below. %1").arg(i));
            note->setWordWrap(true);
            rows->addWidget(note);
        }
        auto* apply = new QPushButton(QStringLiteral("Apply block"));
        apply->setObjectName(QStringLiteral("applyBlock"));
        rows->addWidget(apply);
        return child;
    };
    const struct {
        QSize window;
        int notes;
        bool scrolls;
    } cases[] = {{{460, 600}, 12, true}, {{1024, 600}, 24, true}, {{460, 900}, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notes);
        open(c.window.width(), c.window.height());
        auto* content = new StandardPanelContent(column(c.notes), {});
        Route* route = openPanel(window.get(), content, {});
        advance(400);
        settle();
        EXPECT_TRUE(window->rect().contains(content->geometry()));
        for (const QLabel* note : content->findChildren<QLabel*>())
            EXPECT_GE(note->height(), note->heightForWidth(note->width()));
        auto* apply = content->findChild<QPushButton*>(QStringLiteral("applyBlock"));
        ASSERT_NE(apply, nullptr);
        auto* scroll = content->findChild<QScrollArea*>(QStringLiteral("panelBodyScroll"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, c.scrolls);
        scroll->ensureWidgetVisible(apply);
        EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(apply->mapTo(scroll->viewport(), QPoint()), apply->size())));
        shot(QStringLiteral("panel_scrolls_%1x%2").arg(c.window.width()).arg(c.window.height()));
        route->dismiss();
        advance(400);
    }
    // A child with a scroll area of its own keeps it alone.
    open(460, 600);
    auto* own = new QScrollArea;
    own->setWidget(column(12));
    auto* content = new StandardPanelContent(own, {});
    openPanel(window.get(), content, {});
    advance(400);
    EXPECT_EQ(content->findChild<QScrollArea*>(QStringLiteral("panelBodyScroll")), nullptr);
}

TEST_F(Panels, actionsRowOnlyWhenThereAreActions)
{
    open(900, 600);
    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("panelSave"));
    openStandard(PanelMode::automatic, {}, {save});
    EXPECT_TRUE(save->isVisible());
    EXPECT_GT(save->mapTo(window.get(), QPoint()).y(), find<QLabel>("panelBody")->mapTo(window.get(), QPoint()).y());
    shot(QStringLiteral("side_panel_en_light"));
}

TEST_F(Panels, informationPanelShowsTheActiveBadgeOrTheTrailingIcon)
{
    open(900, 600, Language::fr);
    PanelContent::Options o;
    o.title = QStringLiteral("Yalidine");
    o.subtitle = QStringLiteral("Livraison dans les 58 wilayas");
    o.isActive = true;
    o.actions = {{QStringLiteral("Paramètres"), icons::rounded("settings"), [] {}, false},
                 {QStringLiteral("Déconnecter"), icons::rounded("link_off"), [] {}, true}};
    openPanel(window.get(), new PanelContent(o));
    advance(400);
    EXPECT_EQ(find<QLabel>("activeBadge")->text(), QStringLiteral("Actif"));
    EXPECT_NE(find<QPushButton>("panelAction1"), nullptr);
    shot(QStringLiteral("panel_content_fr_light"));
}

// The information panel is made before it opens: its close button, read then,
// speaks the window's language.
TEST_F(Panels, informationPanelMadeBeforeItOpensSpeaksTheWindowsLanguage)
{
    const struct {
        Language language;
        QString close;
        QString active;
    } cases[] = {
        {Language::ar, QStringLiteral("إغلاق"), QStringLiteral("مثبت")},
        {Language::fr, QStringLiteral("Fermer"), QStringLiteral("Actif")},
        {Language::en, QStringLiteral("Close"), QStringLiteral("Active")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        open(900, 600, c.language);
        PanelContent::Options o;
        o.title = QStringLiteral("Yalidine");
        o.isActive = true;
        auto* content = new PanelContent(o);
        openPanel(window.get(), content);
        advance(400);
        auto* close = content->findChild<QToolButton*>(QStringLiteral("panelCloseButton"));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->toolTip().toStdString(), c.close.toStdString());
        EXPECT_EQ(find<QLabel>("activeBadge")->text().toStdString(), c.active.toStdString());
    }
}

// Made before it opens, its action chips take the window's theme: in a dark
// window an icon in the light theme's ink was dark on dark.
TEST_F(Panels, informationPanelMadeBeforeItOpensTakesTheWindowsTheme)
{
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(static_cast<int>(brightness));
        open(900, 600, Language::en, brightness);
        const Glyph settings = icons::rounded("settings");
        PanelContent::Options o;
        o.title = QStringLiteral("Yalidine");
        o.actions = {{QStringLiteral("Settings"), settings, [] {}, false}};
        auto* content = new PanelContent(o);
        openPanel(window.get(), content);
        advance(400);
        auto* chip = find<QPushButton>("panelAction0");
        ASSERT_NE(chip, nullptr);
        const QColor ink = RootScope::themeOf(window.get()).colors.onSurface;
        EXPECT_EQ(chip->icon().pixmap(16).toImage(), glyphIcon(settings, ink, 16).pixmap(16).toImage());
    }
}

// A sheet is at least as tall as its content's minimum: a minimum above the
// content's size hint must not push its foot under the window's bottom edge.
TEST_F(Panels, aSheetKeepsItsContentsMinimumHeightInsideTheWindow)
{
    open(460, 700);
    auto* content = new QWidget;
    (new QVBoxLayout(content))->addWidget(new QLabel(QStringLiteral("Sheet")));
    content->setMinimumHeight(300);
    auto* route = new SheetRoute(Route::Options{}, content, 0.95);
    route->open(OverlayHost::rootOf(window.get()));
    advance(400);
    ASSERT_LT(content->sizeHint().height(), 300);
    EXPECT_EQ(content->height(), 300);
    EXPECT_EQ(content->geometry().bottom(), 699);
}

}  // namespace
}  // namespace selvo::ui::testing
