// The canvas's drop places and drag sources: what a drop of this process
// does, what a drag from elsewhere does not, where the pointer goes with and
// without a drag, and how a drag runs.
#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/storefront/template_editor/draggable_widget.h"
#include "selvo_deroruda/src/storefront/template_editor/drop_targets.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/storefront/template_editor/tests/canvas_test_support.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace selvo::ui {
namespace {

using template_doc::DragDropSession;
using template_doc::DragPayload;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateEditorScope;
using namespace canvas_testing;
using canvas::ItemKind;

const char* kCanvasDocument = R"({"pages":{"home":{"sections":{
    "main":{"components":[{"type":"text","instanceId":"A"},{"type":"text","instanceId":"B"}]},
    "empty":{"components":[]},
    "slots":{"components":[{"type":"custom","instanceId":"S","slotsSchema":{"s":{"maxChildren":1}},
                            "slots":{"s":[{"type":"text","instanceId":"s1"}]}}]}}}}})";

const char* kCanvasSchema = R"({"pages":{"home":{"name":"Home","layout":{"md":[
    {"type":"column","children":["main"]},{"type":"column","children":["empty"]},{"type":"column","children":["slots"]}]}}}})";

class DragDropWidgets : public testing::KitFixture {
public:
    void SetUp() override
    {
        KitFixture::SetUp();
        host();
    }
    void TearDown() override
    {
        DraggableWidget::setDragRunner({});
        DragDropSession::setDragStartHook({});
        while (DragDropSession::activeDrags() > 0)
            DragDropSession::endDrag();
        DragDropSession::releaseAllPayloads();
        column = nullptr;
        delete canvas;
        KitFixture::TearDown();
        controller.reset();
    }
    // The document's canvas in the window under an editor scope.
    void host()
    {
        delete canvas;
        const TemplateData data = TemplateData::fromJson(Json::parse(kCanvasDocument));
        controller = std::make_unique<TemplateEditorController>("md", "home", data, data, Json::parse(kCanvasSchema),
                                                                template_doc::TemplateSchema::fromMap(Json::parse(kCanvasSchema)));
        TemplateEditorScope::install(window.get(), controller.get());
        delete window->layout();
        column = new QVBoxLayout(window.get());
        column->setAlignment(Qt::AlignTop);
        canvas = new EditorViewport(controller.get(), window.get());
        canvas->setActions({.openPanel = [this](QWidget*, const AddComponentTarget&) { ++taps; }});
        column->addWidget(canvas);
        settle();
    }
    [[nodiscard]] std::string ids(const char* section) const
    {
        std::string out;
        for (const auto& node : controller->data().pages.at("home").sections.at(section).components)
            out += (out.empty() ? "" : ",") + node.instanceId.value_or(node.type);
        return out;
    }
    [[nodiscard]] std::string types(const char* section) const
    {
        std::string out;
        for (const auto& node : controller->data().pages.at("home").sections.at(section).components)
            out += (out.empty() ? "" : ",") + node.type;
        return out;
    }
    [[nodiscard]] QPoint middleOf(ItemKind kind, int layout, const char* section) const
    {
        return firstOf(*canvas->section(layout, section), kind)->rect.center();
    }

    std::unique_ptr<TemplateEditorController> controller;
    QVBoxLayout* column = nullptr;
    QPointer<EditorViewport> canvas;
    int taps = 0;
};

