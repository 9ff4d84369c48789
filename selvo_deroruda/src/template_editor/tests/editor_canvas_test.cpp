// The canvas inside the editor screen on the stand-in's demo template: rows
// side by side or stacked, the section cards' drop zones and taps, cards
// updated in place (nothing made again for an edit or a selection, fold flags
// and an open menu surviving), the duplicate and delete actions, and
// screenshots at three breakpoints in three languages.
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_editor/canvas_children.h"
#include "selvo_deroruda/src/template_editor/component_card.h"
#include "selvo_deroruda/src/template_editor/component_tile.h"
#include "selvo_deroruda/src/template_editor/components_catalog.h"
#include "selvo_deroruda/src/template_editor/drop_targets.h"
#include "selvo_deroruda/src/template_editor/editor_right_panel.h"
#include "selvo_deroruda/src/template_editor/editor_tabs.h"
#include "selvo_deroruda/src/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/template_editor/section_card.h"
#include "selvo_deroruda/src/template_editor/template_editor_frame.h"
#include "selvo_deroruda/src/template_editor/template_editor_view.h"
#include "selvo_deroruda/widgets/menu/menu_placement.h"
#include "testing/stand_in/stand_in_templates.h"

#include <nlohmann/json.hpp>

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include <array>
#include <functional>
#include <memory>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using template_doc::DragDropSession;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateSchema;
using template_doc::TemplateSelection;
using testing::StoresFixture;
using testing::StoresTestEnv;

class EditorCanvasTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }
    static ordered_json demo(const char* which)
    {
        return ordered_json::parse(selvo::testing::templateHostDemoAnswer(which, server().origin()).body);
    }
    void TearDown() override
    {
        while (DragDropSession::activeDrags() > 0)
            DragDropSession::endDrag();
        screen = nullptr;
        controller.reset();
        StoresFixture::TearDown();
    }

    // The demo template on a handed-in controller; add taps are recorded.
    TemplateEditorView* openEditor(int width, const char* breakpoint = "md", Language language = Language::en,
                                   std::optional<ordered_json> schema = std::nullopt)
    {
        openScreen(width, 900, language);
        const Json raw(schema.value_or(demo("schema")));
        const TemplateData document = TemplateData::fromJson(Json(demo("defaults")));
        controller = std::make_unique<TemplateEditorController>(breakpoint, "home", document, document, raw,
                                                                TemplateSchema::fromMap(raw));
        auto* view = show(new TemplateEditorView(controller.get(), {}, true, std::nullopt));
        advance(50);
        view->viewport()->setActions({.openPanel = [this](QWidget*, const AddComponentTarget& target) {
            opened.push_back(target);
        }});
        return view;
    }
    [[nodiscard]] EditorViewport* viewport() const { return find<TemplateEditorView>(QStringLiteral("templateEditorView"))->viewport(); }
    [[nodiscard]] const std::vector<template_doc::TemplateComponent>& section(const char* key) const
    {
        return controller->data().pages.at("home").sections.at(key).components.vector();
    }
    // Scrolls the canvas so `widget` shows near the top.
    void scrollTo(QWidget* widget) const
    {
        QScrollArea* area = find<TemplateEditorView>(QStringLiteral("templateEditorView"))->frame()->canvasArea();
        area->verticalScrollBar()->setValue(widget->mapTo(area->widget(), QPoint()).y() - 70);
    }

    [[nodiscard]] std::size_t sectionSize(const char* page, const char* key) const
    {
        return controller->data().pages.at(page).sections.at(key).components.size();
    }
    // A click where the card paints `action`.
    void clickAction(ComponentCard* card, ComponentCard::Action action) const
    {
        ASSERT_NE(card, nullptr);
        const QRect box = card->actionRect(action);
        ASSERT_FALSE(box.isEmpty());
        QTest::mouseClick(card, Qt::LeftButton, {}, box.center());
        settle();
    }
    // A click the way a real pointer arrives: at a window position, so what
    // lies on top there takes it; moved over, pressed, moved a little (under
    // the drag distance) and released.
    void pointerClick(QWidget* on, QPoint at)
    {
        ASSERT_NE(on, nullptr);
        ASSERT_TRUE(on->isVisible());
        QWindow* handle = window->windowHandle();
        ASSERT_NE(handle, nullptr);
        const QPoint p = on->mapTo(window.get(), at);
        QTest::mouseMove(handle, p);
        QTest::mousePress(handle, Qt::LeftButton, {}, p);
        QTest::mouseMove(handle, p + QPoint(2, 1));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, p + QPoint(2, 1));
        advance(300);
    }

    std::unique_ptr<TemplateEditorController> controller;
    std::vector<AddComponentTarget> opened;
};

