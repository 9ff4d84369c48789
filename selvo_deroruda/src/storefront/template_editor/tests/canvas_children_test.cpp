// The children areas of layout nodes, the slot blocks and the section
// cards as the canvas paints them: arrangement, drop places, actions and fold
// flags.
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_children.h"
#include "selvo_deroruda/src/storefront/template_editor/component_card.h"
#include "selvo_deroruda/src/storefront/template_editor/components_catalog.h"
#include "selvo_deroruda/src/storefront/template_editor/draggable_widget.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/storefront/template_editor/tests/canvas_test_support.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "testing/direction_marks.h"

#include <QAccessible>
#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace selvo::ui {
namespace {

using template_doc::DragDropSession;
using template_doc::SlotPathSegment;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateEditorScope;
using template_doc::TemplateSelection;
using namespace canvas_testing;
using Action = ComponentCard::Action;
using canvas::ItemKind;

const char* kChildrenDocument = R"({"pages":{"home":{"sections":{"main":{"components":[
    {"type":"grid","instanceId":"G","props":{"columns":2,"gap":10},"children":[
        {"type":"text","instanceId":"g0"},{"type":"text","instanceId":"g1"},{"type":"text","instanceId":"g2"},
        {"type":"text","instanceId":"g3"},{"type":"flex","instanceId":"g4","props":{"direction":"row"},
                                          "children":[{"type":"image","instanceId":"f0"}]}]},
    {"type":"custom","instanceId":"C","title":"  ",
     "slotsSchema":{"two":{"name":"Two","maxChildren":2},"many":{},"open":{}},
     "slotsLayout":{"sm":{"type":"row","children":["two","ghost","many"]}},
     "slots":{"two":[{"type":"text","instanceId":"t1"},{"type":"text","instanceId":"t2"}],
              "many":[{"type":"text","instanceId":"m1"},
                      {"type":"custom","instanceId":"m2","slotsSchema":{"inner":{}},"slots":{"inner":[{"type":"text","instanceId":"i1"}]}}]}},
    {"type":"custom","instanceId":"D","slotsSchema":{"two":{}},"slots":{"two":[{"type":"text","instanceId":"d1"}]}}]},
    "spare":{"components":[]}}},
    "other":{"sections":{}}}})";

class CanvasChildren : public testing::KitFixture {
public:
    void SetUp() override
    {
        KitFixture::SetUp();
        host();
    }
    void TearDown() override
    {
        while (DragDropSession::activeDrags() > 0)
            DragDropSession::endDrag();
        DragDropSession::releaseAllPayloads();
        delete canvas;
        KitFixture::TearDown();
        controller.reset();
    }
    // The document on a canvas of its own; add taps are recorded.
    void host(const char* breakpoint = "md")
    {
        delete canvas;
        const TemplateData data = TemplateData::fromJson(Json::parse(kChildrenDocument));
        const char* schema = R"({"components":{"text":{"name":"Text"},"custom":{"name":"Custom"},
            "hero_banner":{"name":"Hero banner","category":"callToAction"}},
            "pages":{"home":{"name":"Home","sections":{"main":{"name":"Main","description":"Top of the page"},
                                                       "spare":{"name":"Spare"}},
                             "layout":{"md":[{"type":"column","children":["main"]},{"type":"column","children":["spare"]}]}},
                     "other":{"name":"Other","layout":{"md":[{"type":"column","children":["side"]}]}}}})";
        controller = std::make_unique<TemplateEditorController>(breakpoint, "home", data, data, Json::parse(schema),
                                                                template_doc::TemplateSchema::fromMap(Json::parse(schema)));
        TemplateEditorScope::install(window.get(), controller.get());
        delete window->layout();
        column = new QVBoxLayout(window.get());
        column->setAlignment(Qt::AlignTop);
        canvas = new EditorViewport(controller.get(), window.get());
        canvas->setActions({.openPanel = [this](QWidget*, const AddComponentTarget& target) { opened.push_back(target); }});
        column->addWidget(canvas);
        settle();
    }
    [[nodiscard]] const template_doc::TemplateComponent& root(int index) const
    {
        return controller->data().pages.at("home").sections.at("main").components[std::size_t(index)];
    }
    [[nodiscard]] const canvas::Item* node(const char* id) const { return canvas->node(id); }
    [[nodiscard]] const canvas::Item* cardOf(const char* id) const { return node(id) ? node(id)->cardItem() : nullptr; }
    // The run of `key` in the node's own slot block.
    [[nodiscard]] const canvas::Item* run(const char* id, const char* key) const
    {
        const canvas::Item* owner = node(id);
        for (const canvas::Item* each : owner ? itemsOf(*owner, ItemKind::slotRun) : std::vector<const canvas::Item*>{})
            if (each->key == key && each->owningNode() == owner)
                return each;
        return nullptr;
    }
    void clickAction(const char* id, Action action) const
    {
        const canvas::Item* card = cardOf(id);
        ASSERT_NE(card, nullptr);
        clickAt(canvas, canvas::actionRect(*card, action));
        settle();
    }

    std::unique_ptr<TemplateEditorController> controller;
    std::vector<AddComponentTarget> opened;
    QVBoxLayout* column = nullptr;
    QPointer<EditorViewport> canvas;
};

