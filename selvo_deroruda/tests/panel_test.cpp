#include "selvo_deroruda/tests/kit_fixture.h"
#include "selvo_deroruda/widgets/panel.h"
#include "selvo_deroruda/widgets/selvo_card.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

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
        EXPECT_EQ(qobject_cast<DrawerRoute*>(route) != nullptr, c.side);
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

}  // namespace
}  // namespace selvo::ui::testing
