// The template editor's frame on a handed-in controller: the wide and narrow
// layouts, the bottom sheet following the selection and drags, the busy
// buttons, the floating bar's page menu, the canvas edge scroll on the kit's
// clock, the component tiles with their slot toggle and reference lookups,
// and screenshots of the screen in three languages.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/storefront/template_editor/drag_edge_scroll.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_bars.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_right_panel.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_tabs.h"
#include "selvo_deroruda/src/storefront/template_editor/component_card.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/storefront/template_editor/mobile_editor_sheet.h"
#include "selvo_deroruda/src/storefront/template_editor/property_panel.h"
#include "selvo_deroruda/src/storefront/template_editor/reference_source_cache.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"
#include "selvo_deroruda/src/storefront/template_editor/tests/canvas_test_support.h"
#include "testing/stand_in/stand_in_templates.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QDragMoveEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <memory>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using template_doc::DragDropSession;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateSchema;
using testing::StoresFixture;
using testing::StoresTestEnv;

ordered_json node(const std::string& type, const std::string& id, ordered_json extra = ordered_json::object())
{
    ordered_json n = {{"type", type}, {"instanceId", id}, {"props", ordered_json::object()}, {"children", ordered_json::array()}};
    for (auto& [key, value] : extra.items())
        n[key] = value;
    return n;
}

class TemplateEditorFrameTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }
    static ordered_json demo(const char* which)
    {
        return ordered_json::parse(selvo::testing::templateHostDemoAnswer(which, server().origin()).body);
    }
    void TearDown() override
    {
        DragDropSession::setDragStartHook({});
        while (DragDropSession::activeDrags() > 0)
            DragDropSession::endDrag();
        // The screen reads the controller, so it ends first.
        delete screen.data();
        controller.reset();
        StoresFixture::TearDown();
    }

    // The demo schema and defaults, with `main` of home holding `mainComponents` when given.
    TemplateEditorView* openEditor(int width, std::optional<ordered_json> mainComponents = std::nullopt,
                                   Language language = Language::en, std::optional<QString> preview = std::nullopt)
    {
        openScreen(width, 760, language);
        ordered_json data = demo("defaults");
        data["pages"]["all_products"] = {{"props", ordered_json::object()}, {"sections", ordered_json::object()}};
        if (mainComponents)
            data["pages"]["home"]["sections"]["main"]["components"] = *mainComponents;
        const Json raw(demo("schema"));
        const TemplateData document = TemplateData::fromJson(Json(data));
        controller = std::make_unique<TemplateEditorController>("md", "home", document, document, raw,
                                                                TemplateSchema::fromMap(raw));
        auto* view = show(new TemplateEditorView(controller.get(), {}, true, std::move(preview)));
        advance(50);
        return view;
    }
    MobileEditorSheet* sheet() const { return find<MobileEditorSheet>(QStringLiteral("templateEditorSheet")); }
    EditorRightPanel* panel() const { return find<EditorRightPanel>(QStringLiteral("templateEditorRightPanel")); }

    std::unique_ptr<TemplateEditorController> controller;
};

TEST_F(TemplateEditorFrameTest, SixHundredPixelsShowTheRightPanelOneLessTheCollapsedSheet)
{
    auto* view = openEditor(600);
    EXPECT_TRUE(view->frame()->isWide());
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->width(), 320);
    EXPECT_FALSE(sheet()->isVisible());

    resizeWindow(599, 760);
    EXPECT_FALSE(view->frame()->isWide());
    EXPECT_FALSE(panel()->isVisible());
    ASSERT_TRUE(sheet()->isVisible());
    EXPECT_EQ(sheet()->height(), 78);
    EXPECT_EQ(sheet()->geometry().bottom() + 1, sheet()->parentWidget()->height());
}

