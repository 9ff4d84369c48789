// The children areas of layout nodes and the slot blocks as the canvas shows
// them: arrangement, drop places, actions and fold flags.
#include "selvo_deroruda/src/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/template_editor/canvas_children.h"
#include "selvo_deroruda/src/template_editor/component_card.h"
#include "selvo_deroruda/src/template_editor/component_tile.h"
#include "selvo_deroruda/src/template_editor/draggable_widget.h"
#include "selvo_deroruda/src/template_editor/drop_targets.h"
#include "selvo_deroruda/src/template_editor/section_card.h"
#include "selvo_deroruda/src/template_editor/components_catalog.h"
#include "selvo_deroruda/tests/kit_fixture.h"
#include "selvo_deroruda/widgets/menu/menu_placement.h"

#include <QPushButton>

#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {
namespace {

using template_doc::DragDropSession;
using template_doc::SlotPathSegment;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateEditorScope;
using template_doc::TemplateSelection;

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
    {"type":"custom","instanceId":"D","slotsSchema":{"two":{}},"slots":{"two":[{"type":"text","instanceId":"d1"}]}}]}}},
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
        KitFixture::TearDown();
        controller.reset();
    }
    void host(const char* breakpoint = "md")
    {
        const TemplateData data = TemplateData::fromJson(Json::parse(kChildrenDocument));
        const char* schema = R"({"components":{"text":{"name":"Text"},"custom":{"name":"Custom"},
            "hero_banner":{"name":"Hero banner","category":"callToAction"}},
            "pages":{"home":{"name":"Home","layout":{"md":[{"type":"column","children":["main"]}]}},
                     "other":{"name":"Other","layout":{"md":[{"type":"column","children":["side"]}]}}}})";
        controller = std::make_unique<TemplateEditorController>(breakpoint, "home", data, data, Json::parse(schema),
                                                                template_doc::TemplateSchema::fromMap(Json::parse(schema)));
        TemplateEditorScope::install(window.get(), controller.get());
        delete window->layout();
        column = new QVBoxLayout(window.get());
        column->setAlignment(Qt::AlignTop);
        context = {.controller = controller.get(), .state = &state,
                   .openPanel = [this](const AddComponentTarget& target) { opened.push_back(target); }};
    }
    [[nodiscard]] const template_doc::TemplateComponent& root(int index) const
    {
        return controller->data().pages.at("home").sections.at("main").components[std::size_t(index)];
    }
    // A fresh area or block for root `index`, in place of the last one.
    template <class W>
    W* show(int index)
    {
        delete shown;
        if constexpr (std::is_same_v<W, GridChildrenArea>)
            shown = new GridChildrenArea(context, 0, "main", index, {}, root(index), 0, window.get());
        else
            shown = new SlotChildrenBlock(context, 0, "main", index, {}, root(index), 0, window.get());
        column->addWidget(shown);
        settle();
        return static_cast<W*>(shown.data());
    }
    template <class T>
    [[nodiscard]] QList<T*> all(const QString& name = {}) const
    {
        return shown->findChildren<T*>(name);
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
    [[nodiscard]] ComponentCard* card(const QString& displayName) const
    {
        for (ComponentCard* c : all<ComponentCard>())
            if (c->displayName() == displayName)
                return c;
        return nullptr;
    }

    std::unique_ptr<TemplateEditorController> controller;
    CanvasState state;
    CanvasContext context;
    std::vector<AddComponentTarget> opened;
    QVBoxLayout* column = nullptr;
    QPointer<QWidget> shown;
};

TEST_F(CanvasChildren, AGridOfFiveInTwoColumns)
{
    auto* area = show<GridChildrenArea>(0);
    // Lines 2, 2, 1 and one filler cell; the flex child shows its own children area.
    EXPECT_EQ(area->findChildren<QWidget*>(QStringLiteral("gridFillerCell")).size(), 1);
    EXPECT_EQ(all<GridChildDraggable>().size(), 6);  // five, and the flex's image
    const auto targets = all<GridChildDropTarget>();
    const auto end = std::find_if(targets.begin(), targets.end(), [](auto* t) { return t->objectName() == "gridEndDropTarget"
                                                                                    && t->targetInfo().layoutParentPath->empty(); });
    ASSERT_NE(end, targets.end());
    EXPECT_EQ((*end)->targetInfo().layoutChildIndex, 5);
    auto* g0 = all<GridChildDraggable>().front();
    auto* g1 = all<GridChildDraggable>()[1];
    EXPECT_EQ(g0->y(), g1->y());  // side by side
    EXPECT_EQ(g1->mapTo(area, QPoint()).x() - (g0->mapTo(area, QPoint()).x() + g0->width()), 8);  // gap 10 → 8 in a grid

    // The end zone's tap selects the layout node and opens the panel at the end.
    click(*end);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (AddComponentTarget{.layoutIndex = 0, .sectionId = "main", .layoutRootIndex = 0,
                                             .layoutParentPath = std::vector<int>{}, .layoutChildIndex = 5}));
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 0, .section = "main", .component = 0}));

    // Deleting a layout child selects its root.
    controller->selectChildPath(0, "main", 0, {2});
    show<GridChildrenArea>(0);
    clickAction(all<GridChildDraggable>()[2]->findChild<ComponentCard*>(), ComponentCard::Action::remove);
    EXPECT_EQ(root(0).children.size(), 4u);
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 0, .section = "main", .component = 0}));
}

