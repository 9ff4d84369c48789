#include "selvo_deroruda/src/kit/widgets/menu/menu.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_row.h"

#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidgetItem>

#include <string>

namespace selvo::ui {
namespace {

using testing::KitFixture;

// Content of a fixed natural size, painted in one colour, with a button inside.
class Box final : public QWidget {
public:
    Box(QSize size, QColor color) : m_size(size), m_color(color)
    {
        auto* button = new QPushButton(QStringLiteral("Inside"), this);
        button->setObjectName(QStringLiteral("inside"));
        button->setGeometry(10, 10, 80, 30);
    }
    [[nodiscard]] QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QSize m_size;
    QColor m_color;
};

class MenuTest : public KitFixture {
public:
    // A bottom-left menu whose anchor covers (300, 100, 120, 40) of the window.
    Menu* makeMenu(MenuController* controller, QWidget* content = nullptr, QWidget* parent = nullptr)
    {
        auto* anchor = new QPushButton(QStringLiteral("Date"));
        anchor->setObjectName(QStringLiteral("anchor"));
        if (!content)
            content = new Box(QSize(200, 150), Qt::red);
        auto* menu = new Menu(anchor, content, controller, parent ? parent : window.get());
        menu->setGeometry(300, 100, 120, 40);
        menu->show();
        settle();
        return menu;
    }

    [[nodiscard]] QWidget* panel() const { return find<QWidget>(QStringLiteral("menuPanel")); }

    // A button of the page behind the menu, shown at `place`.
    QPushButton* pageButton(const QString& text, const QRect& place) const
    {
        auto* button = new QPushButton(text, window.get());
        button->setGeometry(place);
        button->show();
        return button;
    }

    // An 800 by 600 window in `language`, active: it takes the keys.
    void openActive(Language language)
    {
        open(800, 600, language);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Clicks the topmost widget at `p` of the window, as the window system would.
    void clickAt(QPoint p) const
    {
        QWidget* target = window->childAt(p);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window.get(), p));
        settle();
    }
    void pressOutside() const { clickAt(QPoint(20, 500)); }
};

TEST_F(MenuTest, PressOutsideClosesWithTheReverseRunAndPressesInsideDoNot)
{
    MenuController controller;
    Menu* menu = makeMenu(&controller);
    menu->setContentBuilder([](QWidget*, QWidget* content) {
        auto* wrapper = new QWidget;
        wrapper->setObjectName(QStringLiteral("wrapper"));
        auto* box = new QVBoxLayout(wrapper);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(content);
        return wrapper;
    });
    QPointer<QWidget> content = menu->content();
    controller.open();
    advance(200);
    ASSERT_EQ(menu->state(), Menu::State::open);
    ASSERT_NE(find<QWidget>(QStringLiteral("wrapper")), nullptr);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->cursor().shape(), Qt::ArrowCursor);

    click(find<QPushButton>(QStringLiteral("inside")));
    clickAt(QPoint(490, 280));  // the content's own background
    EXPECT_TRUE(controller.isOpen());
    EXPECT_EQ(menu->state(), Menu::State::open);

    pressOutside();
    EXPECT_FALSE(controller.isOpen());
    EXPECT_EQ(menu->state(), Menu::State::closing);
    advance(150);
    EXPECT_TRUE(overlay()->entries().contains(menu->overlayEntry()));
    advance(60);
    EXPECT_EQ(menu->state(), Menu::State::closed);
    EXPECT_TRUE(overlay()->entries().isEmpty());
    EXPECT_EQ(panel(), nullptr);

    // The content survives the entry and its wrapper and shows again on the next opening.
    ASSERT_TRUE(content);
    EXPECT_EQ(content->parentWidget(), menu);
    controller.open();
    advance(200);
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->isAncestorOf(content));
    EXPECT_TRUE(content->isVisible());
}