TEST_F(TemplateEditorFrameTest, TheSheetRisesOnASelectionOnPropertiesAndCollapsesWhenADragStarts)
{
    auto* view = openEditor(420);
    MobileEditorSheet* s = sheet();
    ASSERT_TRUE(s->collapsedSize());
    const double collapsed = *s->collapsedSize();
    view->tabs()->setIndex(EditorTabController::theme);

    controller->selectComponent(0, "header", 0);
    advance(400);
    EXPECT_DOUBLE_EQ(s->size(), MobileEditorSheet::raisedSize);
    EXPECT_EQ(view->tabs()->index(), EditorTabController::properties);
    const int raised = s->height();
    EXPECT_NEAR(raised, 0.4 * s->parentWidget()->height(), 1);

    // Any later change with a component selected: 0.7.
    controller->updateComponentProperty("title", Json("Hello"));
    advance(400);
    EXPECT_DOUBLE_EQ(s->size(), MobileEditorSheet::expandedSize);

    DragDropSession::startDrag();
    DragDropSession::runDragStartHook();
    advance(400);
    EXPECT_DOUBLE_EQ(s->size(), collapsed);
    EXPECT_EQ(s->height(), 78);

    // A tab tap below 0.4 raises it to 0.4.
    click(s->findChild<EditorTabBar*>()->tab(EditorTabController::components));
    advance(400);
    EXPECT_DOUBLE_EQ(s->size(), MobileEditorSheet::raisedSize);
}

TEST_F(TemplateEditorFrameTest, ANewSelectionBringsPropertiesForwardOnceAndKeepsTheOtherBodiesAlive)
{
    const ordered_json grid = node("grid", "grid_p1", {{"children", {node("rich_text", "rich_text_p1"), node("rich_text", "rich_text_p2")}}});
    auto* view = openEditor(1200, ordered_json::array({grid}));
    EditorTabController* tabs = view->tabs();
    QWidget* catalogue = panel()->paneOf(EditorTabController::components);
    QWidget* theme = panel()->paneOf(EditorTabController::theme);
    ASSERT_NE(catalogue, nullptr);

    tabs->setIndex(EditorTabController::theme);
    controller->selectComponent(0, "header", 0);
    EXPECT_EQ(tabs->index(), EditorTabController::theme) << "switched after the notification, not in it";
    settle();
    EXPECT_EQ(tabs->index(), EditorTabController::properties);
    QWidget* properties = panel()->paneOf(EditorTabController::properties);

    // Back on Theme, the same selection again keeps Theme; the bodies are the same widgets.
    tabs->setIndex(EditorTabController::theme);
    controller->selectComponent(0, "header", 0);
    settle();
    EXPECT_EQ(tabs->index(), EditorTabController::theme);
    EXPECT_EQ(panel()->paneOf(EditorTabController::components), catalogue);
    EXPECT_EQ(panel()->paneOf(EditorTabController::theme), theme);
    EXPECT_TRUE(theme->isVisible());
    EXPECT_FALSE(catalogue->isVisible());

    // On Components: a change of child path only does not switch; a section alone does not either.
    tabs->setIndex(EditorTabController::components);
    QPointer<PropertyPanel> leaving = qobject_cast<PropertyPanel*>(panel()->paneOf(EditorTabController::properties));
    ASSERT_NE(leaving, nullptr);
    const int leavingBuilds = leaving->builds();
    controller->selectChildPath(1, "main", 0, {0});
    ASSERT_TRUE(leaving) << "deleted once the notification returns";
    EXPECT_EQ(leaving->builds(), leavingBuilds) << "the panel that leaves is not built again for the new selection";
    settle();
    EXPECT_EQ(tabs->index(), EditorTabController::properties);
    tabs->setIndex(EditorTabController::components);
    controller->selectChildPath(1, "main", 0, {1});
    settle();
    EXPECT_EQ(tabs->index(), EditorTabController::components);
    controller->selectSection(0, "footer");
    settle();
    EXPECT_EQ(tabs->index(), EditorTabController::components);
    // Every new selection value made a fresh property panel.
    EXPECT_NE(panel()->paneOf(EditorTabController::properties), properties);
}