TEST_F(CanvasChildren, AFullSlotStillReorders)
{
    open(900, 700);
    host("sm");  // the "sm" slot layout: a row of "two" and "many" ("ghost" is not a slot)
    auto* block = show<SlotChildrenBlock>(1);
    ASSERT_NE(block->findChild<QWidget*>(QStringLiteral("slotRun-two")), nullptr);
    ASSERT_NE(block->findChild<QWidget*>(QStringLiteral("slotRun-many")), nullptr);
    EXPECT_EQ(block->findChild<QWidget*>(QStringLiteral("slotRun-open")), nullptr);
    auto* two = block->findChild<QWidget*>(QStringLiteral("slotRun-two"));
    auto* many = block->findChild<QWidget*>(QStringLiteral("slotRun-many"));
    EXPECT_EQ(two->y(), many->y());  // side by side

    // Full: no gap is a target or a tap; its end is the zig-zag line.
    const auto gaps = two->findChildren<SlotDropTarget*>();
    ASSERT_EQ(gaps.size(), 3);
    for (SlotDropTarget* gap : gaps) {
        EXPECT_FALSE(gap->acceptDrops());
        EXPECT_FALSE(gap->hasTapAction());
    }
    EXPECT_EQ(gaps.back()->height(), 10);

    // t2 onto t1's strip: reordered.
    std::unique_ptr<QMimeData> data(DragDropSession::holdPayload(
        template_doc::SlotChildPayload{.sectionId = "main", .slotRootIndex = 1, .slotKey = "two", .slotChildIndex = 1,
                                       .instanceId = "t2"}));
    DragDropSession::startDrag();
    auto* strip = two->findChildren<HalfSplitSlotDropTarget*>().front()->strip();
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(strip, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(strip, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(root(1).slotChildren->at("two")[0].instanceId, "t2");
}

TEST_F(CanvasChildren, SlotTapsSelectTheRootFirst)
{
    auto* block = show<SlotChildrenBlock>(1);
    auto* many = block->findChild<QWidget*>(QStringLiteral("slotRun-many"));
    ASSERT_NE(many, nullptr);
    controller->clearSelection();
    click(many->findChildren<SlotDropTarget*>(QString(), Qt::FindDirectChildrenOnly).back());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (AddComponentTarget{.layoutIndex = 0, .sectionId = "main", .slotRootIndex = 1,
                                             .slotKey = "many", .slotInsertIndex = 2}));
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 0, .section = "main", .component = 1}));

    // Without a panel the selection still moves.
    context.openPanel = nullptr;
    openAddComponentPanel(*controller, {.layoutIndex = 2, .sectionId = "main", .layoutRootIndex = 0,
                                        .layoutParentPath = std::vector<int>{4}, .layoutChildIndex = 0},
                          context.openPanel);
    EXPECT_EQ(controller->selection().childPath, std::vector<int>{4});
    openAddComponentPanel(*controller, {.layoutIndex = 2, .sectionId = "main", .sectionInsertIndex = 1}, nullptr);
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 2, .section = "main"}));
}

TEST_F(CanvasChildren, SelectionAndFoldFlagsFollowTheRightNode)
{
    // The same slot path under two roots: only the first one's child is selected.
    controller->selectSlotChild(0, "main", 1, {{"two", 0}});
    auto* first = show<SlotChildrenBlock>(1);
    EXPECT_TRUE(card(QStringLiteral("Text")) && card(QStringLiteral("Text"))->fields().isSelected);
    (void)first;
    show<SlotChildrenBlock>(2);
    EXPECT_FALSE(card(QStringLiteral("Text"))->fields().isSelected);

    // Folding m2, then adding a sibling before it: m2 stays folded.
    auto* block = show<SlotChildrenBlock>(1);
    auto* toggle = block->findChild<QToolButton*>(QStringLiteral("slotChildToggle"));
    ASSERT_NE(toggle, nullptr);
    click(toggle);
    EXPECT_FALSE(state.isExpanded("m2"));
    controller->addComponentToSlot("main", 0, "many", 1, {.componentType = "text"});
    block = show<SlotChildrenBlock>(1);
    const auto nested = block->findChild<QWidget*>(QStringLiteral("slotRun-many"))->findChildren<SlotChildrenBlock*>();
    ASSERT_EQ(nested.size(), 1);
    EXPECT_FALSE(nested.front()->isVisible());
    EXPECT_EQ(block->findChild<QToolButton*>(QStringLiteral("slotChildToggle"))->toolTip(), QStringLiteral("Expand slots"));
}