TEST_F(MenuTest, StatesFollowOnlyRealChangesAndReopeningCancelsAClose)
{
    MenuController controller;
    Menu* menu = makeMenu(&controller);
    QSignalSpy changes(&controller, &MenuController::changed);

    controller.close();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(menu->state(), Menu::State::closed);

    controller.open();
    EXPECT_EQ(menu->state(), Menu::State::opening);
    OverlayEntry* entry = menu->overlayEntry();
    advance(100);
    controller.open();  // neither notifies nor restarts the run
    EXPECT_EQ(changes.count(), 1);
    advance(100);
    EXPECT_EQ(menu->state(), Menu::State::open);

    controller.close();
    advance(50);
    controller.close();
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(menu->state(), Menu::State::closing);

    controller.open();  // while closing: runs forward again from where it is
    EXPECT_EQ(menu->state(), Menu::State::opening);
    EXPECT_EQ(menu->overlayEntry(), entry);
    advance(50);
    EXPECT_EQ(menu->state(), Menu::State::open);
    advance(500);
    EXPECT_EQ(overlay()->entries(), QList<OverlayEntry*>{entry});

    pressOutside();
    advance(200);
    EXPECT_FALSE(controller.isOpen());
    EXPECT_TRUE(overlay()->entries().isEmpty());
}

// A bottom-left panel hangs under its anchor from the leading edge and grows
// from the corner on the anchor; an anchor near the window's bottom opens it
// above instead, growing from the corner there, so it never covers the anchor
// and keeps the margin from the window's edges.
TEST_F(MenuTest, BottomLeftHangsFromTheLeadingEdgeAndGrowsFromItsCorner)
{
    struct Case {
        Language language;
        QSize window;
        int anchorTop;
        QRect panel;
        QPoint grownCorner;  // painted early in the run
        QPoint farCorner;    // not yet painted
    } cases[] = {
        {Language::en, {800, 600}, 100, {300, 140, 200, 150}, {305, 145}, {495, 285}},
        // right to left: under the anchor's right edge (x = 420), from the panel's top-right
        {Language::ar, {800, 600}, 100, {220, 140, 200, 150}, {415, 145}, {225, 285}},
        // near the bottom of a low window: above, from the corner on the anchor
        {Language::en, {1024, 600}, 500, {300, 350, 200, 150}, {305, 495}, {495, 355}},
        {Language::ar, {1024, 600}, 500, {220, 350, 200, 150}, {415, 495}, {225, 355}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.language) << " anchor at " << c.anchorTop);
        open(c.window.width(), c.window.height(), c.language);
        MenuController controller;
        Menu* menu = makeMenu(&controller);
        menu->move(300, c.anchorTop);
        settle();
        controller.open();
        advance(40);
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(panel()->geometry(), c.panel);
        EXPECT_FALSE(panel()->geometry().intersects(menu->geometry()));

        const QImage image = window->grab().toImage();
        const QColor background = image.pixelColor(700, 20);
        EXPECT_NE(image.pixelColor(c.grownCorner), background);
        EXPECT_EQ(image.pixelColor(c.farCorner), background);

        advance(160);
        const QImage done = window->grab().toImage();
        EXPECT_EQ(done.pixelColor(c.farCorner), QColor(Qt::red));
        window.reset();
    }
}

TEST_F(MenuTest, FollowsTheAnchorAndTheWindowAndHidesWithTheAnchor)
{
    MenuController controller;
    Menu* menu = makeMenu(&controller);
    controller.open();
    advance(200);

    menu->move(50, 60);
    settle();
    EXPECT_EQ(panel()->geometry(), QRect(50, 100, 200, 150));

    // Too low for it on either side: above the anchor, where there is more
    // room, cut to that room inside the window's margin; the content keeps its
    // size and scrolls beside the bar.
    window->resize(300, 150);
    settle();
    EXPECT_EQ(panel()->geometry().topLeft(), QPoint(50, kMenuWindowMargin));
    EXPECT_EQ(panel()->geometry().bottom(), 59);
    EXPECT_GT(panel()->width(), 200);
    EXPECT_EQ(menu->content()->size(), QSize(200, 150));

    menu->hide();
    settle();
    EXPECT_FALSE(panel()->isVisible());
    menu->show();
    settle();
    EXPECT_TRUE(panel()->isVisible());
}