TEST_F(TemplateEditorFrameTest, ATabChangeScrollsTheBodyBackToTheTopOverTwoHundredMilliseconds)
{
    auto* view = openEditor(1200);
    view->frame()->setPaneFactory([](int, QWidget* parent) {
        auto* tall = new QWidget(parent);
        tall->setMinimumHeight(3000);
        return tall;
    });
    settle();
    QScrollBar* bar = panel()->body()->verticalScrollBar();
    bar->setValue(900);
    view->tabs()->setIndex(EditorTabController::theme);
    advance(100);
    EXPECT_GT(bar->value(), 0);
    EXPECT_LT(bar->value(), 900);
    advance(150);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(TemplateEditorFrameTest, TheBreakpointSwitcher)
{
    auto* view = openEditor(1200);
    auto* nav = find<TemplateEditorNav>(QStringLiteral("templateEditorNav"));
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->button("md")->toolTip(), "md");
    EXPECT_TRUE(nav->button("md")->isChecked());
    int notified = 0;
    QObject::connect(controller.get(), &TemplateEditorController::changed, view, [&] { ++notified; });
    click(nav->button("md"));  // the current one
    EXPECT_EQ(notified, 0);
    click(nav->button("lg"));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(controller->breakpoint(), "lg");
    EXPECT_TRUE(nav->button("lg")->isChecked());

    // A schema without pages: the switcher is empty.
    openScreen(1200, 760);
    const TemplateData document = TemplateData::fromJson(Json(demo("defaults")));
    controller = std::make_unique<TemplateEditorController>("sm", "home", document, document, Json::object(),
                                                            TemplateSchema::fromMap(Json::object()));
    show(new TemplateEditorView(controller.get(), {}, true, std::nullopt));
    auto* empty = find<TemplateEditorNav>(QStringLiteral("templateEditorNav"));
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->button("sm")->isVisibleTo(window.get()));
}

// Tab reads the bar floating over the canvas first (the code button added
// after the frame was made in its place beside Reset), then the canvas and the
// bar under it, then the side panel; right to left the same way.
TEST_F(TemplateEditorFrameTest, TabReadsTheBarTheCanvasThenThePanel)
{
    for (const Language language : {Language::en, Language::ar}) {
        TemplateEditorView* view = openEditor(1200, std::nullopt, language);
        QWidget* back = find<QWidget>(QStringLiteral("templateEditorBack"));
        ASSERT_NE(back, nullptr);
        back->setFocus(Qt::TabFocusReason);
        QStringList walked{back->objectName()};
        for (int i = 0; i < 200 && walked.back() != QLatin1String("templateEditorTab-0"); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (const QString name = QApplication::focusWidget()->objectName(); name != walked.back())
                walked << name;
        }
        EXPECT_EQ(walked.join(QLatin1Char(' ')).toStdString(),
                  "templateEditorBack templateEditorBreakpoint-sm templateEditorBreakpoint-md templateEditorBreakpoint-lg "
                  "templateEditorJson templateEditorReset templateEditorSave templateEditorViewport templateEditorPageMenu "
                  "templateEditorTab-0")
            << int(language);
        // Back into the canvas from below: its last card is marked, in sight.
        auto* canvas = find<EditorViewport>(QStringLiteral("templateEditorViewport"));
        for (int i = 0; i < 5 && !canvas->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_TRUE(canvas->hasFocus());
        const canvas::Item* marked = canvas->keyboardMarkedNode();
        ASSERT_NE(marked, nullptr);
        EXPECT_TRUE(canvas->visibleRegion().boundingRect().intersects(marked->rect)) << int(language);
        // Back out of the canvas from its first card: it stays where it stood.
        const QScrollBar* bar = view->frame()->canvasArea()->verticalScrollBar();
        int stood = bar->value();
        for (int i = 0; i < 50 && canvas->hasFocus(); ++i) {
            stood = bar->value();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        }
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("templateEditorSave"));
        EXPECT_EQ(bar->value(), stood) << int(language);
        delete screen.data();
    }
}

