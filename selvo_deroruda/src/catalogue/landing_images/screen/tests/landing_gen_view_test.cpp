#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_gen_view.h"

#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/tests/item_keys_steps.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/share_plugin.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_composer.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_history.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_preview.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/tests/landing_gen_fixture.h"
#include "selvo_deroruda/src/shared/resources/resource_view.h"
#include "selvo_deroruda/src/shell/stores/stores_screens.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"
#include "testing/run_task.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <functional>

namespace selvo::ui::landing_images::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;

TEST(LandingLayoutRule, ByBodyWidth)
{
    EXPECT_EQ(landingLayoutFor(499), LandingLayout::mobile);
    EXPECT_EQ(landingLayoutFor(500), LandingLayout::tablet);
    EXPECT_EQ(landingLayoutFor(959), LandingLayout::tablet);
    EXPECT_EQ(landingLayoutFor(960), LandingLayout::desktop);
}

TEST(LandingHistoryRowsRule, RunsFirstNewestFirstThenShownThenMore)
{
    LandingRunRecord older{.id = "1", .prompt = "a"};
    LandingRunRecord newer{.id = "2", .status = LandingRunStatus::failed, .prompt = "b"};
    ImageGeneration done;
    done.id = "g1";
    done.status = "completed";
    done.generatedImageUrl = "https://x/g1.png";
    ImageGeneration failed;
    failed.id = "g2";
    failed.status = "failed";
    const auto rows = landingHistoryRows({older, newer}, {failed, done}, true);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(std::get<LandingRunRecord>(rows[0].item).id, "2");
    EXPECT_EQ(std::get<LandingRunRecord>(rows[1].item).id, "1");
    EXPECT_EQ(std::get<ImageGeneration>(rows[2].item).id, "g1");
    EXPECT_TRUE(std::holds_alternative<LandingHistoryRow::More>(rows[3].item));
    // Nothing to show: the empty state, also with failed generations loaded.
    EXPECT_TRUE(landingHistoryRows({}, {failed}, true).empty());
}

// A tall page picture: a banner, blocks of text lines and a button.
QImage mockLandingImage()
{
    QImage page(360, 1280, QImage::Format_RGB32);
    page.fill(QColor(0xFB, 0xF4, 0xEC));
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 360, 200), QColor(0xD9, 0x7A, 0x3C));
    p.setPen(Qt::NoPen);
    for (int block = 0; block < 6; ++block) {
        const int top = 240 + block * 160;
        p.setBrush(QColor(0x3A, 0x2A, 0x20));
        p.drawRoundedRect(QRect(40, top, 220, 18), 9, 9);
        p.setBrush(QColor(0xB8, 0xA8, 0x98));
        for (int line = 0; line < 3; ++line)
            p.drawRoundedRect(QRect(40, top + 36 + line * 22, 280 - line * 40, 10), 5, 5);
    }
    p.setBrush(QColor(0x18, 0xAC, 0x18));
    p.drawRoundedRect(QRect(60, 1200, 240, 48), 24, 24);
    return page;
}