TEST_F(CanvasChildren, AGridOfFiveInTwoColumns)
{
    const canvas::Item* area = firstOf(*node("G"), ItemKind::gridArea);
    ASSERT_NE(area, nullptr);
    // Lines 2, 2, 1 and one filler cell; the flex child shows its own children area.
    EXPECT_EQ(childrenOf(*area, ItemKind::gridFiller).size(), 1u);
    EXPECT_EQ(itemsOf(*area, ItemKind::gridChild).size(), 6u);  // five, and the flex's image
    const canvas::Item* end = childrenOf(*area, ItemKind::gridEnd).front();
    EXPECT_EQ(end->drop.layoutChildIndex, 5);
    EXPECT_TRUE(end->drop.layoutParentPath && end->drop.layoutParentPath->empty());
    const canvas::Item* g0 = node("g0");
    const canvas::Item* g1 = node("g1");
    EXPECT_EQ(g0->rect.y(), g1->rect.y());  // side by side
    EXPECT_EQ(g1->rect.x() - (g0->rect.x() + g0->rect.width()), 8);  // gap 10 → 8 in a grid
    EXPECT_EQ(node("g2")->rect.y(), g0->rect.y() + std::max(g0->rect.height(), g1->rect.height()));
    // The flex's image: one level deeper, inside the flex's compact card.
    const canvas::Item* f0 = node("f0");
    ASSERT_NE(f0, nullptr);
    EXPECT_EQ(f0->place.childPath, (std::vector<int>{4, 0}));
    EXPECT_TRUE(cardOf("g4")->rect.contains(f0->rect));

    // The end zone's tap selects the layout node and opens the panel at the end.
    clickAt(canvas, end->rect);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (AddComponentTarget{.layoutIndex = 0, .sectionId = "main", .layoutRootIndex = 0,
                                             .layoutParentPath = std::vector<int>{}, .layoutChildIndex = 5}));
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 0, .section = "main", .component = 0}));

    // A tap on a child selects it; deleting a layout child selects its root.
    clickAt(canvas, canvas::nameRect(*cardOf("g2")));
    EXPECT_EQ(controller->selection().childPath, std::vector<int>{2});
    settle();
    EXPECT_TRUE(node("g2")->selected);
    clickAction("g2", Action::remove);
    EXPECT_EQ(root(0).children.size(), 4u);
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 0, .section = "main", .component = 0}));
    EXPECT_EQ(node("g2"), nullptr);
}

TEST_F(CanvasChildren, AFullSlotStillReorders)
{
    open(900, 700);
    host("sm");  // the "sm" slot layout: a row of "two" and "many" ("ghost" is not a slot)
    const canvas::Item* two = run("C", "two");
    const canvas::Item* many = run("C", "many");
    ASSERT_TRUE(two && many);
    EXPECT_EQ(run("C", "open"), nullptr);
    EXPECT_EQ(two->rect.y(), many->rect.y());  // side by side
    EXPECT_LT(two->rect.right(), many->rect.left());

    // Full: no gap is a target or a tap; its end is the zig-zag line.
    const auto gaps = childrenOf(*two, ItemKind::slotGap);
    ASSERT_EQ(gaps.size(), 3u);
    for (const canvas::Item* gap : gaps) {
        EXPECT_FALSE(gap->isDropPlace());
        EXPECT_FALSE(gap->tap.has_value());
    }
    EXPECT_EQ(gaps.back()->rect.height(), 10);
    EXPECT_EQ(gaps.front()->rect.height(), 0);
    clickAt(canvas, gaps.back()->rect);
    EXPECT_TRUE(opened.empty());

    // t2 onto t1's strip: reordered.
    std::unique_ptr<QMimeData> data(DragDropSession::holdPayload(
        template_doc::SlotChildPayload{.sectionId = "main", .slotRootIndex = 1, .slotKey = "two", .slotChildIndex = 1,
                                       .instanceId = "t2"}));
    DragDropSession::startDrag();
    const canvas::Item* strip = node("t1")->childOfKind(ItemKind::insertBefore);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(dragOnto(canvas, strip->rect.center(), data.get()));
    EXPECT_EQ(root(1).slotChildren->at("two")[0].instanceId, "t2");
}