TEST_F(MenuTest, GoingAwayLeavesNoPanel)
{
    enum class Gone { menuWhileOpen, menuWhileClosing, screen };
    for (Gone gone : {Gone::menuWhileOpen, Gone::menuWhileClosing, Gone::screen}) {
        SCOPED_TRACE(int(gone));
        MenuController controller;
        QPointer<QWidget> screen = new QWidget(window.get());
        screen->setGeometry(window->rect());
        screen->show();
        Menu* menu = makeMenu(&controller, nullptr, screen);
        QPointer<QWidget> content = menu->content();
        controller.open();
        advance(200);
        if (gone == Gone::menuWhileClosing) {
            controller.close();
            advance(50);
        }
        if (gone == Gone::screen)
            delete screen;
        else
            delete menu;
        EXPECT_TRUE(overlay()->entries().isEmpty());
        advance(300);
        EXPECT_EQ(panel(), nullptr);
        EXPECT_FALSE(content);
        delete screen;
    }
}

// One content handed from a menu that goes to the next one, as a view that
// rebuilds its anchor does: whatever state the first menu's panel was in.
TEST_F(MenuTest, ContentTakenOnOutlivesItsMenuAndShowsInTheNext)
{
    enum class When { closed, open, closing };
    for (When when : {When::closed, When::open, When::closing}) {
        SCOPED_TRACE(int(when));
        MenuController controller;
        Menu* first = makeMenu(&controller);
        QPointer<QWidget> content = first->content();
        if (when != When::closed) {
            controller.open();
            advance(200);
        }
        if (when == When::closing) {
            controller.close();
            advance(50);
            ASSERT_EQ(first->state(), Menu::State::closing);
        }

        QWidget* taken = first->takeContent();
        ASSERT_EQ(taken, content.data());
        EXPECT_EQ(taken->parentWidget(), nullptr);
        EXPECT_TRUE(taken->isHidden());
        EXPECT_EQ(first->content(), nullptr);
        EXPECT_EQ(first->state(), Menu::State::closed);
        EXPECT_TRUE(overlay()->entries().isEmpty());
        delete first;
        ASSERT_TRUE(content) << "the content went with the menu that gave it up";

        Menu* next = makeMenu(&controller, taken);
        controller.close();
        controller.open();
        advance(200);
        ASSERT_NE(panel(), nullptr);
        EXPECT_TRUE(panel()->isAncestorOf(content));
        EXPECT_TRUE(content->isVisible());
        delete next;
        advance(300);
        EXPECT_FALSE(content);
        EXPECT_EQ(panel(), nullptr);
    }

    // Moved out of a closing panel by hand: the menu going leaves it where it went.
    MenuController controller;
    Menu* menu = makeMenu(&controller);
    QPointer<QWidget> content = menu->content();
    controller.open();
    advance(200);
    controller.close();
    advance(50);
    QWidget holder;
    content->setParent(&holder);
    delete menu;
    ASSERT_TRUE(content);
    EXPECT_EQ(content->parentWidget(), &holder);
    EXPECT_TRUE(overlay()->entries().isEmpty());
}