// An AI placeholder's own controls walk where its box stands, between the
// cards before and after it, both ways; Backtab from below the canvas comes in
// at its last card, not at the placeholder's controls.
TEST_F(TemplateEditorFrameTest, TabWalksAPlaceholdersControlsInItsPlace)
{
    for (const Language language : {Language::en, Language::ar}) {
        const ordered_json draft = node("selvo_ai_placeholder", "selvo_ai_placeholder_1",
                                        {{"props", {{"_selvoAiStatus", "draft"}, {"_selvoAiSource", "create"}}}});
        openEditor(1200, ordered_json::array({node("hero", "hero_a"), draft, node("hero", "hero_b")}), language);
        auto* canvas = find<EditorViewport>(QStringLiteral("templateEditorViewport"));
        ASSERT_NE(canvas, nullptr);
        const auto at = [&] {
            QWidget* focus = QApplication::focusWidget();
            if (focus != canvas)
                return focus ? focus->objectName() : QString();
            const canvas::Item* marked = canvas->keyboardMarkedNode();
            return marked ? QString::fromStdString(marked->node.instanceId.value_or("")) : QStringLiteral("canvas");
        };
        const auto walk = [&](QWidget* from, Qt::Key key, const QString& until) {
            from->setFocus(key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            QStringList walked;
            for (int i = 0; i < 40 && (walked.isEmpty() || walked.back() != until); ++i) {
                QTest::keyClick(QApplication::focusWidget(), key);
                walked << at();
            }
            return walked;
        };
        const QStringList placeholder{QStringLiteral("componentCard"), QStringLiteral("aiPlaceholderCancel"),
                                      QStringLiteral("aiPlaceholderStart")};
        const QStringList forth = walk(find<QWidget>(QStringLiteral("templateEditorSave")), Qt::Key_Tab, QStringLiteral("hero_b"));
        EXPECT_TRUE(forth.join(QLatin1Char(' ')).endsWith(QStringLiteral("hero_a componentCard aiPlaceholderCancel aiPlaceholderStart hero_b")))
            << forth.join(QLatin1Char(' ')).toStdString() << " " << int(language);
        const QStringList back =
            walk(find<QWidget>(QStringLiteral("templateEditorPageMenu")), Qt::Key_Backtab, QStringLiteral("hero_a"));
        ASSERT_FALSE(back.isEmpty());
        EXPECT_FALSE(placeholder.contains(back.front())) << back.front().toStdString();
        EXPECT_TRUE(back.join(QLatin1Char(' ')).endsWith(QStringLiteral("hero_b aiPlaceholderStart aiPlaceholderCancel componentCard hero_a")))
            << back.join(QLatin1Char(' ')).toStdString() << " " << int(language);
        delete screen.data();

        // A draft just added first in Main is selected: Tab comes in at it, not
        // at the card clicked before, and each of its stops shows its mark.
        openEditor(1200, ordered_json::array({node("hero", "hero_a"), node("hero", "hero_b")}), language);
        canvas = find<EditorViewport>(QStringLiteral("templateEditorViewport"));
        ASSERT_NE(canvas, nullptr);
        for (const canvas::Item* card : canvas_testing::allOf(*canvas, canvas::ItemKind::card))
            if (card->parent && card->parent->node.instanceId == std::optional<std::string>("hero_b"))
                canvas_testing::clickAt(canvas, card->rect);
        advance(50);
        ASSERT_TRUE(canvas->hasFocus());
        controller->insertAiPlaceholderForCreate(controller->selection().layout.value_or(0), "", "main");
        advance(50);
        QStringList unmarked;
        const auto marking = [&](QWidget* from, Qt::Key key, const QString& until) {
            from->setFocus(Qt::TabFocusReason);
            QStringList walked;
            for (int i = 0; i < 40 && (walked.isEmpty() || walked.back() != until); ++i) {
                QTest::keyClick(QApplication::focusWidget(), key);
                walked << at();
                if (!showsFocusMark(QApplication::focusWidget()) && !canvas->keyboardMarkedNode())
                    unmarked << walked.back();
            }
            return walked.join(QLatin1Char(' ')).toStdString();
        };
        EXPECT_EQ(marking(find<QWidget>(QStringLiteral("templateEditorSave")), Qt::Key_Tab, QStringLiteral("componentCard")),
                  "componentCard")
            << int(language);
        EXPECT_EQ(marking(QApplication::focusWidget(), Qt::Key_Tab, QStringLiteral("hero_a")),
                  "aiPlaceholderCancel aiPlaceholderStart hero_a")
            << int(language);
        EXPECT_EQ(marking(QApplication::focusWidget(), Qt::Key_Backtab, QStringLiteral("componentCard")),
                  "aiPlaceholderStart aiPlaceholderCancel componentCard")
            << int(language);
        EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(QLatin1Char(' ')).toStdString();
        delete screen.data();
    }
}

// The keys on an AI placeholder's card, both ways of reading: Enter selects
// its node and the card made again keeps the focus; the arrows walk its
// actions in reading order, Enter runs the one marked (AI edit opens its
// settings, Escape closes them); a run starting takes Start away and the card
// keeps the keys; deleting it leaves them on the card that took its place.
TEST_F(TemplateEditorFrameTest, APlaceholdersCardTakesTheKeysAndKeepsTheFocus)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(int(language));
        const ordered_json draft = node("selvo_ai_placeholder", "selvo_ai_placeholder_1",
                                        {{"props", {{"_selvoAiStatus", "draft"}, {"_selvoAiSource", "create"}}}});
        openEditor(1200, ordered_json::array({node("hero", "hero_a"), draft, node("hero", "hero_b")}), language);
        auto* canvas = find<EditorViewport>(QStringLiteral("templateEditorViewport"));
        ASSERT_NE(canvas, nullptr);
        const auto card = [&] { return canvas->findChild<ComponentCard*>(QStringLiteral("componentCard")); };
        const auto key = [&](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget(), k);
            advance(50);
        };
        ASSERT_NE(card(), nullptr);
        card()->setFocus(Qt::TabFocusReason);
        const QPointer<ComponentCard> first = card();
        key(Qt::Key_Return);
        EXPECT_EQ(controller->selection().component, std::optional<int>(1));
        EXPECT_TRUE(first.isNull());  // made again, selected
        ASSERT_EQ(QApplication::focusWidget(), card());
        EXPECT_TRUE(showsFocusMark(card()));

        const Qt::Key forward = language == Language::ar ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key back = language == Language::ar ? Qt::Key_Right : Qt::Key_Left;
        key(forward);
        EXPECT_EQ(card()->focusedAction(), ComponentCard::Action::aiEdit);
        key(forward);
        EXPECT_EQ(card()->focusedAction(), ComponentCard::Action::remove);
        key(forward);
        EXPECT_EQ(card()->focusedAction(), std::nullopt);  // round to the card
        key(back);
        EXPECT_EQ(card()->focusedAction(), ComponentCard::Action::remove);
        key(back);
        key(Qt::Key_Return);
        auto* settings = find<QWidget>(QStringLiteral("aiCustomComponentDialog"));
        ASSERT_NE(settings, nullptr);
        key(Qt::Key_Escape);
        EXPECT_EQ(find<QWidget>(QStringLiteral("aiCustomComponentDialog")), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), card());

        // The draft starts running: its Start is gone, its card keeps the keys.
        find<QWidget>(QStringLiteral("aiPlaceholderStart"))->setFocus(Qt::TabFocusReason);
        controller->updateComponentProperty("_selvoAiStatus", Json("pending"));
        advance(50);
        ASSERT_NE(find<QWidget>(QStringLiteral("aiPlaceholderStop")), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), card());
        controller->updateComponentProperty("_selvoAiStatus", Json("draft"));
        advance(50);
        ASSERT_EQ(QApplication::focusWidget(), card());
        key(forward);
        key(forward);
        ASSERT_EQ(card()->focusedAction(), ComponentCard::Action::remove);
        key(Qt::Key_Return);
        EXPECT_EQ(controller->data().pages.at("home").sections.at("main").components.size(), 2u);
        EXPECT_EQ(card(), nullptr);
        ASSERT_TRUE(canvas->hasFocus());
        ASSERT_NE(canvas->keyboardMarkedNode(), nullptr);
        EXPECT_EQ(canvas->keyboardMarkedNode()->node.instanceId, std::optional<std::string>("hero_b"));
        delete screen.data();
    }
}