TEST_F(DragDropWidgets, ACatalogueDropOnAnEmptySection)
{
    const QPoint empty = middleOf(ItemKind::sectionEmpty, 1, "empty");

    // The same data from a drag this process did not start: refused, nothing changes.
    QMimeData foreign;
    foreign.setData(QString::fromLatin1(DragDropSession::mimeType), "not-ours");
    QSignalSpy changed(controller.get(), &TemplateEditorController::changed);
    EXPECT_FALSE(dragOnto(canvas, empty, &foreign));
    EXPECT_EQ(canvas->dropPlace(), nullptr);
    EXPECT_EQ(types("empty"), "");
    EXPECT_EQ(changed.count(), 0);

    std::unique_ptr<QMimeData> ours(DragDropSession::holdPayload(template_doc::NewComponentPayload{.componentType = "hero"}));
    DragDropSession::startDrag();
    EXPECT_TRUE(dragOnto(canvas, empty, ours.get(), false));
    ASSERT_NE(canvas->dropPlace(), nullptr);
    EXPECT_EQ(canvas->dropPlace()->kind, ItemKind::sectionEmpty);
    EXPECT_TRUE(dragOnto(canvas, empty, ours.get()));
    EXPECT_EQ(canvas->dropPlace(), nullptr);
    EXPECT_EQ(types("empty"), "hero");
    EXPECT_EQ(controller->selection(),
              (template_doc::TemplateSelection{.layout = 1, .section = "empty", .component = 0}));
    EXPECT_EQ(changed.count(), 1);

    // A finished drag's data no longer drops; the canvas shows the drop once the drag ended.
    DragDropSession::releasePayload(ours.get());
    DragDropSession::endDrag();
    settle();
    ASSERT_NE(firstOf(*canvas->section(1, "empty"), ItemKind::sectionEnd), nullptr);
    EXPECT_FALSE(dragOnto(canvas, middleOf(ItemKind::sectionEnd, 1, "empty"), ours.get()));
    EXPECT_EQ(types("empty"), "hero");
}

TEST_F(DragDropWidgets, TheStripOverATileStandsAsideOutsideADrag)
{
    const canvas::Item* b = canvas->node("B");
    const QPoint inTile = canvas::nameRect(*b->cardItem()).center();
    std::unique_ptr<QMimeData> ours(DragDropSession::holdPayload(
        template_doc::SectionComponentPayload{.sectionId = "main", .componentIndex = 0, .instanceId = "A"}));

    // No drag: a click there is the card's, it selects B.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, inTile);
    EXPECT_EQ(controller->selection().component, 1);

    DragDropSession::startDrag();
    EXPECT_EQ(canvas->dropPlaceAt(inTile, ours.get()), b->childOfKind(ItemKind::insertBefore));
    // A drop before the next tile keeps A in place, still a move: selected and notified.
    QSignalSpy changed(controller.get(), &TemplateEditorController::changed);
    EXPECT_TRUE(dragOnto(canvas, inTile, ours.get()));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(controller->selection().component, 0);
    settle();

    // Its own position: the line shows while the drag is over it, the drop is refused.
    const QPoint onA = canvas::nameRect(*canvas->node("A")->cardItem()).center();
    EXPECT_FALSE(dragOnto(canvas, onA, ours.get(), false));
    ASSERT_NE(canvas->dropPlace(), nullptr);
    EXPECT_EQ(canvas->dropPlace()->kind, ItemKind::insertBefore);
    EXPECT_FALSE(dragOnto(canvas, onA, ours.get()));
    EXPECT_EQ(canvas->dropPlace(), nullptr);
    EXPECT_EQ(ids("main"), "A,B");
}

