// The canvas inside the editor screen on the stand-in's demo template: rows
// side by side or stacked, the section cards' drop zones and taps, items
// updated in place (nothing made again for an edit or a selection, fold flags
// and an open menu surviving), the duplicate and delete actions, what screen
// readers and the keyboard reach, and screenshots at three breakpoints in
// three languages.
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_children.h"
#include "selvo_deroruda/src/storefront/template_editor/component_card.h"
#include "selvo_deroruda/src/storefront/template_editor/components_catalog.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_right_panel.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_tabs.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_frame.h"
#include "selvo_deroruda/src/storefront/template_editor/tests/canvas_test_support.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/stand_in/stand_in_templates.h"

#include <nlohmann/json.hpp>

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPointer>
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
using namespace canvas_testing;
using Action = ComponentCard::Action;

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
        // The screen reads the controller, so it ends first.
        delete screen.data();
        controller.reset();
        StoresFixture::TearDown();
    }

    // The demo template on a handed-in controller; add taps are recorded.
    TemplateEditorView* openEditor(int width, const char* breakpoint = "md", Language language = Language::en,
                                   std::optional<ordered_json> schema = std::nullopt)
    {
        openScreen(width, 900, language);
        if (fakeImages) {
            images = new FakeImageCache;
            scope->addHolder<ImageCache>(images);
        }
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
    // Scrolls the canvas so `item` shows near the top.
    void scrollTo(const canvas::Item* item) const
    {
        QScrollArea* area = find<TemplateEditorView>(QStringLiteral("templateEditorView"))->frame()->canvasArea();
        area->verticalScrollBar()->setValue(viewport()->mapTo(area->widget(), item->rect.topLeft()).y() - 70);
    }
    [[nodiscard]] const canvas::Item* cardOf(const char* id) const
    {
        const canvas::Item* node = viewport()->node(id);
        return node ? node->cardItem() : nullptr;
    }

    [[nodiscard]] std::size_t sectionSize(const char* page, const char* key) const
    {
        return controller->data().pages.at(page).sections.at(key).components.size();
    }
    // A click where the node's card paints `action`.
    void clickAction(const char* id, Action action) const
    {
        const canvas::Item* card = cardOf(id);
        ASSERT_NE(card, nullptr);
        clickAt(viewport(), canvas::actionRect(*card, action));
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
    bool fakeImages = false;  // the next openEditor's scope answers pictures from `images`
    FakeImageCache* images = nullptr;
};

TEST_F(EditorCanvasTest, RowsSectionsAndTheirDropZones)
{
    openEditor(1280);
    EditorViewport* canvas = viewport();
    EXPECT_EQ(canvas->maximumWidth(), 840);  // "md" on a wide window
    // The "row" row: two cards side by side, equal shares; a "column" row stacks.
    const canvas::Item* promo = canvas->section(2, "promo_start");
    const canvas::Item* highlights = canvas->section(2, "promo_end");
    ASSERT_TRUE(promo && highlights);
    EXPECT_EQ(promo->rect.y(), highlights->rect.y());
    EXPECT_NEAR(promo->rect.width(), highlights->rect.width(), 1);
    EXPECT_EQ(highlights->rect.x() - (promo->rect.x() + promo->rect.width()), 8);

    // Three components: the top zone, the entries, the end zone at index 3, whose tap selects and opens.
    const canvas::Item* layouts = canvas->section(3, "layouts");
    ASSERT_NE(layouts, nullptr);
    EXPECT_EQ(childrenOf(*layouts, canvas::ItemKind::sectionGap).size(), 1u);
    EXPECT_EQ(childrenOf(*layouts, canvas::ItemKind::root).size(), 3u);
    const canvas::Item* end = firstOf(*layouts, canvas::ItemKind::sectionEnd);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->drop.sectionInsertIndex, 3);
    EXPECT_EQ(firstOf(*layouts, canvas::ItemKind::sectionEmpty), nullptr);
    clickAt(canvas, end->rect);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (AddComponentTarget{.layoutIndex = 3, .sectionId = "layouts", .sectionInsertIndex = 3}));
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 3, .section = "layouts"}));

    // An empty section: the one zone, at index 0.
    const canvas::Item* spare = canvas->section(5, "spare");
    ASSERT_NE(spare, nullptr);
    const canvas::Item* empty = firstOf(*spare, canvas::ItemKind::sectionEmpty);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(firstOf(*spare, canvas::ItemKind::sectionGap), nullptr);
    EXPECT_EQ(firstOf(*spare, canvas::ItemKind::sectionEnd), nullptr);
    clickAt(canvas, empty->rect);
    EXPECT_EQ(opened.back(), (AddComponentTarget{.layoutIndex = 5, .sectionId = "spare", .sectionInsertIndex = 0}));

    // The grid of five in two columns: lines 2, 2, 1 and a filler cell; the full slot offers no add tap.
    const canvas::Item* grid = canvas->node("grid_five");
    ASSERT_NE(grid, nullptr);
    const canvas::Item* area = firstOf(*grid, canvas::ItemKind::gridArea);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(childrenOf(*area, canvas::ItemKind::gridFiller).size(), 1u);
    const canvas::Item* offer = canvas->node("custom_card");
    ASSERT_NE(offer, nullptr);
    const canvas::Item* media = nullptr;
    for (const canvas::Item* run : itemsOf(*offer, canvas::ItemKind::slotRun))
        if (run->key == "media" && run->owningNode() == offer)
            media = run;
    ASSERT_NE(media, nullptr);
    for (const canvas::Item* gap : childrenOf(*media, canvas::ItemKind::slotGap))
        EXPECT_FALSE(gap->tap.has_value());

    // A wide "lg" canvas is 1180; below 600 px 95 % of the window.
    controller->setBreakpoint("lg");
    settle();
    EXPECT_EQ(canvas->maximumWidth(), 1180);
    resizeWindow(500, 900);
    EXPECT_EQ(canvas->maximumWidth(), 475);
}