// Each card Tab or Backtab marks stands whole between the bar over the canvas
// and the page bar under it, wide and narrow, both directions of reading.
TEST_F(TemplateEditorFrameTest, TheMarkedCardStandsWholeBetweenTheBars)
{
    ordered_json cards = ordered_json::array();
    for (int i = 0; i < 8; ++i)
        cards.push_back(node("hero", "hero_" + std::to_string(i)));
    for (const int width : {1200, 500}) {
        for (const Language language : {Language::en, Language::ar}) {
            SCOPED_TRACE(QStringLiteral("%1 wide, %2").arg(width).arg(codeOf(language)).toStdString());
            TemplateEditorView* view = openEditor(width, cards, language);
            auto* canvas = find<EditorViewport>(QStringLiteral("templateEditorViewport"));
            const QWidget* host = view->frame()->floatingBar()->parentWidget();
            const int top = TemplateEditorFrame::appBarHeight;
            const int bottom = view->frame()->floatingBar()->geometry().top();
            ASSERT_GT(view->frame()->canvasArea()->verticalScrollBar()->maximum(), 0);
            int marked = 0;
            const auto walk = [&](const char* from, Qt::Key key) {
                find<QWidget>(QString::fromLatin1(from))->setFocus(key == Qt::Key_Tab ? Qt::TabFocusReason
                                                                                      : Qt::BacktabFocusReason);
                QTest::keyClick(QApplication::focusWidget(), key);
                for (int i = 0; i < 60 && canvas->hasFocus(); ++i) {
                    const canvas::Item* node = canvas->keyboardMarkedNode();
                    ASSERT_NE(node, nullptr);
                    const QRect card = node->cardItem()->rect;  // the marked row, without its slots
                    const QRect box(canvas->mapTo(host, card.topLeft()), card.size());
                    if (box.height() <= bottom - top) {
                        ++marked;
                        EXPECT_GE(box.top(), top) << node->node.instanceId.value_or("");
                        EXPECT_LE(box.bottom(), bottom) << node->node.instanceId.value_or("");
                    }
                    QTest::keyClick(QApplication::focusWidget(), key);
                }
            };
            walk("templateEditorSave", Qt::Key_Tab);
            walk("templateEditorPageMenu", Qt::Key_Backtab);
            EXPECT_GE(marked, 16);
            delete screen.data();
        }
    }
}