TEST_F(EditorCanvasTest, RowsSectionsAndTheirDropZones)
{
    openEditor(1280);
    EditorViewport* canvas = viewport();
    EXPECT_EQ(canvas->maximumWidth(), 840);  // "md" on a wide window
    // The "row" row: two cards side by side, equal shares; a "column" row stacks.
    SectionCardWidget* promo = canvas->sectionCard(2, "promo_start");
    SectionCardWidget* highlights = canvas->sectionCard(2, "promo_end");
    ASSERT_TRUE(promo && highlights);
    EXPECT_EQ(promo->mapToGlobal(QPoint()).y(), highlights->mapToGlobal(QPoint()).y());
    EXPECT_NEAR(promo->width(), highlights->width(), 1);
    EXPECT_EQ(highlights->mapToGlobal(QPoint()).x() - (promo->mapToGlobal(QPoint()).x() + promo->width()), 8);

    // Three components: the top zone, the entries, the end zone at index 3, whose tap selects and opens.
    SectionCardWidget* layouts = canvas->sectionCard(3, "layouts");
    ASSERT_NE(layouts, nullptr);
    EXPECT_TRUE(layouts->topZone()->isVisible());
    EXPECT_EQ(layouts->entries()->count(), 3);
    EXPECT_EQ(layouts->endZone()->targetInfo().sectionInsertIndex, 3);
    EXPECT_FALSE(layouts->emptyZone()->isVisible());
    click(layouts->endZone());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (AddComponentTarget{.layoutIndex = 3, .sectionId = "layouts", .sectionInsertIndex = 3}));
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 3, .section = "layouts"}));

    // An empty section: the one zone, at index 0.
    SectionCardWidget* spare = canvas->sectionCard(5, "spare");
    ASSERT_NE(spare, nullptr);
    EXPECT_TRUE(spare->emptyZone()->isVisible());
    EXPECT_FALSE(spare->topZone()->isVisible());
    EXPECT_FALSE(spare->endZone()->isVisible());
    click(spare->emptyZone());
    EXPECT_EQ(opened.back(), (AddComponentTarget{.layoutIndex = 5, .sectionId = "spare", .sectionInsertIndex = 0}));

    // The grid of five in two columns: lines 2, 2, 1 and a filler cell; the full slot offers no add tap.
    ComponentTileAndSlots* grid = canvas->tile("grid_five");
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->childrenArea(), nullptr);
    EXPECT_EQ(grid->childrenArea()->findChildren<QWidget*>(QStringLiteral("gridFillerCell")).size(), 1);
    ComponentTileAndSlots* card = canvas->tile("custom_card");
    ASSERT_TRUE(card && card->slotBlock());
    QWidget* media = card->slotBlock()->findChild<QWidget*>(QStringLiteral("slotRun-media"));
    ASSERT_NE(media, nullptr);
    for (SlotDropTarget* gap : media->findChildren<SlotDropTarget*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(gap->hasTapAction());

    // A wide "lg" canvas is 1180; below 600 px 95 % of the window.
    controller->setBreakpoint("lg");
    settle();
    EXPECT_EQ(canvas->maximumWidth(), 1180);
    resizeWindow(500, 900);
    EXPECT_EQ(canvas->maximumWidth(), 475);
}