TEST_F(MenuTest, ContentMadeAtTheFirstOpenStaysForTheNext)
{
    MenuController controller;
    auto* anchor = new QPushButton(QStringLiteral("Date"));
    auto* menu = new Menu(anchor, nullptr, &controller, window.get());
    int made = 0;
    menu->setContentMaker([&made] {
        ++made;
        return new Box(QSize(200, 150), Qt::red);
    });
    menu->setGeometry(300, 100, 120, 40);
    menu->show();
    settle();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(menu->content(), nullptr);

    controller.open();
    advance(200);
    ASSERT_EQ(made, 1);
    QPointer<QWidget> content = menu->content();
    ASSERT_TRUE(content);
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->isAncestorOf(content));
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("inside"))->isVisible());

    controller.close();
    advance(300);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(content->parentWidget(), menu);
    EXPECT_TRUE(content->isHidden());
    controller.open();
    advance(200);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(menu->content(), content.data());
    EXPECT_TRUE(panel()->isAncestorOf(content));
    delete menu;
    advance(300);
    EXPECT_FALSE(content);
}

TEST_F(MenuTest, ReplacedControllerTakesOverAndTheOldOneNoLongerCounts)
{
    MenuController first;
    MenuController second;
    Menu* menu = makeMenu(&first);
    QSignalSpy replaced(menu, &Menu::controllerChanged);
    first.open();
    advance(200);

    menu->setController(&second);  // takes the new controller's state: closed
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(Menu::controllerOf(menu->child()), &second);
    advance(200);
    EXPECT_EQ(menu->state(), Menu::State::closed);

    first.close();
    first.open();
    advance(200);
    EXPECT_EQ(menu->state(), Menu::State::closed);

    second.open();
    advance(200);
    EXPECT_EQ(menu->state(), Menu::State::open);
    EXPECT_EQ(Menu::controllerOf(find<QPushButton>(QStringLiteral("inside"))), &second);
    pressOutside();
    EXPECT_FALSE(second.isOpen());
    EXPECT_TRUE(first.isOpen());
}

TEST_F(MenuTest, OpaqueContentShowsInWhatTheWindowShows)
{
    // An auto-filled ground and a list (whose viewport fills itself) are opaque
    // widgets; under the panel's effect Qt would leave the panel out of the
    // window's repaints. Read what the window holds, not a fresh render: grab()
    // draws a panel the window never shows.
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette ground = content->palette();
    ground.setColor(QPalette::Window, Qt::red);
    content->setPalette(ground);
    content->setFixedSize(200, 150);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 70);
    auto* list = new QListWidget;
    list->setFrameShape(QFrame::NoFrame);
    list->addItems({QStringLiteral("One"), QStringLiteral("Two")});
    column->addWidget(list);

    MenuController controller;
    makeMenu(&controller, content);
    const auto shown = [this](QPoint p) { return window->screen()->grabWindow(window->winId()).toImage().pixelColor(p); };
    const QColor page = shown(QPoint(700, 550));
    const QColor viewportGround = list->viewport()->palette().color(QPalette::Base);
    ASSERT_NE(viewportGround, page);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        controller.open();
        advance(200);
        ASSERT_NE(panel(), nullptr);
        ASSERT_EQ(panel()->geometry(), QRect(300, 140, 200, 150));
        window->update();  // a repaint of the whole window keeps the panel
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return shown(QPoint(490, 270)) == QColor(Qt::red); }, 2000))
            << "the ground: " << shown(QPoint(490, 270)).name().toStdString();
        EXPECT_EQ(shown(QPoint(490, 150)), viewportGround) << "the list's viewport";
        pressOutside();
        advance(200);
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return shown(QPoint(490, 270)) == page; }, 2000)) << "gone when closed";
        EXPECT_TRUE(content->autoFillBackground()) << "the content is the caller's as it was";
    }
}