class LandingGenViewTest : public LandingGenFixture {
public:
    void SetUp() override
    {
        LandingGenFixture::SetUp();
        setUpScope();
    }
    void setUpScope()
    {
        images = new FakeImageCache;
        scope->addHolder<ImageCache>(images);
        saver = scope->addHolder<FileSaver>(new FileSaver(downloads.path()));
        share = new RecordingSharePlugin;
        scope->addHolder<SharePlugin>(share);
        const QString origin = QString::fromStdString(server().origin());
        for (const char* id : {"ilp9001", "ilp9003"})
            images->insertImage(origin + QStringLiteral("/__ai/landing/%1.png").arg(QLatin1String(id)), mockLandingImage());
    }
    void reopen(int width, int height, Language language)
    {
        openScreen(width, height, language);
        selvo::ui::testing::publishModelsCatalogue(*scope, kGeneratorCatalogue);
        setUpScope();
    }
    QWidget* openGenerator(LandingGenInputs inputs = {})
    {
        QWidget* view = show(createImageLandingPageGenView(std::move(inputs), sdkLandingImageCalls()));
        EXPECT_TRUE(waitFor([&] { return canvas() && !canvas()->data().rows.empty(); }));
        settle();
        return view;
    }
    [[nodiscard]] LandingHistoryCanvas* canvas() const { return find<LandingHistoryCanvas>("landingHistoryCanvas"); }
    // Completed generations of ours on top of the demo's, gone again when the guard goes.
    [[nodiscard]] static auto putOwnCards(std::vector<std::string> ids)
    {
        for (const std::string& id : ids)
            server().put("image_generations", {{"id", id}, {"userId", "u1"}, {"status", "completed"},
                                               {"tags", {"image_landing_page"}}, {"title", id},
                                               {"generatedImageUrl", "/__ai/landing/ilp9003.png"},
                                               {"createdAt", "2026-12-17T10:00:00.000Z"},
                                               {"updatedAt", "2026-12-17T10:01:00.000Z"}});
        return qScopeGuard([ids] {
            for (const std::string& id : ids)
                server().remove("image_generations", id);
        });
    }
    // The generator opened and holding its channel, so a broadcast reaches it.
    LandingGenState* openFollowing()
    {
        QWidget* view = openGenerator();
        auto* state = view->findChild<LandingGenState*>();
        EXPECT_NE(state, nullptr);
        EXPECT_TRUE(state && waitFor([&] { return state->followsRealtime(); }));
        EXPECT_TRUE(hubCarriesUserChannel());
        return state;
    }
    // The generation of the keys' card; empty for none.
    [[nodiscard]] std::string currentCardId() const
    {
        const std::optional<std::size_t> at = canvas() ? canvas()->current() : std::nullopt;
        const auto* g = at ? std::get_if<ImageGeneration>(&canvas()->data().rows[*at].item) : nullptr;
        return g ? g->id : std::string();
    }
    [[nodiscard]] QString shownLayout() const { return find<QWidget>("landingBody")->property("landingLayout").toString(); }
    // The row of the generation with `id`.
    [[nodiscard]] std::size_t rowOf(const std::string& id) const
    {
        const auto& rows = canvas()->data().rows;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (const auto* g = std::get_if<ImageGeneration>(&rows[i].item); g && g->id == id)
                return i;
        ADD_FAILURE() << "no row for " << id;
        return 0;
    }
    void tapRow(std::size_t index)
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, canvas()->rowRect(index).topLeft() + QPoint(40, 40));
        settle();
    }
    void chooseFromMenu(const std::string& id, const char* action)
    {
        const std::size_t index = rowOf(id);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, canvas()->menuButtonRect(index).center());
        settle();
        auto* menu = find<QMenu>("landingHistoryMenu");
        ASSERT_NE(menu, nullptr);
        QAction* chosen = menu->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(chosen, nullptr);
        chosen->trigger();
        menu->close();
        settle();
    }
    [[nodiscard]] QString demoUrl(const char* id) const
    {
        return QString::fromStdString(server().origin()) + QStringLiteral("/__ai/landing/%1.png").arg(QLatin1String(id));
    }

    QTemporaryDir downloads;
    FakeImageCache* images = nullptr;
    FileSaver* saver = nullptr;
    RecordingSharePlugin* share = nullptr;
};

TEST_F(LandingGenViewTest, LayoutsFollowTheBodyWidth)
{
    struct Case {
        int width;
        const char* layout;
        bool preview;
    } cases[] = {{499, "mobile", false}, {500, "tablet", true}, {959, "tablet", true}, {960, "desktop", true}};
    openGenerator();
    for (const Case& c : cases) {
        resizeWindow(c.width, 800);
        EXPECT_EQ(shownLayout(), QString::fromLatin1(c.layout)) << c.width;
        auto* preview = find<LandingPreviewPanel>("landingPreviewPanel");
        EXPECT_EQ(preview->isVisible(), c.preview) << c.width;
        EXPECT_NE(find<LandingComposer>("landingComposer"), nullptr) << c.width;
    }
}

TEST_F(LandingGenViewTest, HistoryCardsTapAndPreview)
{
    openGenerator();
    // The failed generation without a picture is not listed; the logo is not either.
    std::vector<std::string> ids;
    for (const auto& row : canvas()->data().rows)
        if (const auto* g = std::get_if<ImageGeneration>(&row.item))
            ids.push_back(g->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"ilp9004", "ilp9003", "ilp9001"}));

    // A processing generation takes no tap.
    tapRow(rowOf("ilp9004"));
    EXPECT_TRUE(find<LandingComposer>("landingComposer")->card()->editor()->toPlainText().isEmpty());
    EXPECT_EQ(find<LandingPreviewPanel>("landingPreviewPanel")->shown(), LandingPreviewPanel::Shown::empty);

    // 601 wide: the panel previews; the brief takes the title, the caret at its end.
    resizeWindow(601, 800);
    tapRow(rowOf("ilp9003"));
    auto* panel = find<LandingPreviewPanel>("landingPreviewPanel");
    EXPECT_EQ(panel->shown(), LandingPreviewPanel::Shown::image);
    auto* editor = find<LandingComposer>("landingComposer")->card()->editor();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Eid offer 2025 / New arrivals in store"));
    EXPECT_EQ(editor->textCursor().position(), editor->toPlainText().size());
    EXPECT_EQ(topRoute(), nullptr);

    // 600 wide: the sheet.
    resizeWindow(600, 800);
    tapRow(rowOf("ilp9001"));
    ASSERT_NE(topRoute(), nullptr);
    EXPECT_EQ(topRoute()->objectName(), QStringLiteral("landingPreviewSheetRoute"));
    EXPECT_EQ(find<QLabel>("landingPreviewSheetTitle")->text(), QStringLiteral("Handmade candles, warm autumn scents"));
}