TEST_F(EditorCanvasTest, CardsAskForTheirDefinitionsPicturesAndPaintThem)
{
    fakeImages = true;
    openEditor(1280);
    EditorViewport* canvas = viewport();
    // The hero's definition has a picture; an image node shows its own "src".
    const QString hero = QString::fromStdString(server().origin()) + QStringLiteral("/__template/components/hero.png");
    ASSERT_TRUE(waitFor([&] { return images->fetched.contains(hero); })) << images->fetched.join(' ').toStdString();
    EXPECT_EQ(images->fetched.count(hero), 1);  // two hero cards, one fetch; a failed one is not asked again
    canvas->grab();
    EXPECT_EQ(images->fetched.count(hero), 1);

    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images->insertImage(hero, red);
    const canvas::Item* card = cardOf("hero_1");
    ASSERT_NE(card, nullptr);
    const QPoint thumbnail = canvas::leadingRect(*card).center();
    ASSERT_TRUE(waitFor([&] { return canvas->grab().toImage().pixelColor(thumbnail) == QColor(Qt::red); }));
}

TEST_F(EditorCanvasTest, EditsAndSelectionsUpdateTheCardsInPlace)
{
    openEditor(1280);
    EditorViewport* canvas = viewport();
    const canvas::Item* hero = canvas->node("hero_promo");
    ASSERT_NE(hero, nullptr);
    const canvas::Item* heroCard = hero->cardItem();
    controller->selectComponent(2, "promo_start", 0);
    settle();
    EXPECT_TRUE(hero->selected);
    EXPECT_TRUE(heroCard->card.selected);

    // An open duplicate menu and a folded slot child stay through edits elsewhere.
    const canvas::Item* inner = canvas->node("custom_inner");
    ASSERT_NE(inner, nullptr);
    ASSERT_FALSE(canvas::toggleRect(*inner).isEmpty());
    EXPECT_EQ(canvas->toggleToolTip(*inner), "Collapse slots");
    clickAt(canvas, canvas::toggleRect(*inner));
    EXPECT_FALSE(canvas->state().isExpanded("custom_inner"));
    canvas->trigger(*hero, Action::duplicate);
    DuplicateMenuAnchor* anchor = canvas->duplicateMenu();
    ASSERT_NE(anchor, nullptr);
    advance(300);

    const long long made = EditorViewport::itemsMade();
    controller->updateComponentTitle("Winter sale");
    settle();
    controller->selectComponent(3, "layouts", 0);
    settle();
    controller->selectChildPath(3, "layouts", 0, {3});
    settle();
    EXPECT_EQ(EditorViewport::itemsMade(), made) << "an edit or a selection makes no item";
    EXPECT_EQ(canvas->node("hero_promo"), hero);
    EXPECT_EQ(hero->cardItem(), heroCard);
    EXPECT_EQ(heroCard->card.displayName(), "Winter sale");
    EXPECT_FALSE(heroCard->card.selected);
    EXPECT_TRUE(canvas->node("grid_five") && !canvas->node("grid_five")->selected);
    EXPECT_EQ(canvas->duplicateMenu(), anchor);
    EXPECT_TRUE(anchor->menuController()->isOpen());
    anchor->menuController()->close();
    advance(300);

    // A sibling added before the folded child: every node keeps its item, the child stays folded.
    std::map<std::string, const canvas::Item*> before;
    for (const canvas::Item* node : allOf(*canvas, canvas::ItemKind::slotChild))
        before[*node->node.instanceId] = node;
    controller->addComponentToSlot("slots", 0, "body", 0, {.componentType = "rich_text"});
    settle();
    EXPECT_EQ(section("slots")[0].slotChildren->at("body").size(), 2u);
    EXPECT_FALSE(canvas->state().isExpanded("custom_inner"));
    int fresh = 0;
    for (const canvas::Item* node : allOf(*canvas, canvas::ItemKind::slotChild)) {
        const auto found = before.find(*node->node.instanceId);
        if (found == before.end())
            ++fresh;
        else
            EXPECT_EQ(found->second, node) << *node->node.instanceId;
    }
    EXPECT_EQ(fresh, 1) << "the new sibling only";
    inner = canvas->node("custom_inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->childOfKind(canvas::ItemKind::slotBlock), nullptr);
    EXPECT_EQ(canvas->toggleToolTip(*inner), "Expand slots");
}

// The canvas keeps what it painted and paints a part again only when what it
// shows changed: after a selection or an edit, what it shows is what a canvas
// opened fresh on the same document shows.
TEST_F(EditorCanvasTest, KeptPaintingShowsWhatAFreshCanvasShowsAndIsRedoneOnlyWhereSomethingChanged)
{
    // Pictures answer at once (none is found): one arriving later would repaint every strip mid-count.
    fakeImages = true;
    const long long beforeOpen = canvas::PaintCache::paintedCount();
    openEditor(1280);
    EditorViewport* canvas = viewport();
    const long long firstShow = canvas::PaintCache::paintedCount() - beforeOpen;
    ASSERT_GT(firstShow, 0);
    const auto showsAsFresh = [&](const char* step) {
        EditorViewport fresh(controller.get(), canvas->parentWidget());
        fresh.setMaximumWidth(canvas->maximumWidth());
        fresh.resize(canvas->size());
        for (const std::string& folded : canvas->state().foldedSlots)  // the canvas's own view state
            if (const canvas::Item* node = fresh.node(folded))
                fresh.toggleSlots(*node);
        const QImage kept = canvas->grab().toImage();
        EXPECT_EQ(kept.size(), canvas->size()) << step;
        EXPECT_TRUE(kept == fresh.grab().toImage()) << step;
    };
    showsAsFresh("opened");

    canvas->repaint();
    long long painted = canvas::PaintCache::paintedCount();
    canvas->repaint();
    EXPECT_EQ(canvas::PaintCache::paintedCount(), painted) << "nothing changed: the kept pixels are copied";

    controller->selectComponent(2, "promo_start", 0);
    settle();
    canvas->repaint();
    const long long selection = canvas::PaintCache::paintedCount() - painted;
    EXPECT_GT(selection, 0);
    EXPECT_LT(selection, firstShow) << "only the parts the marks moved in";
    showsAsFresh("a root selected");

    controller->selectChildPath(3, "layouts", 0, {3});
    settle();
    showsAsFresh("a layout child selected");
    controller->updateComponentTitle("A much longer title than the demo's own");
    settle();
    showsAsFresh("its title edited");
    canvas->toggleSlots(*canvas->node("custom_inner"));
    settle();
    showsAsFresh("a slot child folded");

    painted = canvas::PaintCache::paintedCount();
    selvo::testing::runTask(scope->setLanguage(Language::ar));
    settle();
    ASSERT_EQ(canvas->layoutDirection(), Qt::RightToLeft);
    canvas->repaint();
    EXPECT_GT(canvas::PaintCache::paintedCount(), painted) << "the other direction is painted again";
    showsAsFresh("in Arabic");
}

// The canvas is opaque (what lies under it is not painted first): it paints
// every pixel it shows, in both directions, its gaps in the scaffold's colour.
TEST_F(EditorCanvasTest, PaintsEveryPixelItShowsItsGapsInTheScaffoldColour)
{
    fakeImages = true;
    openEditor(1280);
    EditorViewport* canvas = viewport();
    ASSERT_TRUE(canvas->testAttribute(Qt::WA_OpaquePaintEvent));
    const QColor ground = RootScope::themeOf(canvas).scaffoldBackground;
    for (const Language language : {Language::en, Language::ar}) {
        selvo::testing::runTask(scope->setLanguage(language));
        settle();
        const QSize shown(canvas->width(), std::min(canvas->height(), 1200));
        QImage image(shown, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        canvas->render(&image, QPoint(), QRegion(QRect(QPoint(), shown)), QWidget::RenderFlags());
        int unpainted = 0, gaps = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                unpainted += pixel == QColor(Qt::red);
                gaps += pixel == ground;
            }
        EXPECT_EQ(unpainted, 0) << int(language);
        EXPECT_GT(gaps, 0) << int(language);
    }
}

TEST_F(EditorCanvasTest, DuplicateAndDeleteAct)
{
    openEditor(1280);
    // Duplicating the last component of a section puts the copy last, selected.
    ASSERT_NE(cardOf("custom_banner"), nullptr);
    EXPECT_TRUE(cardOf("custom_banner")->card.actions[int(Action::aiEdit)]);
    EXPECT_FALSE(cardOf("image_1")->card.actions[int(Action::aiEdit)]);
    clickAction("custom_banner", Action::duplicate);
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
    clickAction("image_1", Action::remove);
    settle();
    EXPECT_EQ(section("slots").size(), 3u);
    EXPECT_EQ(viewport()->node("image_1"), nullptr);

    // One page only: "To page" holds the disabled "No other pages".
    ordered_json single = demo("schema");
    single["pages"] = {{"home", single["pages"]["home"]}};
    openEditor(1280, "md", Language::en, single);
    viewport()->trigger(*viewport()->node("hero_promo"), Action::duplicate);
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

// A delete takes the node at once and its notice offers the undo: the node
// goes back where it stood, with what was edited since kept. A delete that
// stopped a generation on its way offers none (that run cannot come back).
TEST_F(EditorCanvasTest, ADeleteIsUndoneFromItsNotice)
{
    openEditor(1280);
    ordered_json withPending = demo("defaults");
    withPending["pages"]["home"]["sections"]["slots"]["components"].push_back(
        {{"type", "selvo_ai_placeholder"}, {"instanceId", "ai_pending"}, {"props", {{"_selvoAiStatus", "pending"}}}});
    controller->updateData(Json(withPending));
    settle();
    ASSERT_NE(viewport()->node("ai_pending"), nullptr);
    canvas::actionsOf(viewport()->context(), *viewport()->node("ai_pending")).remove();
    settle();
    EXPECT_EQ(viewport()->node("ai_pending"), nullptr);
    EXPECT_EQ(scope->snackBars()->current(), nullptr);

    struct Case {
        const char* name;
        const char* id;
    };
    for (const Case c : {Case{"root", "image_1"}, Case{"layout child", "rich_text_2"}, Case{"slot child", "rich_text_m1"}}) {
        SCOPED_TRACE(c.name);
        openEditor(1280);
        const TemplateData before = controller->data();
        ASSERT_NE(viewport()->node(c.id), nullptr);
        viewport()->trigger(*viewport()->node(c.id), Action::remove);
        settle();
        ASSERT_EQ(viewport()->node(c.id), nullptr);
        ASSERT_TRUE(waitFor([&] { return snackText() == "Component deleted"; })) << snackText().toStdString();
        controller->updateThemeProperty("primaryColor", Json("#123456"));
        auto* undo = scope->snackBars()->current()->findChild<QPushButton*>(QStringLiteral("snackBarAction"));
        ASSERT_NE(undo, nullptr);
        EXPECT_EQ(undo->text(), "Undo");
        click(undo);
        settle();
        EXPECT_EQ(controller->data().pages, before.pages);
        EXPECT_EQ(controller->data(), before.withProp("primaryColor", Json("#123456")));
        EXPECT_NE(viewport()->node(c.id), nullptr);
    }
}

TEST_F(EditorCanvasTest, DuplicateWithARealPointerAddsOneCopyWhereAsked)
{
    openEditor(1400);
    EditorViewport* canvas = viewport();
    const auto inMenu = [this](const char* name) {
        auto* entry = window->findChild<QPushButton*>(QString::fromLatin1(name));
        return entry && entry->isVisible() ? entry : nullptr;
    };
    const auto gridChild = [&]() -> const canvas::Item* {
        const canvas::Item* grid = canvas->node("grid_five");
        const canvas::Item* child = grid ? firstOf(*grid, canvas::ItemKind::gridChild) : nullptr;
        return child ? child->cardItem() : nullptr;
    };
    // Where the copy lands: beside a root, beside a grid child, at the end of the product page.
    enum class Lands { rootsOfPromo, gridChildren, productPage };
    const auto counts = [this] {
        return std::array<std::size_t, 3>{sectionSize("home", "promo_start"), section("layouts")[0].children.size(),
                                          sectionSize("product", "main")};
    };
    struct Case {
        const char* what;
        std::function<const canvas::Item*()> card;
        const char* entry;
        Lands lands;
    };
    const Case cases[] = {
        {"root in place", [&] { return cardOf("hero_promo"); }, "duplicateInPlace", Lands::rootsOfPromo},
        {"root to page", [&] { return cardOf("hero_promo"); }, "duplicateTo-product.main", Lands::productPage},
        {"grid child in place", gridChild, "duplicateInPlace", Lands::gridChildren},
        {"grid child to page", gridChild, "duplicateTo-product.main", Lands::productPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const canvas::Item* card = c.card();
        ASSERT_NE(card, nullptr);
        scrollTo(card);
        settle();
        card = c.card();
        std::array<std::size_t, 3> expected = counts();
        ++expected[std::size_t(c.lands)];
        pointerClick(canvas, canvas::actionRect(*card, Action::duplicate).center());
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
    EditorViewport* canvas = viewport();
    const canvas::Item* banner = cardOf("custom_banner");
    ASSERT_NE(banner, nullptr);
    QAccessibleInterface* card = accessibleAt(canvas, canvas::nameRect(*banner).center());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->text(QAccessible::Name), QStringLiteral("Countdown banner"));
    EXPECT_EQ(card->role(), QAccessible::Button);
    QStringList actions;
    for (int i = 0; i < card->childCount(); ++i)
        if (QAccessibleInterface* child = card->child(i); child && child->role() == QAccessible::Button)
            actions << child->text(QAccessible::Name);
    EXPECT_EQ(actions, (QStringList{QStringLiteral("AI Edit"), QStringLiteral("Duplicate"), QStringLiteral("Delete component")}));
    const QRect remove = canvas::actionRect(*banner, Action::remove);
    EXPECT_EQ(accessibleAt(canvas, remove.center())->text(QAccessible::Name), QStringLiteral("Delete component"));
    // The section holding it is a group named by its title; its buttons are named too.
    QAccessibleInterface* group = card->parent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    const canvas::Item* slotsCard = canvas->section(4, "slots");
    EXPECT_EQ(group->text(QAccessible::Name), slotsCard->title);
    EXPECT_EQ(accessibleAt(canvas, slotsCard->addButton.center())->text(QAccessible::Name), "Add component");
    // Pressing through the interface runs the action: the card's selects it.
    card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 4, .section = "slots", .component = 2}));

    // The keyboard: Space on the card selects it; the arrows walk to its actions.
    controller->clearSelection();
    settle();
    canvas->focusNode(canvas->node("custom_banner"));
    QTest::keyClick(canvas, Qt::Key_Space);
    settle();
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 4, .section = "slots", .component = 2}));
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_EQ(canvas->focusedAction(), Action::duplicate);
    QTest::keyClick(canvas, Qt::Key_Return);
    advance(300);
    ASSERT_NE(canvas->duplicateMenu(), nullptr);
    EXPECT_TRUE(canvas->duplicateMenu()->menuController()->isOpen());
    canvas->duplicateMenu()->menuController()->close();
    advance(300);
    // Tab goes on to the next card.
    const canvas::Item* before = canvas->focusedNode();
    QTest::keyClick(canvas, Qt::Key_Tab);
    EXPECT_NE(canvas->focusedNode(), before);
    EXPECT_TRUE(canvas->focusedNode() && canvas->focusedNode()->isNode());

    // At phone width the grid's two columns show the children's whole names, in their boxes.
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(codeOf(language).toStdString());
        openEditor(360, "sm", language);
        const canvas::Item* grid = viewport()->node("grid_five");
        ASSERT_NE(grid, nullptr);
        std::vector<const canvas::Item*> cells;
        for (const canvas::Item* child : childrenOf(*firstOf(*grid, canvas::ItemKind::gridArea), canvas::ItemKind::gridChild))
            cells.push_back(child->cardItem());
        ASSERT_EQ(cells.size(), 5u);
        scrollTo(grid);
        shot(QStringLiteral("canvas_phone_grid_%1").arg(codeOf(language)));
        for (const canvas::Item* cell : cells) {
            EXPECT_EQ(cell->card.shownName, cell->card.displayName());
            const QRect name = canvas::nameRect(*cell);
            EXPECT_LE(QFontMetrics(RootScope::themeOf(viewport()).text.bodySmall.withWeight(500).font())
                          .horizontalAdvance(cell->card.shownName),
                      name.width() - 16);
            for (const auto action : {Action::duplicate, Action::remove}) {
                const QRect box = canvas::actionRect(*cell, action);
                EXPECT_FALSE(box.intersects(name));
                EXPECT_TRUE(cell->rect.contains(box));
            }
        }
        // Right to left the delete button is at the left end, the name at the right.
        if (language == Language::ar) {
            EXPECT_LT(canvas::actionRect(*cells[0], Action::remove).center().x(), canvas::nameRect(*cells[0]).center().x());
            EXPECT_LT(canvas::actionRect(*cells[0], Action::remove).x(), canvas::actionRect(*cells[0], Action::duplicate).x());
            EXPECT_GT(cells[1]->rect.x(), 0);
            EXPECT_LT(cells[1]->rect.x(), cells[0]->rect.x()) << "the first column is at the right";
        }
    }
}