TEST_F(TemplateEditorFrameTest, SaveIsOffWhileSavingOrPublishingResetOnlyWhileResetting)
{
    auto* view = openEditor(1000);
    auto* save = find<BusyButton>(QStringLiteral("templateEditorSave"));
    auto* reset = find<BusyButton>(QStringLiteral("templateEditorReset"));
    struct Case final {
        EditorBusy busy;
        bool saveOn;
        bool resetOn;
    };
    const Case cases[] = {
        {{}, true, true},
        {{.saving = true}, false, true},
        {{.publishing = true}, false, true},
        {{.resetting = true}, true, false},
    };
    for (const Case& c : cases) {
        view->frame()->setBusy(c.busy);
        EXPECT_EQ(save->isEnabled(), c.saveOn);
        EXPECT_EQ(reset->isEnabled(), c.resetOn);
        EXPECT_EQ(save->isBusy(), c.busy.saving);
        EXPECT_EQ(reset->text(), c.busy.resetting ? "Resetting..." : "Reset");
        EXPECT_EQ(reset->toolTip(), reset->text());
    }
}

TEST_F(TemplateEditorFrameTest, ThePageMenuListsTheDocumentsPagesAndClearsTheSelection)
{
    auto* view = openEditor(1000);
    EditorFloatingBar* bar = view->frame()->floatingBar();
    EXPECT_EQ(bar->previewButton(), nullptr);
    EXPECT_EQ(bar->findChildren<QPushButton*>(), QList<QPushButton*>{bar->pageButton()});
    EXPECT_EQ(bar->pageEntries(), (QStringList{"Home", "Product", "AllProducts"}));
    EXPECT_TRUE(bar->pageButton()->text().startsWith("Home"));

    controller->selectComponent(0, "header", 0);
    bar->pageMenu()->actions().at(2)->trigger();
    settle();
    EXPECT_EQ(controller->currentPageId(), "all_products");
    EXPECT_FALSE(controller->selection().component);
    EXPECT_TRUE(bar->pageButton()->text().startsWith("AllProducts"));

    auto* withPreview = openEditor(1000, std::nullopt, Language::en, QStringLiteral("https://nour.example"));
    ASSERT_NE(withPreview->frame()->floatingBar()->previewButton(), nullptr);
    click(withPreview->frame()->floatingBar()->previewButton());
    ASSERT_EQ(launcher->launched.size(), 1u);
    EXPECT_EQ(launcher->launched[0].toString(), "https://nour.example");
}

