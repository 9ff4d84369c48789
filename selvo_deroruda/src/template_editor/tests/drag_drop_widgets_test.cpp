// The canvas's drop places and drag sources as widgets: what a drop of this
// process does, what a drag from elsewhere does not, where the pointer goes
// with and without a drag, and how a drag runs.
#include "selvo_deroruda/src/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/template_editor/draggable_widget.h"
#include "selvo_deroruda/src/template_editor/drop_targets.h"
#include "selvo_deroruda/tests/kit_fixture.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace selvo::ui {
namespace {

using template_doc::DragDropSession;
using template_doc::DragPayload;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateEditorScope;

const char* kCanvasDocument = R"({"pages":{"home":{"sections":{
    "main":{"components":[{"type":"text","instanceId":"A"},{"type":"text","instanceId":"B"}]},
    "empty":{"components":[]}}}}})";

// Sends the enter, move and drop of one drag onto the middle of `target`;
// answers whether the drop was taken.
bool dragOnto(QWidget* target, const QMimeData* data, bool drop = true)
{
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    if (!drop)
        return move.isAccepted();
    QDropEvent dropped(QPointF(at), Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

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
        KitFixture::TearDown();
        controller.reset();
    }
    // A column in the window under an editor scope.
    void host()
    {
        const TemplateData data = TemplateData::fromJson(Json::parse(kCanvasDocument));
        controller = std::make_unique<TemplateEditorController>("md", "home", data, data, Json::parse("{}"),
                                                                template_doc::TemplateSchema::fromMap(Json::parse("{}")));
        TemplateEditorScope::install(window.get(), controller.get());
        delete window->layout();
        column = new QVBoxLayout(window.get());
        column->setAlignment(Qt::AlignTop);
    }
    template <class W>
    W* place(W* widget)
    {
        column->addWidget(widget);
        settle();
        return widget;
    }
    [[nodiscard]] std::string ids(const char* section) const
    {
        std::string out;
        for (const auto& node : controller->data().pages.at("home").sections.at(section).components)
            out += (out.empty() ? "" : ",") + node.type;
        return out;
    }

    std::unique_ptr<TemplateEditorController> controller;
    QVBoxLayout* column = nullptr;
};

TEST_F(DragDropWidgets, ACatalogueDropOnAnEmptySection)
{
    auto* target = place(new EmptySectionDropTarget(3, "empty"));

    // The same data from a drag this process did not start: refused, nothing changes.
    QMimeData foreign;
    foreign.setData(QString::fromLatin1(DragDropSession::mimeType), "not-ours");
    QSignalSpy changed(controller.get(), &TemplateEditorController::changed);
    EXPECT_FALSE(dragOnto(target, &foreign));
    EXPECT_FALSE(target->isHovering());
    EXPECT_EQ(ids("empty"), "");
    EXPECT_EQ(changed.count(), 0);

    std::unique_ptr<QMimeData> ours(DragDropSession::holdPayload(template_doc::NewComponentPayload{.componentType = "hero"}));
    DragDropSession::startDrag();
    EXPECT_TRUE(dragOnto(target, ours.get(), false));
    EXPECT_TRUE(target->isHovering());
    EXPECT_TRUE(dragOnto(target, ours.get()));
    EXPECT_FALSE(target->isHovering());
    EXPECT_EQ(ids("empty"), "hero");
    EXPECT_EQ(controller->selection(),
              (template_doc::TemplateSelection{.layout = 3, .section = "empty", .component = 0}));
    EXPECT_EQ(changed.count(), 1);

    // A finished drag's data no longer drops.
    DragDropSession::releasePayload(ours.get());
    EXPECT_FALSE(dragOnto(target, ours.get()));
    EXPECT_EQ(ids("empty"), "hero");
}