TEST_F(CanvasChildren, SlotTapsSelectTheRootFirst)
{
    const canvas::Item* many = run("C", "many");
    ASSERT_NE(many, nullptr);
    controller->clearSelection();
    clickAt(canvas, childrenOf(*many, ItemKind::slotGap).back()->rect);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (AddComponentTarget{.layoutIndex = 0, .sectionId = "main", .slotRootIndex = 1,
                                             .slotKey = "many", .slotInsertIndex = 2}));
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 0, .section = "main", .component = 1}));
    // Its root selected: the block is tinted, a slot child's selection leaves it plain.
    settle();
    EXPECT_TRUE(node("C")->childOfKind(ItemKind::slotBlock)->tinted);
    controller->selectSlotChild(0, "main", 1, {{"many", 0}});
    settle();
    EXPECT_FALSE(node("C")->childOfKind(ItemKind::slotBlock)->tinted);

    // Without a panel the selection still moves.
    openAddComponentPanel(*controller, {.layoutIndex = 2, .sectionId = "main", .layoutRootIndex = 0,
                                        .layoutParentPath = std::vector<int>{4}, .layoutChildIndex = 0},
                          nullptr);
    EXPECT_EQ(controller->selection().childPath, std::vector<int>{4});
    openAddComponentPanel(*controller, {.layoutIndex = 2, .sectionId = "main", .sectionInsertIndex = 1}, nullptr);
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 2, .section = "main"}));
}

TEST_F(CanvasChildren, SelectionAndFoldFlagsFollowTheRightNode)
{
    // The same slot path under two roots: only the first one's child is selected.
    controller->selectSlotChild(0, "main", 1, {{"two", 0}});
    settle();
    EXPECT_TRUE(cardOf("t1")->card.selected);
    EXPECT_FALSE(cardOf("d1")->card.selected);
    EXPECT_EQ(node("d1")->place.slotPath, (std::vector<SlotPathSegment>{{"two", 0}}));

    // Folding m2, then adding a sibling before it: m2 stays folded.
    const canvas::Item* m2 = node("m2");
    ASSERT_FALSE(canvas::toggleRect(*m2).isNull());
    clickAt(canvas, canvas::toggleRect(*m2));
    EXPECT_FALSE(canvas->state().isExpanded("m2"));
    EXPECT_EQ(node("i1"), nullptr);
    controller->addComponentToSlot("main", 0, "many", 1, {.componentType = "text"});
    settle();
    m2 = node("m2");
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(m2->place.slotPath, (std::vector<SlotPathSegment>{{"many", 2}}));
    EXPECT_EQ(m2->childOfKind(ItemKind::slotBlock), nullptr);
    EXPECT_EQ(canvas->toggleToolTip(*m2), QStringLiteral("Expand slots"));
    clickAt(canvas, canvas::toggleRect(*m2));
    ASSERT_NE(node("i1"), nullptr);
    EXPECT_EQ(node("i1")->place.slotPath, (std::vector<SlotPathSegment>{{"many", 2}, {"inner", 0}}));
}