// Screen readers hear what the keyboard is on: the canvas keeps the focus
// itself, so its focused child is the card (or the card's action) the keys
// are on, as the reader asks when the focus moves.
TEST_F(EditorCanvasTest, ScreenReadersFollowTheKeyboardAmongTheCards)
{
    openEditor(1280);
    EditorViewport* canvas = viewport();
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(canvas);
    ASSERT_NE(pane, nullptr);
    const auto focusedName = [&] {
        QAccessibleInterface* focused = pane->focusChild();
        EXPECT_TRUE(focused && focused->state().focused);
        return focused ? focused->text(QAccessible::Name) : QString();
    };

    canvas->focusNode(canvas->node("custom_banner"));
    EXPECT_EQ(focusedName(), QStringLiteral("Countdown banner"));

    // The arrows walk to an action: that button is the focused one, not its card.
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_EQ(focusedName(), QStringLiteral("AI Edit"));
    ASSERT_NE(pane->focusChild(), nullptr);
    EXPECT_FALSE(pane->focusChild()->parent()->state().focused);

    // Tab goes on to the next card: it is named, not the one before.
    QTest::keyClick(canvas, Qt::Key_Tab);
    const canvas::Item* next = canvas->focusedNode();
    ASSERT_TRUE(next && next->cardItem());
    ASSERT_NE(next, canvas->node("custom_banner"));
    EXPECT_EQ(focusedName(), next->cardItem()->card.displayName());
}