TEST_F(EditorCanvasTest, EditsAndSelectionsUpdateTheCardsInPlace)
{
    openEditor(1280);
    EditorViewport* canvas = viewport();
    ComponentTileAndSlots* hero = canvas->tile("hero_promo");
    ASSERT_NE(hero, nullptr);
    ComponentCard* heroCard = hero->card();
    controller->selectComponent(2, "promo_start", 0);
    settle();
    EXPECT_TRUE(hero->isSelected());
    EXPECT_TRUE(heroCard->fields().isSelected);

    // An open duplicate menu and a folded slot child stay through edits elsewhere.
    ComponentTileAndSlots* offer = canvas->tile("custom_card");
    auto* inner = [&]() -> QToolButton* {
        for (QToolButton* toggle : offer->findChildren<QToolButton*>(QStringLiteral("slotChildToggle")))
            return toggle;
        return nullptr;
    }();
    ASSERT_NE(inner, nullptr);
    click(inner);
    EXPECT_FALSE(canvas->state().isExpanded("custom_inner"));
    heroCard->trigger(ComponentCard::Action::duplicate);
    DuplicateMenuAnchor* anchor = heroCard->duplicateMenu();
    ASSERT_NE(anchor, nullptr);
    advance(300);

    const long long made = ComponentCard::madeCount();
    controller->updateComponentTitle("Winter sale");
    settle();
    controller->selectComponent(3, "layouts", 0);
    settle();
    controller->selectChildPath(3, "layouts", 0, {3});
    settle();
    EXPECT_EQ(ComponentCard::madeCount(), made) << "an edit or a selection makes no card";
    EXPECT_EQ(canvas->tile("hero_promo"), hero);
    EXPECT_EQ(hero->card(), heroCard);
    EXPECT_EQ(heroCard->displayName(), "Winter sale");
    EXPECT_FALSE(heroCard->fields().isSelected);
    EXPECT_EQ(heroCard->duplicateMenu(), anchor);
    EXPECT_TRUE(anchor->menuController()->isOpen());
    anchor->menuController()->close();
    advance(300);

    // A sibling added before the folded child: the child's tile is kept, still folded.
    controller->addComponentToSlot("slots", 0, "body", 0, {.componentType = "rich_text"});
    settle();
    EXPECT_EQ(section("slots")[0].slotChildren->at("body").size(), 2u);
    EXPECT_FALSE(canvas->state().isExpanded("custom_inner"));
    EXPECT_EQ(ComponentCard::madeCount(), made + 1);  // the new sibling only
    int hiddenBlocks = 0;
    for (SlotChildrenBlock* nested : offer->slotBlock()->findChildren<SlotChildrenBlock*>())
        hiddenBlocks += nested->isHidden() ? 1 : 0;
    EXPECT_EQ(hiddenBlocks, 1);
}

TEST_F(EditorCanvasTest, DuplicateAndDeleteAct)
{
    openEditor(1280);
    EditorViewport* canvas = viewport();
    // Duplicating the last component of a section puts the copy last, selected.
    ComponentTileAndSlots* banner = canvas->tile("custom_banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->card()->hasAction(ComponentCard::Action::aiEdit));
    EXPECT_FALSE(canvas->tile("image_1")->card()->hasAction(ComponentCard::Action::aiEdit));
    clickAction(banner->card(), ComponentCard::Action::duplicate);
    advance(300);
    auto* inPlace = window->findChild<QPushButton*>(QStringLiteral("duplicateInPlace"));
    ASSERT_NE(inPlace, nullptr);
    // Other pages with sections are offered.
    EXPECT_NE(window->findChild<QPushButton*>(QStringLiteral("duplicateTo-product.main")), nullptr);
    click(inPlace);
    settle();
    ASSERT_EQ(section("slots").size(), 4u);
    EXPECT_EQ(section("slots")[3].type, "custom");
    EXPECT_NE(section("slots")[3].instanceId, section("slots")[2].instanceId);
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 4, .section = "slots", .component = 3}));

    // Delete: at once, no dialog.
    clickAction(canvas->tile("image_1")->card(), ComponentCard::Action::remove);
    settle();
    EXPECT_EQ(section("slots").size(), 3u);
    EXPECT_EQ(canvas->tile("image_1"), nullptr);

    // One page only: "To page" holds the disabled "No other pages".
    ordered_json single = demo("schema");
    single["pages"] = {{"home", single["pages"]["home"]}};
    openEditor(1280, "md", Language::en, single);
    viewport()->tile("hero_promo")->card()->trigger(ComponentCard::Action::duplicate);
    advance(300);
    auto* none = window->findChild<QPushButton*>(QStringLiteral("duplicateNoOtherPages"));
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->isEnabled());

    // No pages at all: the one text.
    openEditor(1280, "md", Language::en, ordered_json::object());
    auto* text = viewport()->findChild<QLabel*>(QStringLiteral("templateEditorNoPageSchema"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "No page schema");
}