TEST_F(DragDropWidgets, FullSlotGapsAreNoTargets)
{
    const canvas::Item* run = firstOf(*canvas->node("S"), ItemKind::slotRun);
    ASSERT_NE(run, nullptr);
    const auto gaps = childrenOf(*run, ItemKind::slotGap);
    ASSERT_EQ(gaps.size(), 2u);
    const canvas::Item* end = gaps.back();
    EXPECT_FALSE(end->isDropPlace());
    EXPECT_EQ(end->rect.height(), 10);
    EXPECT_EQ(gaps.front()->rect.height(), 0);
    clickAt(canvas, end->rect);
    EXPECT_EQ(taps, 0);

    std::unique_ptr<QMimeData> ours(DragDropSession::holdPayload(template_doc::NewComponentPayload{.componentType = "x"}));
    DragDropSession::startDrag();
    const QPoint at = end->rect.center();
    EXPECT_NE(canvas->dropPlaceAt(at, ours.get()), end);
    EXPECT_EQ(controller->data().pages.at("home").sections.at("slots").components[0].slotChildren->at("s").size(), 1u);

    // With room again: the end box, tappable and taking the drop.
    DragDropSession::endDrag();
    controller->removeComponentFromSlot("slots", 0, "s", 0);
    settle();
    run = firstOf(*canvas->node("S"), ItemKind::slotRun);
    end = childrenOf(*run, ItemKind::slotGap).back();
    EXPECT_EQ(end->rect.height(), 44);
    clickAt(canvas, end->rect);
    EXPECT_EQ(taps, 1);
    DragDropSession::startDrag();
    EXPECT_TRUE(dragOnto(canvas, end->rect.center(), ours.get()));
    EXPECT_EQ(controller->data().pages.at("home").sections.at("slots").components[0].slotChildren->at("s").size(), 1u);
    DragDropSession::endDrag();
    settle();

    clickAt(canvas, firstOf(*canvas->section(0, "main"), ItemKind::sectionEnd)->rect);
    EXPECT_EQ(taps, 2);
}

// A drag's picture is what moves: a root whole, its frame and open slots with
// it, and a slot child's card alone.
TEST_F(DragDropWidgets, ADragsPictureIsTheNodeItMoves)
{
    struct Case {
        const char* node;
        bool cardAlone;
    };
    const Case cases[] = {{"A", false}, {"S", false}, {"s1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const canvas::Item* node = canvas->node(c.node);
        ASSERT_NE(node, nullptr);
        const QSize expected = c.cardAlone ? node->cardItem()->rect.size() : node->rect.size();
        QSize picture;
        DraggableWidget::setDragRunner([&](QDrag* drag) {
            picture = drag->pixmap().deviceIndependentSize().toSize();
            return false;
        });
        const QPoint on = canvas::nameRect(*node->cardItem()).center();
        QTest::mousePress(canvas, Qt::LeftButton, {}, on);
        QTest::mouseMove(canvas, on + QPoint(30, 20));
        settle();
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, on + QPoint(30, 20));
        EXPECT_EQ(picture, expected);
    }
    EXPECT_GT(canvas->node("S")->rect.height(), canvas->node("S")->cardItem()->rect.height() + 20) << "its slots are open";
}

TEST_F(DragDropWidgets, ADragRunsDimmedAndEndsAtZero)
{
    const canvas::Item* a = canvas->node("A");
    const QPoint onA = canvas::nameRect(*a->cardItem()).center();
    const QPoint end = middleOf(ItemKind::sectionEnd, 0, "main");
    int hooked = 0;
    DragDropSession::setDragStartHook([&] { ++hooked; });
    struct Seen {
        int count = -1;
        const canvas::Item* dragged = nullptr;
        const canvas::Item* placeOnItself = nullptr;
        bool pixmap = false;
    } seen;
    DraggableWidget::setDragRunner([&](QDrag* drag) {
        seen.count = DragDropSession::activeDrags();
        seen.dragged = canvas->draggedNode();
        seen.placeOnItself = canvas->dropPlaceAt(onA, drag->mimeData());
        seen.pixmap = !drag->pixmap().isNull();
        return dragOnto(canvas, end, drag->mimeData());
    });

    QTest::mousePress(canvas, Qt::LeftButton, {}, onA);
    QTest::mouseMove(canvas, onA + QPoint(30, 20));
    settle();
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.dragged, a) << "painted dimmed while dragged";
    EXPECT_EQ(seen.placeOnItself, nullptr) << "nothing inside the dragged node is a place for it";
    EXPECT_TRUE(seen.pixmap);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(DragDropSession::activeDrags(), 0);
    EXPECT_EQ(canvas->draggedNode(), nullptr);
    EXPECT_EQ(ids("main"), "B,A");
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, onA + QPoint(30, 20));

    // A node shown by a widget of its own drags through its draggable: dimmed and out of the pointer's way.
    auto* label = new QLabel(QStringLiteral("A"));
    label->setMinimumSize(120, 40);
    auto* source = new NodeDraggable([] { return DragPayload(template_doc::SectionComponentPayload{.sectionId = "main",
                                                                                                   .componentIndex = 1,
                                                                                                   .instanceId = "A"}); },
                                     label);
    column->addWidget(source);
    settle();
    double opacity = 1;
    bool transparent = false;
    DraggableWidget::setDragRunner([&](QDrag* drag) {
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(source->graphicsEffect()))
            opacity = effect->opacity();
        transparent = source->testAttribute(Qt::WA_TransparentForMouseEvents);
        return dragOnto(canvas, canvas::nameRect(*canvas->node("B")->cardItem()).center(), drag->mimeData());
    });
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(label, QPoint(40, 30));
    settle();
    EXPECT_DOUBLE_EQ(opacity, 0.4);
    EXPECT_TRUE(transparent);
    EXPECT_EQ(source->graphicsEffect(), nullptr);
    EXPECT_FALSE(source->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(ids("main"), "A,B");
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(40, 30));
}