// The keys reach what the pointer reaches on a card and around it, in both
// directions: the arrows walk to the fold toggle at the card's start, Space
// folds it; the menu key opens the buttons of the card's section as a menu.
TEST_F(EditorCanvasTest, TheKeysReachTheFoldToggleAndTheSectionsButtons)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(codeOf(language).toStdString());
        openEditor(1280, "md", language);
        EditorViewport* canvas = viewport();
        std::vector<std::pair<int, std::string>> aiAsked;
        canvas->setActions({.openPanel = [this](QWidget*, const AddComponentTarget& target) { opened.push_back(target); },
                            .sectionAi = [&](QWidget*, int layout, const std::string& key) { aiAsked.emplace_back(layout, key); }});
        const canvas::Item* node = canvas->node("custom_inner");
        ASSERT_NE(node, nullptr);
        ASSERT_FALSE(canvas::toggleRect(*node).isNull());
        const canvas::NodePlace place = node->place;
        const bool expanded = node->childOfKind(canvas::ItemKind::slotBlock) != nullptr;
        QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(canvas);
        ASSERT_NE(pane, nullptr);

        const Qt::Key forward = language == Language::ar ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key back = language == Language::ar ? Qt::Key_Right : Qt::Key_Left;
        const struct {
            Qt::Key key;
            canvas::Part part;
        } walk[] = {{back, canvas::Part::toggle}, {forward, canvas::Part::body}, {forward, canvas::Part::aiEdit},
                    {back, canvas::Part::body}, {back, canvas::Part::toggle}};
        canvas->focusNode(node);
        for (const auto& step : walk) {
            QTest::keyClick(canvas, step.key);
            EXPECT_EQ(canvas->focusedPart(), step.part) << step.key;
        }
        ASSERT_NE(pane->focusChild(), nullptr);
        EXPECT_EQ(pane->focusChild()->text(QAccessible::Name), canvas->toggleToolTip(*canvas->node("custom_inner")));
        QTest::keyClick(canvas, Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] {
            const canvas::Item* now = canvas->node("custom_inner");
            return now && (now->childOfKind(canvas::ItemKind::slotBlock) != nullptr) != expanded;
        }));

        for (const auto& [key, modifiers, entry] :
             {std::tuple{Qt::Key_Menu, Qt::KeyboardModifiers(), "canvasSectionAdd"},
              std::tuple{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier), "canvasSectionAi"}}) {
            canvas->focusNode(canvas->node("custom_inner"));
            QTest::keyClick(canvas, key, modifiers);
            const QPointer<QMenu> menu = find<QMenu>(QStringLiteral("canvasSectionMenu"));
            ASSERT_NE(menu, nullptr) << key;
            ASSERT_TRUE(waitFor([&] { return menu && menu->isVisible(); }));
            opened.clear();
            aiAsked.clear();
            QAction* chosen = menu->findChild<QAction*>(QString::fromLatin1(entry));
            ASSERT_NE(chosen, nullptr) << entry;
            chosen->trigger();
            menu->close();
            ASSERT_TRUE(waitFor([&] { return find<QMenu>(QStringLiteral("canvasSectionMenu")) == nullptr; }));
            if (key == Qt::Key_Menu) {
                ASSERT_EQ(opened.size(), 1u);
                EXPECT_EQ(opened[0].layoutIndex, place.layout);
                EXPECT_EQ(opened[0].sectionId, place.section);
            } else {
                EXPECT_EQ(aiAsked, (std::vector<std::pair<int, std::string>>{{place.layout, place.section}}));
            }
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
            // The sections side by side, whose descriptions wrap in a narrow window.
            scrollTo(viewport()->section(2, "promo_start"));
            settle();
            shot(QStringLiteral("canvas_%1_side_by_side_%2").arg(QLatin1String(breakpoint), code));
        }
        openEditor(1440, "md", language);
        scrollTo(viewport()->node("custom_card"));
        settle();
        shot(QStringLiteral("canvas_full_slot_%1").arg(code));
        const canvas::Item* banner = viewport()->node("custom_banner");
        viewport()->trigger(*banner, Action::duplicate);
        advance(400);
        shot(QStringLiteral("canvas_duplicate_menu_%1").arg(code));
        viewport()->trigger(*banner, Action::duplicate);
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
    EditorViewport* canvas = viewport();
    scrollTo(cardOf("hero_promo"));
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

    const QRect duplicate = canvas::actionRect(*cardOf("hero_promo"), Action::duplicate);
    pointerClick(canvas, duplicate.center());
    auto* panel = window->findChild<QWidget*>(QStringLiteral("menuPanel"));
    auto* inPlace = window->findChild<QPushButton*>(QStringLiteral("duplicateInPlace"));
    ASSERT_TRUE(panel && inPlace);
    EXPECT_TRUE(panel->isVisible());
    const QRect box(panel->mapTo(window.get(), QPoint()), panel->size());
    EXPECT_FALSE(box.isEmpty());
    EXPECT_TRUE(window->rect().contains(box));
    // Under its button, at the end side.
    const QRect button(canvas->mapTo(window.get(), duplicate.topLeft()), duplicate.size());
    EXPECT_NEAR(box.top(), button.bottom() + 1, 2);
    EXPECT_NEAR(box.right(), button.right(), 2);
    EXPECT_TRUE(waitFor([&] { return changedShare(before, shown(), box) > 0.3; }, 3000))
        << "the entries are drawn in the window";
    const QRect entry(inPlace->mapTo(window.get(), QPoint()), inPlace->size());
    EXPECT_GT(changedShare(before, shown(), entry), 0.05) << "the first entry's label is drawn";

    // A click outside closes it and takes the layer away; the card takes clicks again.
    pointerClick(window.get(), QPoint(20, window->height() - 20));
    EXPECT_TRUE(waitFor([&] { return !window->findChild<QWidget*>(QStringLiteral("menuOverlay")); }, 3000));
    EXPECT_EQ(canvas->duplicateMenu(), nullptr);
    EXPECT_TRUE(waitFor([&] { return changedShare(before, shown(), box) < 0.05; }, 3000)) << "the panel is gone from the window";
    pointerClick(canvas, duplicate.center());
    ASSERT_NE(canvas->duplicateMenu(), nullptr);
    EXPECT_TRUE(canvas->duplicateMenu()->menuController()->isOpen());
}

}  // namespace
}  // namespace selvo::ui