// The list changes between press and release (a refresh puts a new card on
// top): the card now under the pointer is not the one pressed, nothing opens.
TEST_F(LandingGenViewTest, ACardThatMovedUnderThePointerTakesNoClick)
{
    openGenerator();
    resizeWindow(601, 800);
    auto* panel = find<LandingPreviewPanel>("landingPreviewPanel");
    // Pressed on the last card; the one before it slides under the pointer.
    const QPoint at = canvas()->rowRect(rowOf("ilp9001")).topLeft() + QPoint(40, 40);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, at);
    LandingHistoryCanvas::Data moved = canvas()->data();
    ImageGeneration arrived = std::get<ImageGeneration>(moved.rows[rowOf("ilp9001")].item);
    arrived.id = "ilp9100";
    moved.rows.insert(moved.rows.begin(), LandingHistoryRow{arrived});
    canvas()->setData(std::move(moved));
    ASSERT_EQ(canvas()->rowAt(at), rowOf("ilp9003"));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at);
    settle();
    EXPECT_TRUE(find<LandingComposer>("landingComposer")->card()->editor()->toPlainText().isEmpty());
    EXPECT_EQ(panel->shown(), LandingPreviewPanel::Shown::empty);

    // A press and release on the same card still opens it.
    tapRow(rowOf("ilp9003"));
    EXPECT_EQ(find<LandingComposer>("landingComposer")->card()->editor()->toPlainText(),
              QStringLiteral("Eid offer 2025 / New arrivals in store"));
}

// The brief's hint, shown in the language of the moment: switched while the screen is open.
TEST_F(LandingGenViewTest, TheBriefHintFollowsTheLanguage)
{
    reopen(820, 760, Language::ar);
    openGenerator();
    ComposerField* field = find<LandingComposer>("landingComposer")->card()->field();
    const auto arabic = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
    };
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return arabic(field->hintLinesShown().join(QLatin1Char(' '))); }));
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    EXPECT_TRUE(selvo::testing::waitUntil([&] {
        const QString shown = field->hintLinesShown().join(QLatin1Char(' '));
        return !shown.isEmpty() && !arabic(shown);
    })) << field->hintLinesShown().join(QLatin1Char(' ')).toStdString();
}

// The history from the keys, in both directions: Up and Down walk the cards,
// Enter opens a generation as a click does, the menu key opens its menu and
// Delete removes a failed run.
TEST_F(LandingGenViewTest, TheKeysWalkTheHistoryAndRunWhatAClickRuns)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(int(language));
        reopen(820, 760, language);
        openGenerator();
        const std::size_t first = rowOf("ilp9004"), middle = rowOf("ilp9003"), last = rowOf("ilp9001");
        ASSERT_EQ(first, 0u);
        EXPECT_TRUE(canvas()->focusPolicy() & Qt::TabFocus);
        const struct {
            Qt::Key key;
            std::size_t current;
        } walk[] = {{Qt::Key_Down, middle}, {Qt::Key_Down, last}, {Qt::Key_Down, last}, {Qt::Key_Up, middle},
                    {Qt::Key_Home, first},  {Qt::Key_Up, first},  {Qt::Key_End, last},  {Qt::Key_Up, middle}};
        canvas()->setFocus(Qt::TabFocusReason);
        for (const auto& step : walk) {
            QTest::keyClick(canvas(), step.key);
            EXPECT_EQ(canvas()->current(), std::optional(step.current)) << step.key;
        }
        EXPECT_EQ(canvas()->accessibleName(), QStringLiteral("Eid offer 2025 / New arrivals in store"));

        QTest::keyClick(canvas(), Qt::Key_Return);
        settle();
        EXPECT_EQ(find<LandingPreviewPanel>("landingPreviewPanel")->shown(), LandingPreviewPanel::Shown::image);
        EXPECT_EQ(find<LandingComposer>("landingComposer")->card()->editor()->toPlainText(),
                  QStringLiteral("Eid offer 2025 / New arrivals in store"));

        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                             std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            canvas()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(canvas(), key, modifiers);
            const QPointer<QMenu> menu = find<QMenu>("landingHistoryMenu");
            ASSERT_NE(menu, nullptr) << key;
            ASSERT_TRUE(waitFor([&] { return menu && menu->isVisible(); }));
            ASSERT_NE(menu->findChild<QAction*>(QStringLiteral("landingMenu_download")), nullptr);
            menu->close();
            ASSERT_TRUE(waitFor([&] { return find<QMenu>("landingHistoryMenu") == nullptr; }));
            window->activateWindow();  // as the desktop does once a menu closed
            ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window.get(); }));
        }

        server().script("POST", "/actions/generateImageLandingPage",
                        Answer::json(200, {{"success", false}, {"error", "The image model is busy."}}), 1);
        find<LandingComposer>("landingComposer")->card()->editor()->setPlainText(QStringLiteral("Handmade candles"));
        QTest::mouseClick(find<QPushButton>("landingGenerate"), Qt::LeftButton);
        const auto failedOnTop = [&] {
            const auto* run = canvas() ? std::get_if<LandingRunRecord>(&canvas()->data().rows.front().item) : nullptr;
            return run && run->status == LandingRunStatus::failed;
        };
        ASSERT_TRUE(waitFor(failedOnTop));
        // The keys' card stayed on its generation, also across the list built again.
        EXPECT_EQ(canvas()->current(), std::optional(rowOf("ilp9003")));
        canvas()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(canvas(), Qt::Key_Home);
        QTest::keyClick(canvas(), Qt::Key_Delete);
        ASSERT_TRUE(waitFor([&] { return canvas() && !failedOnTop(); }));
        EXPECT_EQ(rowOf("ilp9004"), 0u);

        // A live read that failed keeps the cards, under the line that tells it.
        QTest::keyClick(canvas(), Qt::Key_End);
        const std::optional<std::size_t> kept = canvas()->current();
        const QPointer<LandingHistoryCanvas> shown = canvas();
        // The screen hears its channel first: a broadcast before then reaches nobody.
        auto* state = screen->findChild<LandingGenState*>();
        ASSERT_NE(state, nullptr);
        ASSERT_TRUE(waitFor([&] { return state->followsRealtime(); }));
        ASSERT_TRUE(hubCarriesUserChannel());
        const ordered_json changed{{"event", "updated"}, {"data", {{"id", "ilp9001"}, {"tags", {"image_landing_page"}}}}};
        server().script("GET", "/image_generations", Answer::json(500, {{"message", "Unavailable"}}), 1);
        server().broadcast(kUserChannel.toStdString(), changed);
        ASSERT_TRUE(waitFor([&] { return state->history()->status() == ResourceStatus::error; }));
        EXPECT_EQ(canvas(), shown.data());
        auto* failedLine = find<ResourceView>("landingHistoryResources")->refreshFailedLine();
        EXPECT_TRUE(failedLine && failedLine->isVisible());

        // A list built anew (a failed refresh showed its error between) starts on the same card.
        server().script("GET", "/image_generations", Answer::json(500, {{"message", "Unavailable"}}), 1);
        state->history()->startRefresh();
        ASSERT_TRUE(waitFor([&] { return canvas() == nullptr; }));
        state->history()->startRefresh();
        ASSERT_TRUE(waitFor([&] { return canvas() && !canvas()->data().rows.empty(); }));
        EXPECT_EQ(canvas()->current(), kept);
        EXPECT_EQ(kept, std::optional(rowOf("ilp9001")));
    }
}