TEST_F(DragDropWidgets, ANarrowWindowDragsAfterALongPress)
{
    open(480, 700);
    host();
    int runs = 0;
    DraggableWidget::setDragRunner([&](QDrag*) {
        ++runs;
        return false;
    });
    const QPoint onA = canvas::nameRect(*canvas->node("A")->cardItem()).center();

    // A quick move is a scroll, not a drag.
    QTest::mousePress(canvas, Qt::LeftButton, {}, onA);
    QTest::mouseMove(canvas, onA + QPoint(0, 30));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, onA + QPoint(0, 30));
    EXPECT_EQ(runs, 0);

    QTest::mousePress(canvas, Qt::LeftButton, {}, onA);
    advance(DraggableWidget::kLongPressMs);
    QTest::mouseMove(canvas, onA + QPoint(0, 30));
    EXPECT_EQ(runs, 1);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, onA + QPoint(0, 30));
    EXPECT_EQ(DragDropSession::activeDrags(), 0);
}

TEST(ZigZag, PassesTheTeethOfItsStep)
{
    const QPainterPath path = zigZagPath(QSizeF(12, 10));
    const double m = 5;
    const QPointF expected[] = {{0, m}, {2.5, m - 2}, {5, m}, {7.5, m + 2}, {10, m}, {12, m - 2}, {12, m}};
    ASSERT_EQ(path.elementCount(), int(std::size(expected)));
    for (int i = 0; i < path.elementCount(); ++i)
        EXPECT_EQ(QPointF(path.elementAt(i)), expected[i]) << i;
    EXPECT_TRUE(zigZagPath(QSizeF(0, 10)).isEmpty());
    EXPECT_TRUE(zigZagPath(QSizeF(12, 0)).isEmpty());
}

// The places idle and hovered (an empty section, a tile's strip, a section's end), and a
// full slot's line, in the three languages.
TEST_F(DragDropWidgets, GalleryScreenshots)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        open(520, 640, language);
        host();
        std::unique_ptr<QMimeData> ours(DragDropSession::holdPayload(template_doc::NewComponentPayload{.componentType = "x"}));
        DragDropSession::startDrag();
        const QString code = language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en";
        shot(QStringLiteral("drop_targets_idle_") + code);
        dragOnto(canvas, middleOf(ItemKind::sectionEmpty, 1, "empty"), ours.get(), false);
        advance(200);
        shot(QStringLiteral("drop_targets_empty_") + code);
        dragOnto(canvas, canvas::nameRect(*canvas->node("B")->cardItem()).center(), ours.get(), false);
        advance(200);
        shot(QStringLiteral("drop_targets_strip_") + code);
        dragOnto(canvas, middleOf(ItemKind::sectionEnd, 0, "main"), ours.get(), false);
        advance(200);
        shot(QStringLiteral("drop_targets_end_") + code);
        DragDropSession::endDrag();
        DragDropSession::releaseAllPayloads();
    }
}

}  // namespace
}  // namespace selvo::ui