TEST_F(TemplateEditorFrameTest, TheCanvasScrollsNearItsEdgesDuringADragOnly)
{
    ordered_json many = ordered_json::array();
    for (int i = 0; i < 60; ++i)
        many.push_back(node("rich_text", "rich_text_m" + std::to_string(i)));
    auto* view = openEditor(1000, many);
    QScrollArea* area = view->frame()->canvasArea();
    DragEdgeScroll* edge = view->frame()->edgeScroll();
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    QMimeData data;
    const auto dragMove = [&](int y) {
        QDragEnterEvent enter(QPoint(100, y), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area->viewport(), &enter);
        QDragMoveEvent move(QPoint(100, y), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area->viewport(), &move);
    };

    dragMove(55);  // no drag running: no timer
    EXPECT_FALSE(edge->isScrolling());
    EXPECT_EQ(clock.pendingTimers() > 0 && edge->isScrolling(), false);

    DragDropSession::startDrag();
    bar->setValue(0);
    dragMove(55);  // at offset 0 the top band changes nothing
    advance(200);
    EXPECT_EQ(bar->value(), 0);

    bar->setValue(100);
    dragMove(55);
    ASSERT_EQ(edge->dragsInProgress(), 1);
    ASSERT_TRUE(edge->isScrolling());
    advance(50);
    EXPECT_EQ(bar->value(), 90);
    advance(100);
    EXPECT_EQ(bar->value(), 70);
    dragMove(56);
    EXPECT_FALSE(edge->isScrolling());
    advance(100);
    EXPECT_EQ(bar->value(), 70);

    const int height = area->viewport()->height();
    dragMove(height - 20);
    advance(50);
    EXPECT_EQ(bar->value(), 80);
    DragDropSession::endDrag();  // the count back at 0 stops it
    EXPECT_FALSE(edge->isScrolling());
    advance(100);
    EXPECT_EQ(bar->value(), 80);
}

TEST_F(TemplateEditorFrameTest, TheSlotToggleFoldsAndKeepsItsStateThroughAMoveInTheSection)
{
    const ordered_json custom = node("custom", "custom_t1",
                                     {{"title", "Promo"},
                                      {"slotsSchema", {{"body", ordered_json::object()}}},
                                      {"slots", {{"body", {node("rich_text", "rich_text_t1")}}}}});
    const ordered_json emptySlots = node("custom", "custom_t2", {{"slotsSchema", ordered_json::object()}});
    auto* view = openEditor(1000, ordered_json::array({custom, emptySlots}));
    EditorViewport* canvas = view->viewport();
    const canvas::Item* tile = canvas->node("custom_t1");
    ASSERT_NE(tile, nullptr);
    ASSERT_FALSE(canvas::toggleRect(*tile).isEmpty());
    EXPECT_TRUE(tile->cardItem()->rect.contains(canvas::toggleRect(*tile)));
    EXPECT_EQ(canvas->toggleToolTip(*tile), "Collapse slots");
    EXPECT_NE(tile->childOfKind(canvas::ItemKind::slotBlock), nullptr);
    EXPECT_TRUE(canvas::toggleRect(*canvas->node("custom_t2")).isNull());
    EXPECT_EQ(canvas->node("custom_t2")->childOfKind(canvas::ItemKind::slotBlock), nullptr);

    canvas_testing::clickAt(canvas, canvas::toggleRect(*tile));
    EXPECT_EQ(canvas->toggleToolTip(*tile), "Expand slots");
    EXPECT_EQ(tile->childOfKind(canvas::ItemKind::slotBlock), nullptr);

    // The two swap places: the same tile, still folded, at its new index.
    ordered_json data = *controller->data().toJson();
    auto& list = data["pages"]["home"]["sections"]["main"]["components"];
    std::swap(list[0], list[1]);
    controller->updateData(Json(data));
    settle();
    EXPECT_EQ(canvas->node("custom_t1"), tile);
    EXPECT_EQ(tile->place.root, 1);
    EXPECT_FALSE(canvas->state().isExpanded("custom_t1"));
    EXPECT_EQ(tile->childOfKind(canvas::ItemKind::slotBlock), nullptr);
    // Its insert-before strip follows it: a drop there goes in before index 1.
    const canvas::Item* strip = tile->childOfKind(canvas::ItemKind::insertBefore);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->drop.sectionInsertIndex, 1);
    EXPECT_EQ(strip->drop.sectionId, "main");

    // Selecting a slot child does not tint the owner; selecting the owner does.
    controller->selectSlotChild(1, "main", 1, {{"body", 0}});
    settle();
    EXPECT_FALSE(tile->selected);
    controller->selectComponent(1, "main", 1);
    settle();
    EXPECT_TRUE(tile->selected);
}