// After an insert or a drop the canvas marks one card: the selected node's,
// also when the focus comes back to it from the panel that inserted (the
// keyboard's outline stood on the first card beside the selected one).
TEST_F(CanvasChildren, OneCardIsMarkedAfterAnInsertOrADrop)
{
    window->activateWindow();
    QApplication::setActiveWindow(window.get());  // the canvas can hold the focus
    const auto marked = [this] {
        QStringList names;
        const canvas::Item* keyboard = canvas->keyboardMarkedNode();
        for (ItemKind kind : {ItemKind::root, ItemKind::gridChild, ItemKind::slotChild})
            for (const canvas::Item* item : allOf(*canvas, kind)) {
                const canvas::Item* card = item->cardItem();
                if (item->selected || (card && card->card.selected) || item == keyboard)
                    names << QString::fromStdString(item->node.instanceId.value_or(item->node.type));
            }
        return names.join(QLatin1Char(','));
    };
    const auto selectedId = [this]() -> QString {
        const TemplateSelection s = controller->selection();
        const template_doc::TemplateComponent& r = root(s.component.value_or(0));
        if (s.childPath && !s.childPath->empty())
            return QString::fromStdString(r.children[std::size_t(s.childPath->back())].instanceId.value_or("?"));
        return QString::fromStdString(r.instanceId.value_or(r.type));
    };
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"a root inserted before the selected one",
         [this] {
             controller->selectComponent(0, "main", 1);
             settle();
             controller->insertComponentIntoSection("text", 0, 0, "main");
         }},
        {"a layout child added before the selected child",
         [this] {
             controller->selectChildPath(0, "main", 1, {2});
             settle();
             controller->addChildToLayoutComponentAtPath("text", 0, 0, {}, 1, "main");
         }},
        {"a root dropped before the selected one",
         [this] {
             controller->selectComponent(0, "main", 2);
             settle();
             std::unique_ptr<QMimeData> data(DragDropSession::holdPayload(template_doc::SectionComponentPayload{
                 .layoutIndex = 0, .sectionId = "main", .componentIndex = 3, .instanceId = "D"}));
             DragDropSession::startDrag();
             const canvas::Item* strip = node("C")->childOfKind(ItemKind::insertBefore);
             ASSERT_NE(strip, nullptr);
             EXPECT_TRUE(dragOnto(canvas, strip->rect.center(), data.get()));
             DragDropSession::endDrag();
         }},
    };
    for (const Step& step : steps) {
        canvas->clearFocus();
        step.run();
        settle();
        canvas->setFocus(Qt::OtherFocusReason);  // handed back by the closing panel
        settle();
        ASSERT_TRUE(canvas->hasFocus()) << step.what;
        const QString names = marked();
        EXPECT_EQ(names.count(QLatin1Char(',')), 0) << step.what << ": " << names.toStdString();
        if (controller->selection().component) {
            EXPECT_EQ(names, selectedId()) << step.what;
        }
    }
    // Walking in with Tab: the keyboard's mark stands on the selected card, and it alone.
    canvas->clearFocus();
    QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([this] { return canvas->hasFocus(); }));
    ASSERT_NE(canvas->keyboardMarkedNode(), nullptr);
    EXPECT_EQ(marked(), selectedId());
}

TEST_F(CanvasChildren, CardsNameAndOfferWhatTheNodeAllows)
{
    const auto& c = *controller;
    // A blank title shows the definition's name; an image without src has no picture.
    EXPECT_EQ(cardDisplayName(QStringLiteral("  "), cardName(c, root(1))), QStringLiteral("Custom"));
    EXPECT_EQ(cardDisplayName(QStringLiteral("  Hero "), QStringLiteral("x")), QStringLiteral("Hero"));
    EXPECT_EQ(cardImageUrl(c, root(0).children[4].children[0]), std::nullopt);
    EXPECT_EQ(cardName(c, root(0)), QStringLiteral("grid"));
    EXPECT_EQ(cardOf("C")->card.displayName(), QStringLiteral("Custom"));

    // Only custom cards offer AI edit; with one other page "To page" lists its sections.
    int aiButtons = 0;
    for (const canvas::Item* each : itemsOf(*node("C")->childOfKind(ItemKind::slotBlock), ItemKind::card))
        aiButtons += each->card.actions[int(Action::aiEdit)] ? 1 : 0;
    EXPECT_EQ(aiButtons, 1);  // m2
    EXPECT_EQ(canvas->duplicateMenu(), nullptr);  // made when it opens
    clickAction("t1", Action::duplicate);
    ASSERT_NE(canvas->duplicateMenu(), nullptr);
    EXPECT_TRUE(canvas->duplicateMenu()->menuController()->isOpen());
    auto* copy = window->findChild<QPushButton*>(QStringLiteral("duplicateTo-other.side"));
    ASSERT_NE(copy, nullptr);
    click(copy);
    EXPECT_EQ(controller->data().pages.at("other").sections.at("side").components.size(), 1u);
    // A slot child duplicated in place: the copy after it, selected.
    clickAction("m1", Action::duplicate);
    click(window->findChild<QPushButton*>(QStringLiteral("duplicateInPlace")));
    settle();
    EXPECT_EQ(root(1).slotChildren->at("many").size(), 3u);
    EXPECT_EQ(controller->selection().slotPath, (std::vector<SlotPathSegment>{{"many", 1}}));
    // A nested slot child deleted through the path.
    clickAction("i1", Action::remove);
    EXPECT_TRUE(root(1).slotChildren->at("many")[2].slotChildren->at("inner").empty());
}