TEST_F(DragDropWidgets, TheStripOverATileStandsAsideOutsideADrag)
{
    auto* tile = new QPushButton(QStringLiteral("tile"));
    tile->setMinimumHeight(80);
    auto* split = place(new HalfSplitDropTarget(0, "main", 1, tile));
    QSignalSpy clicked(tile, &QPushButton::clicked);
    const QPoint inTile = tile->mapTo(window.get(), tile->rect().center());

    EXPECT_EQ(window->childAt(inTile), tile);
    click(tile);
    EXPECT_EQ(clicked.count(), 1);

    std::unique_ptr<QMimeData> ours(DragDropSession::holdPayload(
        template_doc::SectionComponentPayload{.sectionId = "main", .componentIndex = 0, .instanceId = "A"}));
    DragDropSession::startDrag();
    EXPECT_EQ(window->childAt(inTile), split->strip());
    // A drop before the next tile keeps A in place, still a move: selected and notified.
    QSignalSpy changed(controller.get(), &TemplateEditorController::changed);
    EXPECT_TRUE(dragOnto(split->strip(), ours.get()));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(controller->selection().component, 0);

    // Its own position: the line shows while the drag is over it, the drop is refused.
    split->setPlace(0, "main", 0);
    EXPECT_FALSE(dragOnto(split->strip(), ours.get(), false));
    EXPECT_TRUE(split->strip()->isHighlighted());
    EXPECT_FALSE(dragOnto(split->strip(), ours.get()));
    EXPECT_FALSE(split->strip()->isHighlighted());

    DragDropSession::endDrag();
    EXPECT_EQ(window->childAt(inTile), tile);
}

TEST_F(DragDropWidgets, FullSlotGapsAreNoTargets)
{
    int taps = 0;
    SlotDropTarget::Place place{.sectionId = "main", .rootIndex = 0, .slotKey = "s", .insertIndex = 2, .isSlotFull = true};
    auto* end = this->place(new SlotDropTarget(place));
    place.childFollows = true;
    auto* before = this->place(new SlotDropTarget(place));
    end->setTapAction([&] { ++taps; });
    EXPECT_FALSE(end->acceptDrops());
    EXPECT_EQ(end->height(), 10);
    EXPECT_EQ(before->height(), 0);
    click(end);
    EXPECT_EQ(taps, 0);

    std::unique_ptr<QMimeData> ours(DragDropSession::holdPayload(template_doc::NewComponentPayload{.componentType = "x"}));
    EXPECT_FALSE(dragOnto(end, ours.get()));

    // With room again: the end box, tappable and taking the drop.
    place.isSlotFull = false;
    place.childFollows = false;
    end->setPlace(place);
    EXPECT_EQ(end->height(), 44);
    click(end);
    EXPECT_EQ(taps, 1);

    auto* sectionEnd = this->place(new SectionEndDropTarget(0, "main", 2));
    sectionEnd->setTapAction([&] { taps += 10; });
    click(sectionEnd);
    EXPECT_EQ(taps, 11);
}

TEST_F(DragDropWidgets, ADragRunsDimmedAndEndsAtZero)
{
    auto* target = place(new SectionEndDropTarget(0, "main", 2));
    auto* tileLabel = new QLabel(QStringLiteral("A"));
    tileLabel->setMinimumSize(120, 40);
    auto* source = place(new ComponentDraggable({.layoutIndex = 0, .sectionId = "main", .componentIndex = 0, .instanceId = "A"},
                                                tileLabel));
    int hooked = 0;
    DragDropSession::setDragStartHook([&] { ++hooked; });
    struct Seen {
        int count = -1;
        double opacity = 1;
        bool transparent = false;
    } seen;
    DraggableWidget::setDragRunner([&](QDrag* drag) {
        seen.count = DragDropSession::activeDrags();
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(source->graphicsEffect()))
            seen.opacity = effect->opacity();
        seen.transparent = source->testAttribute(Qt::WA_TransparentForMouseEvents);
        return dragOnto(target, drag->mimeData());
    });

    QTest::mousePress(tileLabel, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(tileLabel, QPoint(40, 30));
    settle();
    EXPECT_EQ(seen.count, 1);
    EXPECT_DOUBLE_EQ(seen.opacity, 0.4);
    EXPECT_TRUE(seen.transparent);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(DragDropSession::activeDrags(), 0);
    EXPECT_EQ(source->graphicsEffect(), nullptr);
    EXPECT_FALSE(source->testAttribute(Qt::WA_TransparentForMouseEvents));
    const auto& main = controller->data().pages.at("home").sections.at("main").components;
    EXPECT_EQ(main.back().instanceId, "A");
    QTest::mouseRelease(tileLabel, Qt::LeftButton, {}, QPoint(40, 30));
}