TEST_F(TemplateEditorFrameTest, ReferenceTilesShareOneLookupKeptUntilInvalidated)
{
    ReferenceSourceCache::invalidate("tc9100");  // the cache lives as long as the process
    ReferenceSourceCache::invalidate("tc9101");
    server().put("template_components",
                 {{"id", "tc9101"}, {"storeId", "s1"}, {"userId", "u1"}, {"title", "Promo card"}, {"version", 2}, {"policy", "private"},
                  {"code", ""}, {"propsSchema", ordered_json::object()}, {"slotsSchema", {{"body", ordered_json::object()}}},
                  {"slotsLayout", ordered_json::object()}, {"propsDefault", ordered_json::object()}});
    server().clearLog();
    const auto reference = [](const char* id, const char* ref) {
        return node("reference", id, {{"refId", ref}, {"refVersion", 1}});
    };
    auto* view = openEditor(1000, ordered_json::array({reference("reference_a", "tc9100"), reference("reference_b", "tc9100"),
                                                       reference("reference_c", "tc9101")}));
    ASSERT_TRUE(waitFor([&] {
        const canvas::Item* c = view->viewport()->node("reference_c");
        return c && !canvas::toggleRect(*c).isNull()
               && ReferenceSourceCache::fetch("tc9100", template_doc::sdkTemplateEditorCalls())->isFinished();
    }));
    EXPECT_EQ(server().requests("GET", "/template_components/tc9100").size(), 1u);
    EXPECT_TRUE(canvas::toggleRect(*view->viewport()->node("reference_a")).isNull());
    // The entry's slots schema, with an empty slots layout left out: its slots follow each other with no gap.
    const canvas::Item* withEntry = view->viewport()->node("reference_c");
    const canvas::Item* block = withEntry->childOfKind(canvas::ItemKind::slotBlock);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->spacing, 0);
    EXPECT_FALSE(block->row);
    EXPECT_FALSE(withEntry->node.slotsSchema);

    // Rebuilds do not ask again after the failure...
    controller->updateThemeProperty("primaryColor", Json("#101010"));
    openEditor(1000, ordered_json::array({reference("reference_a", "tc9100")}));
    settle();
    EXPECT_EQ(server().requests("GET", "/template_components/tc9100").size(), 1u);
    // ...until the id is invalidated.
    ReferenceSourceCache::invalidate("tc9100");
    auto lookup = ReferenceSourceCache::fetch("tc9100", template_doc::sdkTemplateEditorCalls());
    ASSERT_TRUE(waitFor([&] { return lookup->isFinished(); }));
    EXPECT_EQ(server().requests("GET", "/template_components/tc9100").size(), 2u);
}

TEST_F(TemplateEditorFrameTest, GalleryScreenshots)
{
    const ordered_json custom = node("custom", "custom_s1",
                                     {{"title", "Promo"},
                                      {"slotsSchema", {{"body", ordered_json::object()}, {"side", ordered_json::object()}}},
                                      {"slots", {{"body", {node("rich_text", "rich_text_s1")}}}}});
    const ordered_json main = ordered_json::array({node("grid", "grid_s1"), custom, node("hero", "hero_s1")});
    for (const auto& [language, code] : {std::pair{Language::en, "en"}, {Language::fr, "fr"}, {Language::ar, "ar"}}) {
        openEditor(1280, main, language, QStringLiteral("https://nour.example"));
        controller->selectComponent(1, "main", 1);
        advance(400);
        shot(QStringLiteral("template_editor_wide_%1").arg(QLatin1String(code)));
        auto* view = openEditor(420, main, language, QStringLiteral("https://nour.example"));
        advance(400);
        shot(QStringLiteral("template_editor_narrow_%1").arg(QLatin1String(code)));
        controller->selectComponent(1, "main", 1);
        advance(400);
        shot(QStringLiteral("template_editor_narrow_selected_%1").arg(QLatin1String(code)));
        view->reset();
        advance(400);
        shot(QStringLiteral("template_editor_reset_dialog_%1").arg(QLatin1String(code)));
    }
}

}  // namespace
}  // namespace selvo::ui