// A card deleted from the keys hands them on: the card that took its place
// is marked (the one before it when it was the last), and Tab goes on from there.
TEST_F(CanvasChildren, TheKeysGoOnFromWhereADeletedCardStood)
{
    struct Case {
        const char* deleted;
        const char* marked;
        const char* afterTab;
    };
    const Case cases[] = {
        {"g1", "g2", "g3"},  // a layout child
        {"t1", "t2", "m1"},  // a slot child, then the next slot's first
        {"D", "C", "t1"},  // the last root (and its slot child): the one before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        host();
        canvas->focusNode(node(c.deleted));
        ASSERT_TRUE(canvas->hasFocus());
        for (int i = 0; i < 3 && canvas->focusedAction() != Action::remove; ++i)
            QTest::keyClick(canvas, Qt::Key_Right);
        ASSERT_EQ(canvas->focusedAction(), Action::remove);
        QTest::keyClick(canvas, Qt::Key_Return);
        settle();
        ASSERT_EQ(node(c.deleted), nullptr);
        ASSERT_TRUE(canvas->hasFocus());
        const canvas::Item* marked = canvas->keyboardMarkedNode();
        ASSERT_NE(marked, nullptr);
        EXPECT_EQ(marked->node.instanceId, std::optional<std::string>(c.marked));
        EXPECT_EQ(canvas->focusedAction(), std::nullopt);
        QTest::keyClick(canvas, Qt::Key_Tab);
        ASSERT_TRUE(canvas->hasFocus()) << "Tab stays among the cards";
        ASSERT_NE(canvas->keyboardMarkedNode(), nullptr);
        EXPECT_EQ(canvas->keyboardMarkedNode()->node.instanceId, std::optional<std::string>(c.afterTab));
    }
}

TEST_F(CanvasChildren, ASectionCardFramesItsEntriesWithDropZones)
{
    const canvas::Item* main = canvas->section(0, "main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->title, QStringLiteral("Main"));
    EXPECT_EQ(main->subtitle, QStringLiteral("Top of the page"));
    const canvas::Item* top = firstOf(*main, ItemKind::sectionGap);
    const canvas::Item* end = firstOf(*main, ItemKind::sectionEnd);
    ASSERT_TRUE(top && end);
    EXPECT_EQ(firstOf(*main, ItemKind::sectionEmpty), nullptr);
    EXPECT_EQ(top->drop.sectionInsertIndex, 0);
    EXPECT_EQ(end->drop.sectionInsertIndex, 3);
    // The zones frame the roots: the strip above the first, the box below the last.
    const auto roots = childrenOf(*main, ItemKind::root);
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_LT(top->rect.bottom(), roots.front()->rect.top());
    EXPECT_GT(end->rect.top(), roots.back()->rect.bottom());
    clickAt(canvas, end->rect);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (AddComponentTarget{.layoutIndex = 0, .sectionId = "main", .sectionInsertIndex = 3}));
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 0, .section = "main"}));

    const canvas::Item* spare = canvas->section(1, "spare");
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(firstOf(*spare, ItemKind::sectionGap), nullptr);
    EXPECT_EQ(firstOf(*spare, ItemKind::sectionEnd), nullptr);
    const canvas::Item* empty = firstOf(*spare, ItemKind::sectionEmpty);
    ASSERT_NE(empty, nullptr);
    clickAt(canvas, empty->rect);
    EXPECT_EQ(opened.back(), (AddComponentTarget{.layoutIndex = 1, .sectionId = "spare", .sectionInsertIndex = 0}));

    // The add button opens the panel without a position; a header tap selects the section.
    controller->clearSelection();
    clickAt(canvas, main->addButton);
    EXPECT_EQ(opened.back(), (AddComponentTarget{.layoutIndex = 0, .sectionId = "main"}));
    controller->clearSelection();
    clickAt(canvas, QRect(main->header.topLeft(), QSize(20, 10)));
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 0, .section = "main"}));

    // Right to left the header's buttons are at the left, the section's boxes mirrored.
    open(900, 900, Language::ar);
    host();
    main = canvas->section(0, "main");
    EXPECT_LT(main->addButton.x(), main->aiButton.x());
    EXPECT_LT(main->addButton.x(), main->rect.center().x());
    const canvas::Item* grid = node("G");
    EXPECT_LT(canvas::actionRect(*grid->cardItem(), Action::remove).x(), canvas::leadingRect(*grid->cardItem()).x());
}