TEST_F(EditorCanvasTest, DuplicateWithARealPointerAddsOneCopyWhereAsked)
{
    openEditor(1400);
    EditorViewport* canvas = viewport();
    const auto inMenu = [this](const char* name) {
        auto* entry = window->findChild<QPushButton*>(QString::fromLatin1(name));
        return entry && entry->isVisible() ? entry : nullptr;
    };
    const auto gridChild = [&] {
        ComponentTileAndSlots* grid = canvas->tile("grid_five");
        return grid ? grid->childrenArea()->findChild<ComponentCard*>() : nullptr;
    };
    // Where the copy lands: beside a root, beside a grid child, at the end of the product page.
    enum class Lands { rootsOfPromo, gridChildren, productPage };
    const auto counts = [this] {
        return std::array<std::size_t, 3>{sectionSize("home", "promo_start"), section("layouts")[0].children.size(),
                                          sectionSize("product", "main")};
    };
    struct Case {
        const char* what;
        std::function<ComponentCard*()> card;
        const char* entry;
        Lands lands;
    };
    const Case cases[] = {
        {"root in place", [&] { return canvas->tile("hero_promo")->card(); }, "duplicateInPlace", Lands::rootsOfPromo},
        {"root to page", [&] { return canvas->tile("hero_promo")->card(); }, "duplicateTo-product.main", Lands::productPage},
        {"grid child in place", gridChild, "duplicateInPlace", Lands::gridChildren},
        {"grid child to page", gridChild, "duplicateTo-product.main", Lands::productPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComponentCard* card = c.card();
        ASSERT_NE(card, nullptr);
        scrollTo(card);
        settle();
        std::array<std::size_t, 3> expected = counts();
        ++expected[std::size_t(c.lands)];
        pointerClick(card, card->actionRect(ComponentCard::Action::duplicate).center());
        QPushButton* entry = inMenu(c.entry);
        ASSERT_NE(entry, nullptr) << "the menu opens under a real pointer";
        pointerClick(entry, entry->rect().center());
        EXPECT_EQ(inMenu("duplicateInPlace"), nullptr);  // closed
        EXPECT_EQ(counts(), expected) << "exactly one copy, where asked";
    }
}

TEST_F(EditorCanvasTest, PaintedCardsNameTheirPartsAndKeepNamesAtPhoneWidth)
{
    // For screen readers: the card is named by its display name, each action button by its own.
    openEditor(1280);
    ComponentCard* banner = viewport()->tile("custom_banner")->card();
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(banner);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->text(QAccessible::Name), QStringLiteral("Countdown banner"));
    QStringList actions;
    for (int i = 0; i < card->childCount(); ++i)
        if (QAccessibleInterface* child = card->child(i); child && child->role() == QAccessible::Button)
            actions << child->text(QAccessible::Name);
    EXPECT_EQ(actions, (QStringList{QStringLiteral("AI Edit"), QStringLiteral("Duplicate"), QStringLiteral("Delete component")}));
    const QRect remove = banner->actionRect(ComponentCard::Action::remove);
    EXPECT_EQ(card->childAt(banner->mapToGlobal(remove.center()).x(), banner->mapToGlobal(remove.center()).y())
                  ->text(QAccessible::Name),
              QStringLiteral("Delete component"));

    // The keyboard: Space on the card selects it; the arrows walk to its actions.
    banner->setFocus();
    QTest::keyClick(banner, Qt::Key_Space);
    settle();
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 4, .section = "slots", .component = 2}));
    banner = viewport()->tile("custom_banner")->card();
    QTest::keyClick(banner, Qt::Key_Right);
    QTest::keyClick(banner, Qt::Key_Right);
    EXPECT_EQ(banner->focusedAction(), ComponentCard::Action::duplicate);
    QTest::keyClick(banner, Qt::Key_Return);
    advance(300);
    ASSERT_NE(banner->duplicateMenu(), nullptr);
    EXPECT_TRUE(banner->duplicateMenu()->menuController()->isOpen());
    banner->duplicateMenu()->menuController()->close();
    advance(300);

    // At phone width the grid's two columns show the children's whole names, in their boxes.
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(codeOf(language).toStdString());
        openEditor(360, "sm", language);
        ComponentTileAndSlots* grid = viewport()->tile("grid_five");
        ASSERT_NE(grid, nullptr);
        const QList<ComponentCard*> cells = grid->childrenArea()->findChildren<ComponentCard*>();
        ASSERT_EQ(cells.size(), 5);
        scrollTo(grid);
        shot(QStringLiteral("canvas_phone_grid_%1").arg(codeOf(language)));
        for (ComponentCard* cell : cells) {
            EXPECT_EQ(cell->shownName(), cell->displayName());
            const QRect name = cell->nameRect();
            EXPECT_LE(QFontMetrics(RootScope::themeOf(cell).text.bodySmall.withWeight(500).font())
                          .horizontalAdvance(cell->shownName()),
                      name.width() - 16);
            for (const auto action : {ComponentCard::Action::duplicate, ComponentCard::Action::remove}) {
                const QRect box = cell->actionRect(action);
                EXPECT_FALSE(box.intersects(name));
                EXPECT_TRUE(cell->rect().contains(box));
            }
        }
        // Right to left the delete button is at the left end, the name at the right.
        if (language == Language::ar) {
            EXPECT_LT(cells[0]->actionRect(ComponentCard::Action::remove).x(), cells[0]->nameRect().x());
        }
    }
}