// A live update refreshes the history while a card holds the focus: the focus
// stays on the list, on the same card, or on the next one when its card went,
// then shown as current only once a key asks.
TEST_F(LandingGenViewTest, ALiveUpdateLeavesTheFocusOnTheHistoryCard)
{
    reopen(820, 640, Language::en);
    // Two cards of ours on top, so that the one removed below is not the first.
    const auto cleanUp = putOwnCards({"ilp9105", "ilp9106"});
    LandingGenState* state = openFollowing();
    ASSERT_NE(state, nullptr);
    const auto liveUpdate = [&](const char* id) {
        const std::size_t asked = server().requests("GET", "/image_generations").size();
        server().broadcast(kUserChannel.toStdString(),
                           ordered_json{{"event", "updated"}, {"data", {{"id", id}, {"tags", {"image_landing_page"}}}}});
        ASSERT_TRUE(waitFor([&] { return server().requests("GET", "/image_generations").size() > asked; }));
        // Every page shown read again.
        ASSERT_TRUE(waitFor([&] { return state->history()->status() == ResourceStatus::success; }));
        settle();
        ASSERT_TRUE(waitFor([&] { return canvas() && !canvas()->data().rows.empty(); }));
        settle();
    };

    // Another card changed: the focus and the mark stay on the card the keys stood on.
    ASSERT_TRUE(selvo::ui::testing::walkFromTheKeys(canvas(), int(rowOf("ilp9003")), Qt::Key_Down));
    ASSERT_EQ(currentCardId(), "ilp9003");
    liveUpdate("ilp9001");
    EXPECT_EQ(QApplication::focusWidget(), canvas());
    EXPECT_EQ(currentCardId(), "ilp9003");
    EXPECT_TRUE(showsFocusMark(canvas()));

    // The focused card went: the next one is current, the first Return only shows it.
    const std::size_t gone = rowOf("ilp9105");
    ASSERT_GT(gone, 0u);  // the card after it takes its place, not the first
    const auto* after = std::get_if<ImageGeneration>(&canvas()->data().rows.at(gone + 1).item);
    ASSERT_NE(after, nullptr);
    const std::string next = after->id;
    ASSERT_TRUE(selvo::ui::testing::walkFromTheKeys(canvas(), int(gone), Qt::Key_Down));
    server().remove("image_generations", "ilp9105");
    liveUpdate("ilp9105");
    ASSERT_EQ(QApplication::focusWidget(), canvas());
    EXPECT_EQ(currentCardId(), next);
    EXPECT_FALSE(showsFocusMark(canvas()));
    std::vector<std::string> tapped;
    canvas()->onTap = [&](const ImageGeneration& g) { tapped.push_back(g.id); };
    QTest::keyClick(canvas(), Qt::Key_Return);
    EXPECT_TRUE(showsFocusMark(canvas()));
    EXPECT_TRUE(tapped.empty());
}