TEST_F(CanvasChildren, TheCatalogueAddsToTheSelectedSectionOnly)
{
    const char* schema = R"({"components":{"review":{"name":"Reviews","category":"socialProof"},
        "faq":{"name":"Questions","category":"FAQ"},"hero_banner":{"name":"Banner","category":"hero"}},
        "pages":{"home":{"layout":{"md":[{"type":"column","children":["main"]}]}}}})";
    const TemplateData data = TemplateData::fromJson(Json::parse(kChildrenDocument));
    controller = std::make_unique<TemplateEditorController>("md", "home", data, data, Json::parse(schema),
                                                            template_doc::TemplateSchema::fromMap(Json::parse(schema)));
    TemplateEditorScope::install(window.get(), controller.get());
    auto* catalog = new ComponentsCatalog(controller.get(), window.get());
    column->addWidget(catalog);
    settle();
    QStringList titles;
    for (QWidget* header : catalog->findChildren<QWidget*>())
        if (header->objectName().startsWith(QStringLiteral("catalogueGroup-")))
            titles << header->findChild<QLabel*>(QStringLiteral("catalogueGroupTitle"))->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Faq"), QStringLiteral("Hero"), QStringLiteral("SocialProof")}));
    EXPECT_EQ(catalog->findChildren<LibraryComponentDraggable*>().size(), 0);  // groups start closed

    click(catalog->findChild<QWidget*>(QStringLiteral("catalogueGroup-socialProof")));
    settle();
    auto* card = catalog->findChild<QWidget*>(QStringLiteral("catalogueCard-review"));
    ASSERT_NE(card, nullptr);
    controller->clearSelection();
    click(card);
    EXPECT_EQ(controller->data().pages.at("home").sections.at("main").components.size(), 3u);
    const QPointer<QWidget> shown = card;
    controller->selectSection(0, "main");
    settle();
    card = catalog->findChild<QWidget*>(QStringLiteral("catalogueCard-review"));
    EXPECT_TRUE(shown && card == shown.data()) << "an edit or a selection leaves the cards as they are";
    click(card);
    EXPECT_EQ(controller->data().pages.at("home").sections.at("main").components.back().type, "review");

    // The keys reach the groups and their cards: Space opens a group and its
    // header made anew keeps the focus, Enter on a card adds it.
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    catalog->searchBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(catalog->searchBox(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "catalogueGroup-FAQ");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([catalog] { return catalog->findChild<QWidget*>(QStringLiteral("catalogueCard-faq")); }));
    EXPECT_TRUE(QTest::qWaitFor([] {
        return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "catalogueGroup-FAQ";
    }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "catalogueCard-faq");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(controller->data().pages.at("home").sections.at("main").components.back().type, "faq");

    catalog->searchBox()->setText(QStringLiteral("HERO"));
    settle();
    EXPECT_NE(catalog->findChild<QWidget*>(QStringLiteral("catalogueGroup-hero")), nullptr);
    EXPECT_EQ(catalog->findChild<QWidget*>(QStringLiteral("catalogueGroup-FAQ")), nullptr);
}