// The keys walk into an open menu from its opener and round inside it, and a
// close with the focus inside gives it back to the opener: by Escape, and by a
// row chosen from the keys, in both reading directions.
TEST_F(MenuTest, TabEntersTheOpenPanelAndAClosingGivesTheFocusBack)
{
    enum class Close { escape, rowChosen };
    for (Language language : {Language::en, Language::ar})
        for (Close how : {Close::escape, Close::rowChosen}) {
            SCOPED_TRACE(::testing::Message() << (language == Language::ar ? "ar " : "en ") << int(how));
            ASSERT_NO_FATAL_FAILURE(openActive(language));
            QPushButton* after = pageButton(QStringLiteral("After"), QRect(300, 400, 120, 40));
            MenuController controller;
            auto* rows = new QWidget;
            auto* column = new QVBoxLayout(rows);
            QList<QPushButton*> row;
            for (const char* text : {"First", "Second"}) {
                row.append(new QPushButton(QString::fromLatin1(text)));
                column->addWidget(row.back());
                QObject::connect(row.back(), &QPushButton::clicked, &controller, &MenuController::close);
            }
            Menu* menu = makeMenu(&controller, rows);
            auto* anchor = menu->child();
            anchor->setFocus(Qt::TabFocusReason);
            controller.open();
            advance(200);
            const auto tab = [&](Qt::Key key) {
                QTest::keyClick(QApplication::focusWidget(), key);
                settle();
                return QApplication::focusWidget();
            };
            EXPECT_EQ(tab(Qt::Key_Tab), row[0]) << "from the opener into the panel, not to the page behind";
            EXPECT_EQ(tab(Qt::Key_Tab), row[1]);
            EXPECT_EQ(tab(Qt::Key_Tab), row[0]) << "round inside the panel";
            EXPECT_EQ(tab(Qt::Key_Backtab), row[1]);
            if (how == Close::escape)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                QTest::keyClick(row[1], Qt::Key_Space);
            advance(300);
            EXPECT_FALSE(controller.isOpen());
            EXPECT_EQ(QApplication::focusWidget(), anchor) << "back on the opener, not the page's first control";
            EXPECT_EQ(tab(Qt::Key_Tab), after) << "closed: Tab walks the page again";
        }
}

// Opened with the pointer while no control has the focus (a tool button's click
// gives it none): the first Tab enters the panel, not the page behind it.
TEST_F(MenuTest, OpenedWithTheFocusNowhereTheFirstTabEntersThePanel)
{
    for (Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "ar" : "en");
        ASSERT_NO_FATAL_FAILURE(openActive(language));
        pageButton(QStringLiteral("Before"), QRect(20, 20, 120, 40));
        MenuController controller;
        auto* rows = new QWidget;
        auto* column = new QVBoxLayout(rows);
        auto* first = new QPushButton(QStringLiteral("First"));
        column->addWidget(first);
        column->addWidget(new QPushButton(QStringLiteral("Second")));
        makeMenu(&controller, rows);
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        ASSERT_EQ(QApplication::focusWidget(), nullptr);
        controller.open();
        advance(200);
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), first);
    }
}