// A live update reads the history again under the merchant's hands: the
// focus never moves (not even for a moment), the list stays the same widget
// at the same scroll, and a brief being typed keeps its text, caret and
// selection; the cards follow what the update changed.
TEST_F(LandingGenViewTest, ALiveUpdateRebuildsNothingUnderTheMerchant)
{
    reopen(820, 640, Language::en);
    const auto cleanUp = putOwnCards({"ilp9107", "ilp9108"});
    LandingGenState* state = openFollowing();
    ASSERT_NE(state, nullptr);
    QPlainTextEdit* brief = find<LandingComposer>("landingComposer")->card()->editor();
    const auto titleOf = [&](const std::string& id) -> std::string {
        for (const auto& row : canvas()->data().rows)
            if (const auto* g = std::get_if<ImageGeneration>(&row.item); g && g->id == id)
                return g->title.value_or(std::string());
        return "(gone)";
    };

    // ilp9107 renamed on the server, told by the broadcast of the case.
    const auto retitled = [](const char* title) -> std::function<void()> {
        return [title] {
            server().update("image_generations", "ilp9107", [title](ordered_json& g) {
                g["title"] = title;
                return false;
            });
        };
    };
    enum class Focus { brief, card };
    struct Case {
        const char* name;
        Focus focus;
        const char* updated;  // the record the hub tells of
        std::function<void()> change;
        const char* currentAfter;  // the keys' card once read again; "": as before; none: the one after the removed card
    };
    const std::vector<Case> cases{
        {"typing, another record", Focus::brief, "ilp9001", [] {}, ""},
        {"typing, a record shown changed", Focus::brief, "ilp9107",
retitled("Renamed"), ""},
        {"on a card, another record", Focus::card, "ilp9001", [] {}, "ilp9107"},
        {"on a card, its record changed", Focus::card, "ilp9107",
retitled("Renamed again"), "ilp9107"},
        {"on a card, its record removed", Focus::card, "ilp9107",
         [] { server().remove("image_generations", "ilp9107"); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<LandingHistoryCanvas> list = canvas();
        ASSERT_TRUE(list);
        if (c.focus == Focus::brief) {
            brief->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(brief, QStringLiteral("Hero with dates"));
            QTextCursor cursor = brief->textCursor();
            cursor.setPosition(5);
            cursor.setPosition(9, QTextCursor::KeepAnchor);
            brief->setTextCursor(cursor);
        } else {
            ASSERT_TRUE(selvo::ui::testing::walkFromTheKeys(canvas(), int(rowOf("ilp9107")), Qt::Key_Down));
        }
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        const QString text = brief->toPlainText();
        const int anchor = brief->textCursor().anchor();
        const int position = brief->textCursor().position();
        const int scrolled = find<QScrollArea>("landingHistoryScroll")->verticalScrollBar()->value();
        int moves = 0;
        const QMetaObject::Connection counting =
            QObject::connect(qApp, &QApplication::focusChanged, qApp, [&moves] { ++moves; });
        const auto stopCounting = qScopeGuard([&] { QObject::disconnect(counting); });

        const auto* after = std::get_if<ImageGeneration>(&canvas()->data().rows.at(rowOf("ilp9107") + 1).item);
        const std::string next = after ? after->id : std::string();
        const std::string current = currentCardId();
        c.change();
        const std::string before = titleOf(c.updated);
        const std::size_t asked = historyPages().size();
        server().broadcast(kUserChannel.toStdString(),
                           ordered_json{{"event", "updated"}, {"data", {{"id", c.updated}, {"tags", {"image_landing_page"}}}}});
        ASSERT_TRUE(waitFor([&] { return historyPages().size() > asked; }));
        ASSERT_TRUE(waitFor([&] { return state->history()->status() == ResourceStatus::success; }));
        settle();

        EXPECT_EQ(moves, 0);
        EXPECT_EQ(QApplication::focusWidget(), focused);
        EXPECT_EQ(canvas(), list.data());
        EXPECT_EQ(find<QScrollArea>("landingHistoryScroll")->verticalScrollBar()->value(), scrolled);
        EXPECT_EQ(brief->toPlainText(), text);
        EXPECT_EQ(brief->textCursor().anchor(), anchor);
        EXPECT_EQ(brief->textCursor().position(), position);
        EXPECT_EQ(currentCardId(), !c.currentAfter ? next : *c.currentAfter ? std::string(c.currentAfter) : current);
        if (std::string(c.name).find("changed") != std::string::npos) {
            EXPECT_NE(titleOf(c.updated), before);
        }
        brief->clear();
    }
}

// A live update while the merchant has read further pages of the history: all
// the pages shown are read again, so the cards past the first page stay, and
// so does the scroll. Before, the first page alone replaced them.
TEST_F(LandingGenViewTest, ALiveUpdateKeepsTheFurtherPagesAndTheScroll)
{
    reopen(820, 640, Language::en);
    std::vector<std::string> own;
    for (int i = 0; i < 14; ++i)
        own.push_back("ilp95" + std::to_string(10 + i));
    const auto cleanUp = putOwnCards(own);
    LandingGenState* state = openFollowing();
    ASSERT_NE(state, nullptr);
    LandingHistoryController* history = state->history();
    const std::size_t firstPage = history->itemCount().value_or(0);
    ASSERT_TRUE(history->hasMore());
    history->startLoadMore();
    ASSERT_TRUE(waitFor([&] { return history->itemCount().value_or(0) > firstPage && history->status() == ResourceStatus::success; }));
    settle();
    const std::size_t shown = history->itemCount().value_or(0);
    QScrollBar* bar = find<QScrollArea>("landingHistoryScroll")->verticalScrollBar();
    bar->setValue(bar->maximum() * 3 / 4);
    settle();
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    QPointer<LandingHistoryCanvas> list = canvas();

    const std::size_t asked = historyPages().size();
    server().broadcast(kUserChannel.toStdString(),
                       ordered_json{{"event", "updated"}, {"data", {{"id", own.front()}, {"tags", {"image_landing_page"}}}}});
    ASSERT_TRUE(waitFor([&] { return historyPages().size() >= asked + 2 && history->status() == ResourceStatus::success; }));
    settle();
    EXPECT_EQ(history->itemCount().value_or(0), shown);
    EXPECT_EQ(canvas(), list.data());
    EXPECT_EQ(bar->value(), scrolled);
}

// The history holding the focus with no card shown as current (the code put
// the focus there, a click elsewhere took the mark, a card clicked, the
// current card scrolled away): the first Enter or menu key shows the current
// card, in view, and only the next acts on it.
TEST_F(LandingGenViewTest, AKeyActsOnlyOnAHistoryCardShownAsCurrent)
{
    reopen(820, 420, Language::en);
    openGenerator();
    const int first = int(rowOf("ilp9004")), middle = int(rowOf("ilp9003")), last = int(rowOf("ilp9001"));
    ASSERT_EQ(first, 0);
    QScrollArea* scroll = nullptr;
    for (QWidget* w = canvas()->parentWidget(); w && !scroll; w = w->parentWidget())
        scroll = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(scroll, nullptr);
    QPlainTextEdit* brief = find<LandingComposer>("landingComposer")->card()->editor();
    const auto inView = [&](int index) {
        return selvo::ui::testing::halfInView(canvas(), canvas()->rowRect(std::size_t(index)), scroll->viewport());
    };
    const auto current = [&] { return canvas()->current() ? int(*canvas()->current()) : -1; };
    const auto walkTo = [&](int index) {
        ASSERT_TRUE(selvo::ui::testing::walkFromTheKeys(canvas(), index, Qt::Key_Down));
        ASSERT_EQ(current(), index);
    };
    const auto clickAside = [&] { selvo::ui::testing::clickAside(window.get()); };
    const selvo::ui::testing::UnseenCurrent cases[] = {
        {"focused by the code", Qt::Key_Menu,
         [&] {
             walkTo(middle);
             clickAside();
             canvas()->clearFocus();
             canvas()->setFocus(Qt::OtherFocusReason);
         },
         middle},
        {"a click elsewhere took the mark", Qt::Key_Return,
         [&] {
             walkTo(middle);
             clickAside();
         },
         middle},
        {"a card clicked", Qt::Key_Return,
         [&] {
             walkTo(first);
             tapRow(last);
             canvas()->setFocus(Qt::OtherFocusReason);
         },
         last},
        {"scrolled away", Qt::Key_Return,
         [&] {
             walkTo(last);
             scroll->verticalScrollBar()->setValue(0);
             settle();
             ASSERT_FALSE(inView(last));
         },
         last},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.leave();
        settle();
        ASSERT_TRUE(canvas()->hasFocus());
        ASSERT_EQ(current(), c.current);
        const auto* generation = std::get_if<ImageGeneration>(&canvas()->data().rows[std::size_t(c.current)].item);
        ASSERT_NE(generation, nullptr);
        const QString title = generation->displayTitle();
        brief->setPlainText(QString());
        QTest::keyClick(canvas(), c.key);
        settle();
        EXPECT_TRUE(brief->toPlainText().isEmpty());
        EXPECT_EQ(find<QMenu>("landingHistoryMenu"), nullptr);
        EXPECT_TRUE(showsFocusMark(canvas()));
        EXPECT_EQ(current(), c.current);
        EXPECT_TRUE(inView(c.current));

        QTest::keyClick(canvas(), c.key);
        settle();
        if (c.key == Qt::Key_Menu) {
            const QPointer<QMenu> menu = find<QMenu>("landingHistoryMenu");
            ASSERT_NE(menu, nullptr);
            menu->close();
            ASSERT_TRUE(waitFor([&] { return find<QMenu>("landingHistoryMenu") == nullptr; }));
        } else {
            EXPECT_EQ(brief->toPlainText(), title);
        }
    }
}

// A card that goes from the history (its generation deleted elsewhere) takes
// the mark along: the card now current is shown by the next key before one
// opens it. A failed run the Delete key removed hands the mark on to the next.
TEST_F(LandingGenViewTest, ACardGoneTakesTheMarkUnlessTheKeysRemovedIt)
{
    openGenerator();
    LandingHistoryCanvas::Data data = canvas()->data();
    ASSERT_EQ(data.rows.size(), 3u);
    data.rows.insert(data.rows.begin(), LandingHistoryRow{LandingRunRecord{.id = QStringLiteral("r1"),
                                                                           .status = LandingRunStatus::failed,
                                                                           .errorMessage = QStringLiteral("Busy."),
                                                                           .prompt = QStringLiteral("Candles")}});
    auto* list = new LandingHistoryCanvas(window.get());
    list->setGeometry(0, 0, 400, 740);
    list->show();
    std::vector<std::string> opened;
    std::vector<QString> removed;
    list->onTap = [&](const ImageGeneration& g) { opened.push_back(g.id); };
    list->onRemove = [&](const QString& id) { removed.push_back(id); };
    list->setData(data);
    settle();
    const auto idAt = [&](std::size_t index) {
        const auto* g = std::get_if<ImageGeneration>(&list->data().rows[index].item);
        return g ? g->id : std::string();
    };
    list->setFocus(Qt::OtherFocusReason);
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down})
        QTest::keyClick(list, key);
    ASSERT_TRUE(showsFocusMark(list));
    ASSERT_EQ(idAt(*list->current()), "ilp9003");

    LandingHistoryCanvas::Data fewer = data;
    fewer.rows.erase(fewer.rows.begin() + 2);
    list->setData(fewer);
    EXPECT_FALSE(showsFocusMark(list)) << "the mark went with its card";
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(showsFocusMark(list));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(opened, std::vector<std::string>{idAt(*list->current())});
    EXPECT_EQ(opened.back(), "ilp9001");

    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(removed, std::vector<QString>{QStringLiteral("r1")});
    fewer.rows.erase(fewer.rows.begin());
    list->setData(fewer);
    EXPECT_TRUE(showsFocusMark(list)) << "on the card after the run removed";
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(opened.back(), "ilp9004");
}