TEST_F(DragDropWidgets, ANarrowWindowDragsAfterALongPress)
{
    open(480, 700);
    host();
    auto* tileLabel = new QLabel(QStringLiteral("A"));
    tileLabel->setMinimumSize(120, 40);
    place(new ComponentDraggable({.sectionId = "main", .componentIndex = 0}, tileLabel));
    int runs = 0;
    DraggableWidget::setDragRunner([&](QDrag*) {
        ++runs;
        return false;
    });

    // A quick move is a scroll, not a drag.
    QTest::mousePress(tileLabel, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(tileLabel, QPoint(10, 40));
    QTest::mouseRelease(tileLabel, Qt::LeftButton, {}, QPoint(10, 40));
    EXPECT_EQ(runs, 0);

    QTest::mousePress(tileLabel, Qt::LeftButton, {}, QPoint(10, 10));
    advance(DraggableWidget::kLongPressMs);
    QTest::mouseMove(tileLabel, QPoint(10, 40));
    EXPECT_EQ(runs, 1);
    QTest::mouseRelease(tileLabel, Qt::LeftButton, {}, QPoint(10, 40));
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

// The targets idle and hovered, an empty section and a full slot's line, in the three languages.
TEST_F(DragDropWidgets, Screenshots)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        open(520, 640, language);
        host();
        const auto caption = [&](const char* text) { place(new QLabel(QString::fromLatin1(text))); };
        std::unique_ptr<QMimeData> ours(DragDropSession::holdPayload(template_doc::NewComponentPayload{.componentType = "x"}));
        DragDropSession::startDrag();
        const auto hovered = [&](QWidget* w) {
            dragOnto(w, ours.get(), false);
            return w;
        };
        caption("section gap, idle / hovered");
        place(new SectionDropTarget(0, "main"));
        hovered(place(new SectionDropTarget(0, "main")));
        caption("section end, idle / hovered");
        place(new SectionEndDropTarget(0, "main", 2));
        hovered(place(new SectionEndDropTarget(0, "main", 2)));
        caption("empty section, idle / hovered");
        place(new EmptySectionDropTarget(0, "empty"));
        hovered(place(new EmptySectionDropTarget(0, "empty")));
        caption("empty layout, idle / hovered");
        place(new GridEmptyDropTarget(0, "main", 0, {}));
        hovered(place(new GridEmptyDropTarget(0, "main", 0, {})));
        caption("layout child, hovered");
        hovered(place(new GridChildDropTarget(0, "main", 0, {}, 0, new QLabel(QStringLiteral("child")))));
        caption("full slot's end");
        place(new SlotDropTarget({.sectionId = "main", .slotKey = "s", .insertIndex = 2, .isSlotFull = true}));
        caption("tile strip, hovered");
        auto* tile = new QLabel(QStringLiteral("tile"));
        tile->setMinimumHeight(48);
        hovered(place(new HalfSplitDropTarget(0, "main", 1, tile))->strip());
        advance(200);
        shot(QStringLiteral("drop_targets_") + (language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en"));
        DragDropSession::endDrag();
        DragDropSession::releaseAllPayloads();
    }
}

}  // namespace
}  // namespace selvo::ui