// A compact card too narrow for its row: the actions take a line of their
// own at the end side, the name keeps the row, nothing overlaps; wide again,
// one row. Right to left the same boxes mirrored.
TEST_F(CanvasChildren, ANarrowCardMovesItsActionsUnderTheName)
{
    for (const Language language : {Language::en, Language::ar}) {
        open(600, 400, language);
        host();
        auto* card = new ComponentCard({.controller = controller.get(), .name = QStringLiteral("Testimonial carousel"),
                                        .compact = true, .onTap = [] {}, .onDuplicate = [] {},
                                        .onCopyToPage = [](const std::string&, const std::string&) {},
                                        .onAiEdit = [] {}, .onDelete = [] {}},
                                       window.get());
        // Sized as a grid cell sizes it: its width, and the height for that width.
        const int wideHeight = card->heightForWidth(400);
        EXPECT_GT(card->heightForWidth(130), wideHeight);
        card->setGeometry(0, 0, 130, card->heightForWidth(130));
        card->show();
        settle();
        const QRect name = card->nameRect();
        EXPECT_GE(name.width(), 80);
        const QString shown = selvo::testing::withoutDirectionMarks(card->shownName());
        EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
        EXPECT_GE(shown.size(), 5);
        int lineTop = -1;
        for (const auto action : {ComponentCard::Action::aiEdit, ComponentCard::Action::duplicate,
                                  ComponentCard::Action::remove}) {
            const QRect box = card->actionRect(action);
            EXPECT_TRUE(card->rect().contains(box));
            EXPECT_GE(box.top(), name.bottom());  // under the name
            lineTop = lineTop < 0 ? box.top() : lineTop;
            EXPECT_EQ(box.top(), lineTop);
        }
        // At the end side: the delete button ends the line.
        const QRect remove = card->actionRect(ComponentCard::Action::remove);
        if (language == Language::ar)
            EXPECT_LE(remove.left(), 8);
        else
            EXPECT_GE(remove.right(), card->width() - 8);
        EXPECT_EQ(card->actionAt(remove.center()), ComponentCard::Action::remove);
        EXPECT_EQ(card->actionAt(name.center()), std::nullopt);

        card->setGeometry(0, 0, 400, wideHeight);
        settle();
        EXPECT_EQ(card->shownName(), QStringLiteral("Testimonial carousel"));
        EXPECT_EQ(card->actionRect(ComponentCard::Action::remove).center().y(), card->nameRect().center().y());
        delete card;
    }
}

// A card's painted actions under a real pointer: the hand over a button, a
// click runs it, a press taken off the button before the release runs
// nothing; a second click on the duplicate button closes its menu, an entry
// runs and closes it; a screen reader presses the buttons it finds by place;
// a card retired with its menu open takes the menu along.
TEST_F(CanvasChildren, ACardsActionsTakeThePointerAndASecondClickClosesTheDuplicateMenu)
{
    int removed = 0;
    int duplicated = 0;
    QPointer<ComponentCard> card = new ComponentCard(
        {.controller = controller.get(), .name = QStringLiteral("Hero banner"), .onTap = [] {},
         .onDuplicate = [&] { ++duplicated; }, .onCopyToPage = [](const std::string&, const std::string&) {},
         .onDelete = [&] { ++removed; }},
        window.get());
    card->setGeometry(0, 0, 400, card->heightForWidth(400));
    card->show();
    settle();
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    const auto at = [&](ComponentCard::Action action) { return card->mapTo(window.get(), card->actionRect(action).center()); };
    const auto click = [&](QPoint press, QPoint release) {
        QTest::mouseMove(handle, press);
        QTest::mousePress(handle, Qt::LeftButton, {}, press);
        QTest::mouseMove(handle, release);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, release);
        advance(300);
    };
    const QPoint name = card->mapTo(window.get(), card->nameRect().center());

    QTest::mouseMove(handle, at(ComponentCard::Action::remove));
    EXPECT_EQ(card->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(handle, name);
    EXPECT_EQ(card->cursor().shape(), Qt::ArrowCursor);
    click(at(ComponentCard::Action::remove), at(ComponentCard::Action::remove));
    EXPECT_EQ(removed, 1);
    click(at(ComponentCard::Action::remove), name);
    EXPECT_EQ(removed, 1);

    const QPoint duplicate = at(ComponentCard::Action::duplicate);
    click(duplicate, duplicate);
    ASSERT_NE(card->duplicateMenu(), nullptr);
    EXPECT_TRUE(card->duplicateMenu()->menuController()->isOpen());
    ASSERT_NE(window->findChild<QWidget*>(QStringLiteral("menuOverlay")), nullptr);
    click(duplicate, duplicate);
    advance(300);  // the closing on the kit's clock
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("menuOverlay")), nullptr);
    EXPECT_TRUE(!card->duplicateMenu() || !card->duplicateMenu()->menuController()->isOpen());

    click(duplicate, duplicate);
    auto* inPlace = window->findChild<QPushButton*>(QStringLiteral("duplicateInPlace"));
    ASSERT_NE(inPlace, nullptr);
    click(inPlace->mapTo(window.get(), inPlace->rect().center()), inPlace->mapTo(window.get(), inPlace->rect().center()));
    EXPECT_EQ(duplicated, 1);
    advance(300);  // the closing on the kit's clock
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("menuOverlay")), nullptr);

    // A screen reader finds the buttons by place and presses them; one it holds answers for nothing once the card is gone.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(card.data());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Hero banner"));
    const QPoint bare = card->mapToGlobal(card->actionRect(ComponentCard::Action::remove).center());
    QAccessibleInterface* bin = reader->childAt(bare.x(), bare.y());
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->text(QAccessible::Name), card->actionName(ComponentCard::Action::remove));
    EXPECT_EQ(reader->indexOfChild(bin), reader->childCount() - 1);
    bin->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(removed, 2);
    const QAccessible::Id held = QAccessible::uniqueId(bin);

    click(duplicate, duplicate);
    ASSERT_TRUE(card->duplicateMenu() && card->duplicateMenu()->menuController()->isOpen());
    delete card.data();
    QAccessibleInterface* after = QAccessible::accessibleInterface(held);
    EXPECT_TRUE(!after || (!after->isValid() && after->text(QAccessible::Name).isEmpty()));
    advance(300);  // the closing on the kit's clock
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("menuOverlay")), nullptr);
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("duplicateInPlace")), nullptr);
}