TEST_F(LandingGenViewTest, DownloadShareOpenAndEdit)
{
    openGenerator();
    chooseFromMenu("ilp9003", "landingMenu_download");
    ASSERT_TRUE(waitFor([&] { return QDir(downloads.path()).exists(QStringLiteral("Eid offer 2025 New arrivals.png")); }));
    EXPECT_EQ(lastSnack(), QStringLiteral("Image saved successfully"));
    // Another picture gets a file of its own.
    chooseFromMenu("ilp9001", "landingMenu_download");
    ASSERT_TRUE(waitFor([&] { return QDir(downloads.path()).entryList(QDir::Files).size() == 2; }));
    // The picture GETs went without the API's authorisation.
    for (const auto& get : server().requests("GET", "/__ai/landing/ilp9003.png"))
        EXPECT_EQ(get.headerCount("Authorization"), 0u);

    chooseFromMenu("ilp9003", "landingMenu_share");
    ASSERT_TRUE(waitFor([&] { return share->shared.size() == 1; }));
    ASSERT_TRUE(share->shared[0].file.has_value());
    EXPECT_EQ(share->shared[0].file->name, QStringLiteral("Eid offer 2025 New arrivals.png"));
    EXPECT_EQ(share->shared[0].file->mimeType, QStringLiteral("image/png"));
    EXPECT_EQ(share->shared[0].text, demoUrl("ilp9003"));
    EXPECT_EQ(lastSnack(), QStringLiteral("Shared successfully"));

    chooseFromMenu("ilp9003", "landingMenu_open");
    ASSERT_EQ(launcher->launchedExternally.size(), 1u);
    EXPECT_EQ(launcher->launchedExternally[0], QUrl(demoUrl("ilp9003")));
    launchLandingImageUrl(window.get(), QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(launcher->launchedExternally.size(), 1u);
    EXPECT_EQ(lastSnack(), QStringLiteral("Failed to open URL"));

    chooseFromMenu("ilp9003", "landingMenu_edit");
    EXPECT_EQ(navigation->gone.back(), QStringLiteral("/tools/imageGen?generationId=ilp9003"));

    // A picture the server does not have.
    const QString missing = QString::fromStdString(server().origin()) + QStringLiteral("/__ai/landing/missing.png");
    auto download = downloadLandingImage(window.get(), missing, QStringLiteral("x"));
    ASSERT_TRUE(waitFor([&] { return download.isReady(); }));
    EXPECT_EQ(lastSnack(), QStringLiteral("Failed to load image"));
    auto shared = shareLandingImage(window.get(), missing, QStringLiteral("x"));
    ASSERT_TRUE(waitFor([&] { return shared.isReady(); }));
    EXPECT_EQ(lastSnack(), QStringLiteral("Failed to load image"));
    EXPECT_EQ(share->shared.size(), 1u);
    EXPECT_EQ(topRoute(), nullptr);  // the loader is gone
}

// The composer's two panels from the keys: the focus goes into the panel,
// Escape closes it and gives the focus back to its button; a template chosen
// with Enter closes its panel and is the one focused when it opens again.
TEST_F(LandingGenViewTest, TheComposerPanelsWorkFromTheKeys)
{
    openGenerator();
    window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window.get(); }));
    const auto openFrom = [&](const char* button, const char* panel) -> QWidget* {
        auto* opener = find<QToolButton>(button);
        EXPECT_NE(opener, nullptr);
        if (!opener)
            return nullptr;
        opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opener, Qt::Key_Space);
        EXPECT_TRUE(waitFor([&] { return topRoute() != nullptr && find<QWidget>(panel) != nullptr; }));
        settle();
        return find<QWidget>(panel);
    };
    const struct {
        const char* button;
        const char* panel;
    } panels[] = {{"landingTemplateButton", "landingTemplatePanel"}, {"landingOptionsButton", "landingOptionsPanel"}};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.panel);
        QWidget* panel = openFrom(p.button, p.panel);
        ASSERT_NE(panel, nullptr);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(panel->isAncestorOf(focused)) << focused->objectName().toStdString();
        QTest::keyClick(focused, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return topRoute() == nullptr; }));
        settle();
        EXPECT_EQ(QApplication::focusWidget(), find<QToolButton>(p.button));
    }

    ASSERT_NE(openFrom("landingTemplateButton", "landingTemplatePanel"), nullptr);
    auto* card = find<QWidget>("landingTemplate_3");
    ASSERT_NE(card, nullptr);
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return topRoute() == nullptr; }));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), find<QToolButton>("landingTemplateButton"));
    ASSERT_NE(openFrom("landingTemplateButton", "landingTemplatePanel"), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>("landingTemplate_3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return topRoute() == nullptr; }));
}

TEST_F(LandingGenViewTest, PasteInTheBrief)
{
    openGenerator();
    auto* composer = find<LandingComposer>("landingComposer");
    QPlainTextEdit* editor = composer->card()->editor();
    editor->setPlainText(QStringLiteral("Hand candles"));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(5);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(QStringLiteral("made soaps"));
    composer->handlePaste();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Hand made soaps"));
    EXPECT_EQ(editor->textCursor().position(), 15);

    // A PNG wins over text: a pending chip at once, then the uploaded image.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), pngBytes());
    data->setText(QStringLiteral("ignored"));
    QGuiApplication::clipboard()->setMimeData(data);
    composer->handlePaste();
    auto* strip = find<AttachmentStrip>("landingAttachments");
    ASSERT_EQ(strip->attachments().size(), 1u);
    EXPECT_TRUE(isPendingRef(QString::fromStdString(strip->attachments()[0].value)));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Hand made soaps"));
    ASSERT_TRUE(waitFor([&] {
        return !find<AttachmentStrip>("landingAttachments")->attachments().empty()
               && !isPendingRef(QString::fromStdString(find<AttachmentStrip>("landingAttachments")->attachments()[0].value));
    }));
}

// The screenshots, opened as from the stores home's "Landing Page" tile.
TEST_F(LandingGenViewTest, Screenshots)
{
    struct Size {
        const char* name;
        int width, height;
    } sizes[] = {{"desktop", 1280, 800}, {"tablet", 820, 760}, {"mobile", 420, 820}};
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        const QString code = codeOf(language);
        for (const Size& size : sizes) {
            reopen(size.width, size.height, language);
            show(createStoresHome(false));
            auto* tile = find<QWidget>("aiToolLandingPage");
            ASSERT_NE(tile, nullptr);
            QTest::mouseClick(tile, Qt::LeftButton);
            settle();
            ASSERT_EQ(navigation->gone.back(), QStringLiteral("/tools/imageLandingPageGen"));
            LandingGenInputs inputs;
            inputs.initialStoreId = QStringLiteral("s1");
            inputs.initialStoreName = QStringLiteral("Selvo Shop");
            openGenerator(inputs);
            if (std::string(size.name) != "mobile")
                tapRow(rowOf("ilp9003"));
            shot(QStringLiteral("landing_gen_%1_%2").arg(QLatin1String(size.name), code));
        }
        // A failed run on the tablet layout.
        reopen(820, 760, language);
        openGenerator();
        server().script("POST", "/actions/generateImageLandingPage",
                        Answer::json(200, {{"success", false}, {"error", "The image model is busy. Try again in a minute."}}), 1);
        auto* editor = find<LandingComposer>("landingComposer")->card()->editor();
        editor->setPlainText(QStringLiteral("Handmade candles"));
        QTest::mouseClick(find<QPushButton>("landingGenerate"), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] {
            const auto* run = std::get_if<LandingRunRecord>(&canvas()->data().rows.front().item);
            return run && run->status == LandingRunStatus::failed;
        }));
        shot(QStringLiteral("landing_gen_failed_%1").arg(code));

        // The panels and the sheet.
        QTest::mouseClick(find<QToolButton>("landingTemplateButton"), Qt::LeftButton);
        advance(600);
        shot(QStringLiteral("landing_gen_templates_%1").arg(code));
        topRoute()->dismiss();
        advance(600);
        QTest::mouseClick(find<QToolButton>("landingOptionsButton"), Qt::LeftButton);
        advance(600);
        shot(QStringLiteral("landing_gen_options_%1").arg(code));
        topRoute()->dismiss();
        advance(600);
        reopen(420, 820, language);
        openGenerator();
        tapRow(rowOf("ilp9003"));
        advance(600);
        shot(QStringLiteral("landing_gen_sheet_%1").arg(code));
    }
}

}  // namespace
}  // namespace selvo::ui::landing_images::testing