TEST_F(CanvasChildren, CardsNameAndOfferWhatTheNodeAllows)
{
    const auto& c = *controller;
    // A blank title shows the definition's name; an image without src has no picture.
    EXPECT_EQ(cardDisplayName(QStringLiteral("  "), cardName(c, root(1))), QStringLiteral("Custom"));
    EXPECT_EQ(cardDisplayName(QStringLiteral("  Hero "), QStringLiteral("x")), QStringLiteral("Hero"));
    EXPECT_EQ(cardImageUrl(c, root(0).children[4].children[0]), std::nullopt);
    EXPECT_EQ(cardName(c, root(0)), QStringLiteral("grid"));

    // Only custom cards offer AI edit; with one other page "To page" lists its sections.
    context.aiEditSelection = [] {};
    auto* block = show<SlotChildrenBlock>(1);
    int aiButtons = 0;
    for (ComponentCard* each : block->findChildren<ComponentCard*>())
        aiButtons += each->hasAction(ComponentCard::Action::aiEdit) ? 1 : 0;
    EXPECT_EQ(aiButtons, 1);  // m2
    ComponentCard* first = block->findChild<ComponentCard*>();
    EXPECT_EQ(first->duplicateMenu(), nullptr);  // made when it opens
    clickAction(first, ComponentCard::Action::duplicate);
    ASSERT_NE(first->duplicateMenu(), nullptr);
    EXPECT_TRUE(first->duplicateMenu()->menuController()->isOpen());
    auto* copy = window->findChild<QPushButton*>(QStringLiteral("duplicateTo-other.side"));
    ASSERT_NE(copy, nullptr);
    click(copy);
    EXPECT_EQ(controller->data().pages.at("other").sections.at("side").components.size(), 1u);
}

TEST_F(CanvasChildren, ASectionCardFramesItsEntriesWithDropZones)
{
    auto* card = new SectionCardWidget(context, 1, "main", QStringLiteral("Main"), QStringLiteral("The top"), window.get());
    column->addWidget(card);
    card->entries()->addWidget(new QLabel(QStringLiteral("first")));
    card->entries()->addWidget(new QLabel(QStringLiteral("second")));
    card->setComponentCount(2);
    settle();
    EXPECT_TRUE(card->topZone()->isVisible());
    EXPECT_TRUE(card->endZone()->isVisible());
    EXPECT_FALSE(card->emptyZone()->isVisible());
    EXPECT_EQ(card->topZone()->targetInfo().sectionInsertIndex, 0);
    EXPECT_EQ(card->endZone()->targetInfo().sectionInsertIndex, 2);
    click(card->endZone());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (AddComponentTarget{.layoutIndex = 1, .sectionId = "main", .sectionInsertIndex = 2}));
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 1, .section = "main"}));

    card->setComponentCount(0);
    settle();
    EXPECT_FALSE(card->topZone()->isVisible());
    EXPECT_FALSE(card->endZone()->isVisible());
    ASSERT_TRUE(card->emptyZone()->isVisible());
    click(card->emptyZone());
    EXPECT_EQ(opened.back().sectionInsertIndex, 0);

    // The add button opens the panel without a position; a header tap selects the section.
    controller->clearSelection();
    click(card->addButton());
    EXPECT_EQ(opened.back(), (AddComponentTarget{.layoutIndex = 1, .sectionId = "main"}));
    controller->clearSelection();
    QTest::mouseClick(card->findChild<QLabel*>(QStringLiteral("sectionCardTitle")), Qt::LeftButton);
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 1, .section = "main"}));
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
    controller->selectSection(0, "main");
    settle();
    card = catalog->findChild<QWidget*>(QStringLiteral("catalogueCard-review"));
    click(card);
    EXPECT_EQ(controller->data().pages.at("home").sections.at("main").components.back().type, "review");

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
        EXPECT_TRUE(card->shownName().endsWith(QChar(0x2026)));
        EXPECT_GE(card->shownName().size(), 5);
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

// The children area and a slot block with a full slot, in the three languages.
TEST_F(CanvasChildren, Screenshots)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        open(900, 900, language);
        host("sm");
        controller->selectComponent(0, "main", 1);
        auto* card = new SectionCardWidget(context, 0, "main", QStringLiteral("Main"), QStringLiteral("Top of the page"),
                                           window.get());
        card->entries()->addWidget(new GridChildrenArea(context, 0, "main", 0, {}, root(0), 0, card));
        auto* block = new SlotChildrenBlock(context, 0, "main", 1, {}, root(1), 0, card);
        card->entries()->addWidget(block);
        card->setComponentCount(2);
        column->addWidget(card);
        auto* empty = new SectionCardWidget(context, 1, "empty", QStringLiteral("empty"), std::nullopt, window.get());
        empty->setComponentCount(0);
        column->addWidget(empty);
        settle();
        const QString suffix = language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en";
        shot(QStringLiteral("canvas_children_") + suffix);
        ComponentCard* first = block->findChild<ComponentCard*>();
        ASSERT_NE(first, nullptr);
        first->trigger(ComponentCard::Action::duplicate);
        advance(400);
        shot(QStringLiteral("duplicate_menu_") + suffix);
        first->trigger(ComponentCard::Action::duplicate);
        advance(400);
        EXPECT_EQ(first->duplicateMenu(), nullptr);  // dropped once closed
    }
}

TEST_F(CanvasChildren, CatalogueScreenshots)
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