// The canvas with a grid, slot blocks with a full slot, an empty section and
// the duplicate menu, in the three languages.
// The ground painted in bands (paths only at the corners) is the one the two
// whole shapes give, for rounded and squircle corners, on and off the pixel grid.
TEST(CanvasGround, BandedGroundMatchesTheWholeShapes)
{
    struct Case {
        CornerShape shape;
        QRectF outer;
        double radius;
        QColor line;
    };
    const Case cases[] = {
        {roundedRect, QRectF(3, 2, 240, 90), 12, QColor(0, 0, 0, 51)},
        {roundedRect, QRectF(3, 2, 180, 40), 8, QColor(40, 120, 60)},
        {squircle, QRectF(2.5, 1.5, 260, 300), 16, QColor(0, 0, 0, 77)},
    };
    for (const Case& c : cases) {
        const QRectF inner = c.outer.adjusted(1, 1, -1, -1);
        const auto paint = [&](int band) {
            QImage image(270, 310, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(250, 250, 250));
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            paintOutlined(p, c.shape, c.outer, c.radius + 0.5, inner, c.radius - 0.5, band, QColor(230, 230, 230), c.line);
            return image;
        };
        const QImage banded = paint(int(std::ceil(c.radius * 1.25)) + 2);
        const QImage whole = paint(1000);  // too tall a band: both shapes filled whole
        int worst = 0;
        for (int y = 0; y < banded.height(); ++y)
            for (int x = 0; x < banded.width(); ++x) {
                const QRgb a = banded.pixel(x, y), b = whole.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 2) << c.outer.width() << "x" << c.outer.height();
    }
}

TEST_F(CanvasChildren, Screenshots)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        open(900, 900, language);
        host("sm");
        controller->selectComponent(0, "main", 1);
        settle();
        const QString suffix = language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en";
        shot(QStringLiteral("canvas_children_") + suffix);
        canvas->trigger(*node("t1"), Action::duplicate);
        advance(400);
        shot(QStringLiteral("duplicate_menu_") + suffix);
        canvas->trigger(*node("t1"), Action::duplicate);
        advance(400);
        EXPECT_TRUE(QTest::qWaitFor([&] { return canvas->duplicateMenu() == nullptr; }));  // dropped once closed
    }
}

TEST_F(CanvasChildren, GalleryCatalogueScreenshots)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        open(360, 520, language);
        host();
        auto* catalog = new ComponentsCatalog(controller.get(), window.get());
        column->addWidget(catalog);
        catalog->setGroupOpen("general", true);
        settle();
        shot(QStringLiteral("catalogue_") + (language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en"));
    }
}

}  // namespace
}  // namespace selvo::ui