// In a window lower than the panel's rows, each row keeps its own height and
// the panel scrolls: walked with the arrows (painted rows) or Tab (buttons),
// the current row shows whole inside the panel, going down and back up, in
// either reading direction.
TEST_F(MenuTest, ALowWindowScrollsThePanelAndShowsTheCurrentRowWhole)
{
    enum class Rows { painted, buttons };
    const QSize sizes[] = {QSize(1024, 600), QSize(1024, 420), QSize(480, 360)};
    for (Rows kind : {Rows::painted, Rows::buttons})
        for (Language language : {Language::en, Language::ar})
            for (QSize size : sizes) {
                SCOPED_TRACE(::testing::Message() << (kind == Rows::painted ? "rows " : "buttons ")
                                                  << i18n::languageCode(language).toStdString() << ' ' << size.height());
                open(size.width(), size.height(), language);
                window->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
                MenuController controller;
                auto* content = new QWidget;
                auto* column = new QVBoxLayout(content);
                column->setContentsMargins(6, 6, 6, 6);
                column->setSpacing(kind == Rows::painted ? 0 : 4);
                QList<QWidget*> rows;
                for (int i = 0; i < 10; ++i) {
                    const QString title = QStringLiteral("Row %1").arg(i);
                    if (kind == Rows::painted)
                        rows.append(new MenuRow(icons::rounded("person"), title, [] {}));
                    else
                        rows.append(new QPushButton(title));
                    column->addWidget(rows.back());
                }
                Menu* menu = makeMenu(&controller, content);
                menu->child()->setFocus(Qt::TabFocusReason);
                controller.open();
                advance(200);
                ASSERT_NE(panel(), nullptr);
                const QRect shown = panel()->geometry();
                EXPECT_TRUE(window->rect().contains(shown)) << shown.height();

                for (qsizetype i = 1; i < rows.size(); ++i) {
                    const QRect a(rows[i - 1]->mapTo(content, QPoint()), rows[i - 1]->size());
                    const QRect b(rows[i]->mapTo(content, QPoint()), rows[i]->size());
                    EXPECT_FALSE(a.intersects(b)) << i;
                    EXPECT_EQ(b.height(), QWidgetItem(rows[i]).sizeHint().height()) << i;
                }

                const auto walk = [&](Qt::Key key, qsizetype expected) {
                    QTest::keyClick(QApplication::focusWidget(), key);
                    settle();
                    ASSERT_EQ(QApplication::focusWidget(), rows[expected]) << expected;
                    QWidget* row = rows[expected];
                    EXPECT_EQ(row->visibleRegion().boundingRect(), row->rect()) << expected;
                    EXPECT_TRUE(shown.contains(QRect(row->mapTo(window.get(), QPoint()), row->size()))) << expected;
                };
                const Qt::Key down = kind == Rows::painted ? Qt::Key_Down : Qt::Key_Tab;
                const Qt::Key up = kind == Rows::painted ? Qt::Key_Up : Qt::Key_Backtab;
                walk(Qt::Key_Tab, 0);
                for (qsizetype i = 1; i < rows.size(); ++i)
                    walk(down, i);
                for (qsizetype i = rows.size() - 2; i >= 0; --i)
                    walk(up, i);
                controller.close();
                advance(300);
                window.reset();
            }
}

// A dialog opened from an open menu (a question asked before the row's action)
// takes the keys: Escape closes the dialog, and only the next one the menu.
TEST_F(MenuTest, ADialogOpenedFromTheMenuTakesEscapeFirst)
{
    open(800, 600);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    MenuController controller;
    auto* ask = new QPushButton(QStringLiteral("Sign out"));
    makeMenu(&controller, ask);
    QPointer<DialogRoute> dialog;
    QObject::connect(ask, &QPushButton::clicked, [&] {
        dialog = new DialogRoute(Route::Options{}, new QPushButton(QStringLiteral("Yes")));
        dialog->open(OverlayHost::of(window.get()));
    });
    controller.open();
    advance(200);
    click(ask);
    advance(400);
    ASSERT_TRUE(dialog && dialog->isVisible());
    const auto escape = [&] {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
        advance(400);
    };
    escape();
    EXPECT_TRUE(!dialog || dialog->isCompleted());
    EXPECT_TRUE(controller.isOpen());
    escape();
    EXPECT_FALSE(controller.isOpen());
}

TEST_F(MenuTest, GalleryScreenshots)
{
    for (Language language : {Language::en, Language::ar}) {
        open(800, 600, language);
        auto* card = new SelvoCard;
        for (const char* text : {"Today", "This Week", "This Month", "Custom range"}) {
            auto* item = new QPushButton(QString::fromLatin1(text));
            item->setProperty("variant", QStringLiteral("text"));
            card->contentLayout()->addWidget(item);
        }
        card->setMinimumWidth(240);
        MenuController controller;
        makeMenu(&controller, card);
        const QString name = language == Language::ar ? QStringLiteral("menu_ar") : QStringLiteral("menu_en");
        controller.open();
        advance(60);
        shot(name + QStringLiteral("_opening"));
        advance(140);
        shot(name);
        window.reset();
    }
}

}  // namespace
}  // namespace selvo::ui