TEST_F(EditorCanvasTest, Screenshots)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        const QString code = codeOf(language);
        for (const char* breakpoint : {"sm", "md", "lg"}) {
            openEditor(breakpoint == std::string("sm") ? 520 : 1440, breakpoint, language);
            controller->selectComponent(2, "promo_start", 0);
            settle();
            shot(QStringLiteral("canvas_%1_%2").arg(QLatin1String(breakpoint), code));
        }
        openEditor(1440, "md", language);
        ComponentTileAndSlots* offer = viewport()->tile("custom_card");
        scrollTo(offer);
        settle();
        shot(QStringLiteral("canvas_full_slot_%1").arg(code));
        ComponentCard* banner = viewport()->tile("custom_banner")->card();
        banner->trigger(ComponentCard::Action::duplicate);
        advance(400);
        shot(QStringLiteral("canvas_duplicate_menu_%1").arg(code));
        banner->trigger(ComponentCard::Action::duplicate);
        advance(400);
        auto* catalog = window->findChild<ComponentsCatalog*>();
        ASSERT_NE(catalog, nullptr);
        catalog->setGroupOpen("layout", true);
        settle();
        shot(QStringLiteral("canvas_catalogue_%1").arg(code));
    }
}


TEST_F(EditorCanvasTest, DuplicateMenuShowsInWhatTheWindowShowsAndClosesOnAClickOutside)
{
    // What the window really shows (its backing store), not a fresh render of
    // the widgets: a menu panel Qt never repaints passes every grab().
    openEditor(1280);
    ComponentCard* card = viewport()->tile("hero_promo")->card();
    scrollTo(card);
    settle();
    const auto shown = [this] { return window->screen()->grabWindow(window->winId()).toImage(); };
    const auto changedShare = [](const QImage& a, const QImage& b, const QRect& box) {
        int changed = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                changed += a.pixel(x, y) != b.pixel(x, y);
        return double(changed) / double(box.width() * box.height());
    };
    ASSERT_TRUE(waitFor([&] { return !shown().isNull(); }));
    QTest::qWait(50);  // the last frame of the scroll reaches the window
    const QImage before = shown();

    pointerClick(card, card->actionRect(ComponentCard::Action::duplicate).center());
    auto* panel = window->findChild<QWidget*>(QStringLiteral("menuPanel"));
    auto* inPlace = window->findChild<QPushButton*>(QStringLiteral("duplicateInPlace"));
    ASSERT_TRUE(panel && inPlace);
    EXPECT_TRUE(panel->isVisible());
    const QRect box(panel->mapTo(window.get(), QPoint()), panel->size());
    EXPECT_FALSE(box.isEmpty());
    EXPECT_TRUE(window->rect().contains(box));
    // Under its button, at the end side.
    const QRect button(card->mapTo(window.get(), card->actionRect(ComponentCard::Action::duplicate).topLeft()),
                       card->actionRect(ComponentCard::Action::duplicate).size());
    EXPECT_NEAR(box.top(), button.bottom() + 1, 2);
    EXPECT_NEAR(box.right(), button.right(), 2);
    EXPECT_TRUE(waitFor([&] { return changedShare(before, shown(), box) > 0.3; }, 3000))
        << "the entries are drawn in the window";
    const QRect entry(inPlace->mapTo(window.get(), QPoint()), inPlace->size());
    EXPECT_GT(changedShare(before, shown(), entry), 0.05) << "the first entry's label is drawn";

    // A click outside closes it and takes the layer away; the card takes clicks again.
    pointerClick(window.get(), QPoint(20, window->height() - 20));
    EXPECT_TRUE(waitFor([&] { return !window->findChild<QWidget*>(QStringLiteral("menuOverlay")); }, 3000));
    EXPECT_EQ(card->duplicateMenu(), nullptr);
    EXPECT_TRUE(waitFor([&] { return changedShare(before, shown(), box) < 0.05; }, 3000)) << "the panel is gone from the window";
    pointerClick(card, card->actionRect(ComponentCard::Action::duplicate).center());
    ASSERT_NE(card->duplicateMenu(), nullptr);
    EXPECT_TRUE(card->duplicateMenu()->menuController()->isOpen());
}

}  // namespace
}  // namespace selvo::ui
