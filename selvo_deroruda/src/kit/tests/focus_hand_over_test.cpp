// Where the focus goes when the control that has it hides, is disabled, is
// rebuilt, or when a dialog closes: the new control of its name under the same
// key, else the opener, else the screen's first field, else the control
// nearest to where it stood; never just the next control in the chain. Each
// case runs left to right and right to left.
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/tests/recording_navigation.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <tuple>

namespace selvo::ui::testing {
namespace {

// A page: a search field (or none), a list of rows of a Revoke button under
// their record's key, a Save button at the end.
class HandOverPage final {
public:
    HandOverPage(QWidget* window, bool withField)
    {
        header = new QPushButton(QStringLiteral("Header"), window);
        header->setObjectName(QStringLiteral("header"));
        page = new QWidget(window);
        page->setGeometry(0, 40, 600, 500);
        auto* column = new QVBoxLayout(page);
        if (withField) {
            search = new QLineEdit(page);
            search->setObjectName(QStringLiteral("search"));
            column->addWidget(search);
        }
        list = new QVBoxLayout;
        column->addLayout(list);
        save = new QPushButton(QStringLiteral("Save"), page);
        save->setObjectName(QStringLiteral("save"));
        column->addWidget(save);
        column->addStretch(1);
        header->show();
        page->show();
    }
    ~HandOverPage()
    {
        delete page;
        delete header;
    }
    HandOverPage(const HandOverPage&) = delete;
    HandOverPage& operator=(const HandOverPage&) = delete;

    // Makes the rows anew, as a view renders its list.
    void render(const QStringList& keys)
    {
        retireLayoutItems(list);
        for (const QString& key : keys) {
            auto* row = new QWidget(page);
            setFocusKey(row, key);
            auto* line = new QHBoxLayout(row);
            line->addWidget(new QLabel(key, row));
            auto* revoke = new QPushButton(QStringLiteral("Revoke"), row);
            revoke->setObjectName(QStringLiteral("revoke"));
            revoke->setEnabled(!busy.contains(key));
            line->addWidget(revoke);
            if (withRoles) {
                auto* role = new QComboBox(row);
                role->setObjectName(QStringLiteral("role"));
                role->addItems({QStringLiteral("Owner"), QStringLiteral("Staff")});
                line->addWidget(role);
            }
            list->addWidget(row);
            row->show();
        }
    }

    [[nodiscard]] QPushButton* revokeOf(const QString& key) const { return shownOf<QPushButton>("revoke", key); }
    [[nodiscard]] QComboBox* roleOf(const QString& key) const { return shownOf<QComboBox>("role", key); }
    template <typename T>
    [[nodiscard]] T* shownOf(const char* name, const QString& key) const
    {
        for (auto* control : page->findChildren<T*>(QString::fromLatin1(name)))
            if (control->isVisible() && control->parentWidget()->template findChild<QLabel*>()->text() == key)
                return control;
        return nullptr;
    }

    QPushButton* header = nullptr;
    QWidget* page = nullptr;
    QLineEdit* search = nullptr;
    QVBoxLayout* list = nullptr;
    QPushButton* save = nullptr;
    bool withRoles = false;  // each row has a drop-down after its button
    QStringList busy;        // the rows whose button is drawn disabled while its work runs
};

class FocusHandOverTest : public KitFixture {
protected:
    // A navigation whose page shown the test sets, and the area of the window its pages fill.
    QWidget* pagesUnder(RecordingNavigation*& navigation)
    {
        navigation = new RecordingNavigation;
        scope->addHolder<Navigation>(navigation);
        auto* content = new QWidget(window.get());
        content->setGeometry(0, 0, 800, 600);
        content->show();
        return content;
    }
};

std::string nameOf(const QWidget* w)
{
    if (!w)
        return "nothing";
    const QLabel* key = w->parentWidget() ? w->parentWidget()->findChild<QLabel*>() : nullptr;
    return w->objectName().toStdString() + (key ? " of " + key->text().toStdString() : "");
}

TEST_F(FocusHandOverTest, TheFocusNeverGoesToAControlTheUserDidNotReach)
{
    struct Case {
        const char* name;
        bool withField;
        // Acts on the page with the focus on row "a"'s Revoke; answers the
        // control expected to have the focus (null: none).
        std::function<QWidget*(HandOverPage&)> act;
    };
    const Case cases[] = {
        {"the focused row hides: the first field, not the next row's button", true,
         [](HandOverPage& p) {
             p.revokeOf(QStringLiteral("a"))->parentWidget()->hide();
             return p.search;
         }},
        {"the focused row hides on a page without fields: the control after the list, not the next row's Revoke", false,
         [](HandOverPage& p) -> QWidget* {
             p.revokeOf(QStringLiteral("a"))->parentWidget()->hide();
             return p.save;
         }},
        {"the focused button hides and its screen shows another in its place (its successor): that one, no neighbour", false,
         [](HandOverPage& p) -> QWidget* {
             QPushButton* revoke = p.revokeOf(QStringLiteral("a"));
             setFocusSuccessor(revoke, p.header);
             revoke->hide();
             return p.header;
         }},
        {"the focused button is disabled while it works, then enabled: back on it", true,
         [](HandOverPage& p) -> QWidget* {
             QPushButton* revoke = p.revokeOf(QStringLiteral("a"));
             revoke->setEnabled(false);
             KitFixture::settle();
             EXPECT_FALSE(p.revokeOf(QStringLiteral("b"))->hasFocus());
             revoke->setEnabled(true);
             return revoke;
         }},
        {"the focused button and the one Qt hands the focus to are disabled in one turn: back on the first", true,
         [](HandOverPage& p) -> QWidget* {
             QPushButton* revoke = p.revokeOf(QStringLiteral("a"));
             QPushButton* next = p.revokeOf(QStringLiteral("b"));
             revoke->setEnabled(false);
             next->setEnabled(false);
             KitFixture::settle();
             next->setEnabled(true);
             revoke->setEnabled(true);
             return revoke;
         }},
        {"the rows are made anew: the new button of the same row", true,
         [](HandOverPage& p) -> QWidget* {
             p.render({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")});
             return p.revokeOf(QStringLiteral("a"));
         }},
        {"the focused row is removed: not the row that takes its place", true,
         [](HandOverPage& p) -> QWidget* {
             p.render({QStringLiteral("b"), QStringLiteral("c")});
             return p.search;
         }},
        {"the focused row is deleted: the first field", true,
         [](HandOverPage& p) -> QWidget* {
             delete p.revokeOf(QStringLiteral("a"))->parentWidget();
             return p.search;
         }},
        {"the rows are deleted and made anew: the new button of the same row", true,
         [](HandOverPage& p) -> QWidget* {
             delete p.revokeOf(QStringLiteral("a"))->parentWidget();
             p.render({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")});
             return p.revokeOf(QStringLiteral("a"));
         }},
        {"the rows are made anew a moment after the old ones went", true,
         [](HandOverPage& p) -> QWidget* {
             retireLayoutItems(p.list);
             KitFixture::settle();
             p.render({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
             return p.revokeOf(QStringLiteral("a"));
         }},
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            auto page = std::make_unique<HandOverPage>(window.get(), c.withField);
            page->render({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
            settle();
            QPushButton* revoke = page->revokeOf(QStringLiteral("a"));
            revoke->setFocus(Qt::TabFocusReason);
            QTest::keyClick(revoke, Qt::Key_Shift);  // the keyboard is the last input: rings would show
            ASSERT_TRUE(revoke->hasFocus());
            QWidget* expected = c.act(*page);
            settle();
            EXPECT_EQ(nameOf(QApplication::focusWidget()), nameOf(expected));
            EXPECT_EQ(QApplication::focusWidget(), expected);
            EXPECT_TRUE(!focusRingTarget() || focusRingTarget() == expected);
            page.reset();
            settle();
        }
    }
}

TEST_F(FocusHandOverTest, AfterADialogClosesTheFocusGoesToTheOpenerOrItsStandInElseTheFirstField)
{
    struct Case {
        const char* name;
        std::function<QWidget*(HandOverPage&)> whileOpen;  // answers the control expected after Escape
    };
    const Case cases[] = {
        {"the opener stays", [](HandOverPage& p) -> QWidget* { return p.revokeOf(QStringLiteral("b")); }},
        {"the opener's row is made anew",
         [](HandOverPage& p) -> QWidget* {
             p.render({QStringLiteral("a"), QStringLiteral("b")});
             return p.revokeOf(QStringLiteral("b"));
         }},
        {"the opener's row went: the first field, not the row in its place",
         [](HandOverPage& p) -> QWidget* {
             p.render({QStringLiteral("a"), QStringLiteral("c")});
             return p.search;
         }},
        {"the opener gave way to the control shown in its place: that control, not the first field",
         [](HandOverPage& p) -> QWidget* {
             QPushButton* opener = p.revokeOf(QStringLiteral("b"));
             setFocusSuccessor(opener, p.save);
             opener->hide();
             return p.save;
         }},
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            auto page = std::make_unique<HandOverPage>(window.get(), true);
            page->render({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
            QPointer<Route> route;
            QObject::connect(page->revokeOf(QStringLiteral("b")), &QPushButton::clicked, window.get(), [&] {
                auto* content = new QWidget;
                auto* column = new QVBoxLayout(content);
                column->addWidget(new QPushButton(QStringLiteral("Revoke invite")));
                route = new DialogRoute({}, content);
                route->open(overlay());
            });
            settle();
            QPushButton* opener = page->revokeOf(QStringLiteral("b"));
            opener->setFocus(Qt::TabFocusReason);
            QTest::keyClick(opener, Qt::Key_Space);
            advance(200);
            ASSERT_TRUE(route);
            QWidget* expected = c.whileOpen(*page);
            settle();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            advance(400);
            EXPECT_FALSE(route);
            EXPECT_EQ(nameOf(QApplication::focusWidget()), nameOf(expected));
            EXPECT_EQ(QApplication::focusWidget(), expected);
            EXPECT_NE(focusRingTarget(), page->header);
            page.reset();
            settle();
        }
    }
}

// A screen without fields: a header button, a list of cards (each a Tab
// stop under its record's key, two to a row), an Add button after the list.
class CardListPage final {
public:
    CardListPage(QWidget* window, bool listTakesFocus)
    {
        page = new QWidget(window);
        page->setGeometry(0, 0, 600, 500);
        auto* column = new QVBoxLayout(page);
        header = new QPushButton(QStringLiteral("Header"), page);
        header->setObjectName(QStringLiteral("header"));
        column->addWidget(header);
        list = new QWidget(page);
        list->setObjectName(QStringLiteral("cardList"));
        if (listTakesFocus)
            list->setFocusPolicy(Qt::StrongFocus);
        grid = new QGridLayout(list);
        column->addWidget(list);
        add = new QPushButton(QStringLiteral("Add"), page);
        add->setObjectName(QStringLiteral("add"));
        column->addWidget(add);
        column->addStretch(1);
        page->show();
    }
    ~CardListPage() { delete page; }
    CardListPage(const CardListPage&) = delete;
    CardListPage& operator=(const CardListPage&) = delete;

    // Makes the cards anew, as a view renders its list, the old ones retired
    // or deleted at once; Qt shows the new ones a turn later.
    void render(const QStringList& keys, bool deleteOld = false)
    {
        if (deleteOld)
            qDeleteAll(list->findChildren<QPushButton*>(QStringLiteral("card")));
        retireLayoutItems(grid);
        for (int i = 0; i < keys.size(); ++i) {
            auto* card = new QPushButton(keys[i], list);
            card->setObjectName(QStringLiteral("card"));
            setFocusKey(card, keys[i]);
            grid->addWidget(card, i / 2, i % 2);
        }
    }

    [[nodiscard]] QPushButton* cardOf(const QString& key) const
    {
        for (auto* card : list->findChildren<QPushButton*>(QStringLiteral("card")))
            if (card->isVisible() && card->text() == key)
                return card;
        return nullptr;
    }

    QWidget* page = nullptr;
    QPushButton* header = nullptr;
    QWidget* list = nullptr;
    QGridLayout* grid = nullptr;
    QPushButton* add = nullptr;
};

// On a screen without fields, the card that had the focus going (removed by a
// rebuild, hidden, deleted) hands it to its neighbour in reading order: the
// next card, else the one before, else the list, never to nothing nor out of
// the list.
TEST_F(FocusHandOverTest, ACardGoneFromAScreenWithoutFieldsHandsTheFocusToItsNeighbour)
{
    using Page = CardListPage;
    struct Case {
        const char* name;
        const char* focused;  // the card the user is on, of a, b, c, d (two to a row)
        bool listTakesFocus;
        std::function<void(Page&)> act;
        std::function<QWidget*(Page&)> expected;  // looked up once the new cards show
    };
    const auto card = [](const char* key) { return [key](Page& p) -> QWidget* { return p.cardOf(QString::fromLatin1(key)); }; };
    const auto render = [](QStringList keys) { return [keys](Page& p) { p.render(keys); }; };
    const auto remake = [](QStringList keys) { return [keys](Page& p) { p.render(keys, true); }; };
    const Case cases[] = {
        {"a card removed: the card after it, now in its place", "b", false, render({"a", "c", "d"}), card("c")},
        {"the first of a row removed: the card beside it, now first", "c", false, render({"a", "b", "d"}), card("d")},
        {"the last card removed: the card before it, not Add", "d", false, render({"a", "b", "c"}), card("c")},
        {"the focused card hides: the next card", "a", false, [](Page& p) { p.cardOf(QStringLiteral("a"))->hide(); },
         card("b")},
        {"every card removed from a list taking the focus: the list", "b", true, render({}),
         [](Page& p) -> QWidget* { return p.list; }},
        {"every card removed from a list taking none: Add, after the list", "b", false, render({}),
         [](Page& p) -> QWidget* { return p.add; }},
        {"the cards made anew: the same card, not its neighbour", "b", true, render({"d", "c", "b", "a"}), card("b")},
        {"the cards deleted and made anew: the same card", "b", false, remake({"d", "c", "b", "a"}), card("b")},
        {"the cards deleted and made anew without it: the card after it", "b", false, remake({"a", "c", "d"}), card("c")},
        {"the end of a row removed under a card now spanning the row: that card, standing where it stood", "b", false,
         [](Page& p) {
             retireLayoutItems(p.grid);
             for (const auto& [key, row, column, span] : {std::tuple{"w", 0, 0, 2}, {"c", 1, 0, 1}, {"d", 1, 1, 1}}) {
                 auto* card = new QPushButton(QString::fromLatin1(key), p.list);
                 card->setObjectName(QStringLiteral("card"));
                 setFocusKey(card, QString::fromLatin1(key));
                 p.grid->addWidget(card, row, column, 1, span);
             }
         },
         card("w")},
    };
    const auto named = [](const QWidget* w) {
        const auto* button = qobject_cast<const QPushButton*>(w);
        return w ? w->objectName().toStdString() + (button ? " " + button->text().toStdString() : "") : "nothing";
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            auto page = std::make_unique<Page>(window.get(), c.listTakesFocus);
            page->render({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
            settle();
            QWidget* focused = page->cardOf(QString::fromLatin1(c.focused));
            ASSERT_NE(focused, nullptr);
            focused->setFocus(Qt::TabFocusReason);
            QTest::keyClick(focused, Qt::Key_Shift);
            c.act(*page);
            settle();
            QWidget* expected = c.expected(*page);
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(named(QApplication::focusWidget()), named(expected));
            EXPECT_EQ(QApplication::focusWidget(), expected);
            page.reset();
            settle();
        }
    }
}

// On a screen without fields, a dialog opened from a row's or a card's
// button removes that row (a confirmed delete) and closes: its opener is gone
// and nothing took the focus, so the next key went nowhere. It goes to the
// neighbour of where the opener stood: the next card, or past a row's button
// the control after the list, never a button of the row now in its place.
TEST_F(FocusHandOverTest, ARowDeletedFromItsDialogHandsTheFocusToItsNeighbour)
{
    struct Case {
        const char* name;
        bool cards;
        const char* expected;  // its name, and the card's key
    };
    const Case cases[] = {
        {"cards", true, "card c"},
        {"rows of a button", false, "save"},
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            std::unique_ptr<CardListPage> cards;
            std::unique_ptr<HandOverPage> rows;
            const QStringList keys = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
            const QStringList left = {QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")};
            if (c.cards) {
                cards = std::make_unique<CardListPage>(window.get(), false);
                cards->render(keys);
            } else {
                rows = std::make_unique<HandOverPage>(window.get(), false);
                rows->render(keys);
            }
            settle();
            QPushButton* opener = c.cards ? cards->cardOf(QStringLiteral("b")) : rows->revokeOf(QStringLiteral("b"));
            ASSERT_NE(opener, nullptr);
            QPointer<Route> route;
            QPointer<QPushButton> yes;
            QObject::connect(opener, &QPushButton::clicked, window.get(), [&] {
                auto* content = new QWidget;
                auto* column = new QVBoxLayout(content);
                yes = new QPushButton(QStringLiteral("Delete"));
                column->addWidget(yes);
                QObject::connect(yes, &QPushButton::clicked, content, [&] {
                    if (cards)
                        cards->render(left);
                    else
                        rows->render(left);
                    route->close(true);
                });
                route = new DialogRoute({}, content);
                route->open(overlay());
            });
            opener->setFocus(Qt::TabFocusReason);
            QTest::keyClick(opener, Qt::Key_Space);
            advance(200);
            ASSERT_TRUE(route && yes);
            yes->setFocus(Qt::TabFocusReason);
            QTest::keyClick(yes, Qt::Key_Space);
            advance(400);
            EXPECT_FALSE(route);
            const QWidget* focus = QApplication::focusWidget();
            const QString key = focus && focus->objectName() == QLatin1String("card")
                                    ? QStringLiteral(" ") + static_cast<const QPushButton*>(focus)->text()
                                    : QString();
            EXPECT_EQ((focus ? focus->objectName() + key : QStringLiteral("nothing")).toStdString(), c.expected)
                << (focus ? focus->metaObject()->className() : "");
            cards.reset();
            rows.reset();
            settle();
        }
    }
}

// A popup open over the page (a menu, a drop-down's list) holds the
// application's focus while the window's stays on its control: a rebuild
// retiring that control meanwhile hands it to the control's stand-in, which
// has the focus once the popup closes.
TEST_F(FocusHandOverTest, ARebuildUnderAnOpenPopupHandsTheFocusToTheStandIn)
{
    enum class Popup { menu, menuWithField, roleList };
    struct Case {
        const char* name;
        Popup popup;  // a menu over the focused button (with a field of its own), or the focused drop-down's list
    };
    const Case cases[] = {
        {"a menu open over the focused button", Popup::menu},
        {"a menu with a field of its own, which keeps the focus while open", Popup::menuWithField},
        {"the focused drop-down's list open", Popup::roleList},
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            auto page = std::make_unique<HandOverPage>(window.get(), true);
            page->withRoles = true;
            page->render({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
            settle();
            const bool roleList = c.popup == Popup::roleList;
            const auto control = [&] {
                return roleList ? static_cast<QWidget*>(page->roleOf(QStringLiteral("a"))) : page->revokeOf(QStringLiteral("a"));
            };
            QWidget* focused = control();
            focused->setFocus(Qt::TabFocusReason);
            QTest::keyClick(focused, Qt::Key_Shift);
            QMenu menu(window.get());
            menu.addAction(QStringLiteral("Copy"));
            QLineEdit* field = nullptr;
            if (c.popup == Popup::menuWithField) {
                field = new QLineEdit;
                auto* action = new QWidgetAction(&menu);
                action->setDefaultWidget(field);
                menu.addAction(action);
            }
            if (roleList)
                page->roleOf(QStringLiteral("a"))->showPopup();
            else
                menu.popup(window->mapToGlobal(QPoint(20, 20)));
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
            if (c.popup == Popup::menuWithField) {
                field->setFocus(Qt::TabFocusReason);
                ASSERT_EQ(QApplication::focusWidget(), field);
            }

            page->render({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")});
            QWidget* standIn = control();
            settle();
            if (c.popup == Popup::menuWithField) {
                EXPECT_EQ(QApplication::focusWidget(), field);  // typing in it goes on
            }
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
            settle();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            // The offscreen platform activates a popup it shows, and leaves no window
            // active when one goes while shown (the drop-down's list, with its row).
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            EXPECT_EQ(nameOf(QApplication::focusWidget()), nameOf(standIn));
            EXPECT_EQ(QApplication::focusWidget(), standIn);
            EXPECT_EQ(window->focusWidget(), standIn);
            page.reset();
            settle();
        }
    }
}

// A panel over the page: its close button first, a column of value cards
// that a rebuild makes anew (the old ones hidden at once, the new ones shown
// by the layout a turn later), Save at the end.
class RebuildingPanel final {
public:
    RebuildingPanel(OverlayHost* host, bool withName)
    {
        auto* content = new QWidget;
        content->setMinimumSize(360, 320);
        auto* column = new QVBoxLayout(content);
        close = new QToolButton(content);
        close->setObjectName(QStringLiteral("panelClose"));
        close->setFocusPolicy(Qt::StrongFocus);
        column->addWidget(close, 0, Qt::AlignTrailing);
        if (withName) {
            name = new QLineEdit(content);
            name->setObjectName(QStringLiteral("panelName"));
            column->addWidget(name);
        }
        cards = new QWidget(content);
        cardsColumn = new QVBoxLayout(cards);
        column->addWidget(cards);
        save = new QPushButton(QStringLiteral("Save"), content);
        save->setObjectName(QStringLiteral("panelSave"));
        column->addWidget(save);
        route = new DrawerRoute({}, content);
        route->open(host);
    }

    // Makes every card anew, one per value, as a view renders its list: the
    // old cards retired, or only hidden (Qt then hands their focus on itself).
    void rebuild(int count, bool retire)
    {
        if (retire) {
            retireLayoutItems(cardsColumn);
        } else {
            for (auto* old : cards->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                old->hide();
                old->deleteLater();
            }
            while (QLayoutItem* item = cardsColumn->takeAt(0))
                delete item;
        }
        for (int i = 0; i < count; ++i) {
            auto* card = new QWidget(cards);
            auto* line = new QHBoxLayout(card);
            auto* text = new QLineEdit(QStringLiteral("Item %1").arg(i + 1), card);
            text->setObjectName(QStringLiteral("valueText"));
            line->addWidget(text, 1);
            auto* remove = new QToolButton(card);
            remove->setObjectName(QStringLiteral("valueDelete"));
            remove->setFocusPolicy(Qt::StrongFocus);
            line->addWidget(remove);
            cardsColumn->addWidget(card);
        }
    }

    [[nodiscard]] QList<QLineEdit*> values() const
    {
        QList<QLineEdit*> shown;
        for (auto* text : cards->findChildren<QLineEdit*>(QStringLiteral("valueText")))
            if (!text->objectName().isEmpty())
                shown << text;
        return shown;
    }

    QPointer<Route> route;
    QToolButton* close = nullptr;
    QLineEdit* name = nullptr;
    QWidget* cards = nullptr;
    QVBoxLayout* cardsColumn = nullptr;
    QPushButton* save = nullptr;
};

// A control the code focuses while it is not shown yet (a new value's field,
// made by a rebuild and focused before its card shows) keeps that claim: it
// has the focus once it shows, whatever the rebuild handed on meanwhile.
TEST_F(FocusHandOverTest, AControlFocusedWhileHiddenByARebuildHasTheFocusOnceShown)
{
    struct Case {
        const char* name;
        const char* focusedBefore;  // valueText (the first value), panelName, panelSave
        bool withName;              // a field before the cards
        bool retire;                // the old cards retired, else only hidden
    };
    const Case cases[] = {
        {"from the value the user was in (Enter adds the next)", "valueText", true, true},
        {"from the value the user was in, the cards the only fields", "valueText", false, true},
        {"from the value the user was in, its card only hidden", "valueText", true, false},
        {"from the value the user was in, its card only hidden, the cards the only fields", "valueText", false, false},
        {"from a field outside the cards", "panelName", true, true},
        {"from the panel's Save", "panelSave", false, false},
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            RebuildingPanel panel(overlay(), c.withName);
            panel.rebuild(1, true);
            advance(400);
            QWidget* before = c.focusedBefore == std::string("valueText") ? panel.values().first()
                                                                          : panel.route->findChild<QWidget*>(c.focusedBefore);
            ASSERT_NE(before, nullptr);
            before->setFocus(Qt::TabFocusReason);
            QTest::keyClick(before, Qt::Key_Shift);  // the keyboard is the last input: rings would show
            panel.rebuild(2, c.retire);
            QLineEdit* added = panel.values().last();
            ASSERT_FALSE(added->isVisible());
            added->setFocus(Qt::OtherFocusReason);
            added->selectAll();  // its default text, to type over
            settle();
            ASSERT_TRUE(added->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), added)
                << "has " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
            EXPECT_NE(focusRingTarget(), panel.close);
            // Typing replaces its default text, and the focus stays there.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Blue"));
            settle();
            EXPECT_EQ(QApplication::focusWidget(), added);
            EXPECT_EQ(added->text(), QStringLiteral("Blue"));
            panel.route->dismiss();
            advance(400);
        }
    }
}

// A point of sale's page: its entry field, focused by the page once shown, and
// its Checkout.
class CounterPage final {
public:
    explicit CounterPage(QWidget* content)
    {
        page = new QWidget(content);
        page->setObjectName(QStringLiteral("counterPage"));
        page->setGeometry(content->rect());
        auto* column = new QVBoxLayout(page);
        entry = new QLineEdit(page);
        entry->setObjectName(QStringLiteral("entry"));
        column->addWidget(entry);
        checkout = new QPushButton(QStringLiteral("Checkout"), page);
        checkout->setObjectName(QStringLiteral("checkout"));
        column->addWidget(checkout);
        column->addStretch(1);
    }
    QWidget* page = nullptr;
    QLineEdit* entry = nullptr;
    QPushButton* checkout = nullptr;
};

// The focus given back to a page's control (a dialog closed over the point of
// sale's Checkout) is followed until the merchant's next key or click, which
// a pick in a menu is not. The merchant moved to another screen so: the focus
// went to the control of that screen nearest to where Checkout stood, which
// they never reached; and back on a new page of the point of sale, its
// Checkout took the focus from the entry the page had focused. A claim made
// for a page lapses with it, and the screen shown takes the focus its own way.
TEST_F(FocusHandOverTest, TheFocusGivenBackOnAPageIsNotClaimedOnceThePageWent)
{
    auto* navigation = new RecordingNavigation;
    scope->addHolder<Navigation>(navigation);
    auto* content = new QWidget(window.get());
    content->setObjectName(QStringLiteral("content"));
    content->setGeometry(0, 0, 800, 600);
    content->show();
    const auto showPage = [&](QWidget* page) {
        if (navigation->page)
            retireWidget(navigation->page);
        navigation->page = page;
        page->show();
        settle();
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const bool otherHasControls : {false, true}) {
            SCOPED_TRACE(std::string(otherHasControls ? "another screen with a button" : "a report without controls") +
                         (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            CounterPage first(content);
            showPage(first.page);
            QPointer<Route> route;
            QObject::connect(first.checkout, &QPushButton::clicked, window.get(), [&] {
                auto* question = new QWidget;
                auto* column = new QVBoxLayout(question);
                column->addWidget(new QPushButton(QStringLiteral("Clear")));
                route = new DialogRoute({}, question);
                route->open(overlay());
            });
            first.checkout->setFocus(Qt::TabFocusReason);
            QTest::keyClick(first.checkout, Qt::Key_Space);
            advance(200);
            ASSERT_TRUE(route);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            advance(400);
            ASSERT_EQ(QApplication::focusWidget(), first.checkout);

            // Another screen, then the point of sale again, from a menu's rows.
            auto* other = new QWidget(content);
            other->setGeometry(content->rect());
            auto* otherColumn = new QVBoxLayout(other);
            otherColumn->addWidget(new QLabel(QStringLiteral("No sales today"), other));
            if (otherHasControls) {
                auto* refresh = new QPushButton(QStringLiteral("Refresh"), other);
                refresh->setObjectName(QStringLiteral("refresh"));
                otherColumn->addWidget(refresh);
            }
            otherColumn->addStretch(1);
            showPage(other);
            EXPECT_EQ(QApplication::focusWidget(), nullptr) << "has " << QApplication::focusWidget()->objectName().toStdString();
            CounterPage again(content);
            again.checkout->setEnabled(false);  // an empty cart
            showPage(again.page);
            again.entry->setFocus(Qt::OtherFocusReason);
            settle();
            ASSERT_EQ(QApplication::focusWidget(), again.entry);
            again.checkout->setEnabled(true);  // a line scanned in
            settle();
            EXPECT_EQ(QApplication::focusWidget(), again.entry)
                << "has " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
            retireWidget(navigation->page);
            navigation->page = nullptr;
            settle();
        }
    }
    delete content;
    settle();
}

// A page's button disabled while its work runs keeps its place: the focus
// waits for it. The merchant went to another screen meanwhile, and the page
// left stays shown under the new one while it fades in; the answer enabled the
// button then, and the focus went back to it, off the screen shown, where the
// next key acted. The page shown keeps the focus it took (or none).
TEST_F(FocusHandOverTest, AControlEnabledOnAPageLeftTakesTheFocusFromNoOne)
{
    RecordingNavigation* navigation = nullptr;
    QWidget* content = pagesUnder(navigation);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const bool nextHasField : {true, false}) {
            SCOPED_TRACE(std::string(nextHasField ? "the next screen focuses its field" : "a next screen without fields") +
                         (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            CounterPage left(content);
            navigation->page = left.page;
            left.page->show();
            settle();
            QTest::mouseClick(left.checkout, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), left.checkout);
            left.checkout->setEnabled(false);  // its work runs
            settle();

            // The next screen over it, the page left still shown under it.
            auto* next = new QWidget(content);
            next->setGeometry(content->rect());
            auto* column = new QVBoxLayout(next);
            QLineEdit* field = nextHasField ? new QLineEdit(next) : nullptr;
            if (field)
                column->addWidget(field);
            column->addWidget(new QLabel(QStringLiteral("Stores"), next));
            column->addStretch(1);
            navigation->page = next;
            if (QWidget* focus = QApplication::focusWidget(); focus && left.page->isAncestorOf(focus))
                focus->clearFocus();
            next->show();
            next->raise();
            if (field)
                field->setFocus(Qt::OtherFocusReason);
            settle();
            ASSERT_TRUE(left.page->isVisible());

            left.checkout->setEnabled(true);  // the answer came
            settle();
            EXPECT_EQ(QApplication::focusWidget(), field) << "has " << nameOf(QApplication::focusWidget());
            delete left.page;
            settle();
            EXPECT_EQ(QApplication::focusWidget(), field) << "has " << nameOf(QApplication::focusWidget());
            navigation->page = nullptr;
            delete next;
            settle();
        }
    }
    delete content;
    settle();
}

// A page kept under the one shown (a push over it) rebuilt while hidden, a
// realtime change, and focusing its new entry as its render does: the kit
// took that for a field about to show, so the field the merchant was typing
// in on the page shown lost the focus and the next key went nowhere. The page
// shown keeps it.
TEST_F(FocusHandOverTest, APageKeptUnderAnotherTakesTheFocusFromNoOne)
{
    RecordingNavigation* navigation = nullptr;
    QWidget* content = pagesUnder(navigation);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        window->setLayoutDirection(direction);
        CounterPage under(content);
        under.page->show();
        settle();
        under.page->hide();
        CounterPage over(content);
        navigation->page = over.page;
        over.page->show();
        settle();
        over.entry->setFocus(Qt::TabFocusReason);
        QTest::keyClick(over.entry, Qt::Key_A);
        ASSERT_EQ(QApplication::focusWidget(), over.entry);
        under.entry->setFocus(Qt::OtherFocusReason);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), over.entry)
            << "has " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_B);
        EXPECT_EQ(over.entry->text(), QStringLiteral("ab"));
        navigation->page = nullptr;
        delete over.page;
        delete under.page;
        settle();
    }
    delete content;
    settle();
}

// Two cards remade in one turn (a language switch): the first hides its old
// content, so Qt hands the focus to the next card's button, and that card
// then deletes its own old content. The focus goes to the new button the user
// was on, not to the next card's.
TEST_F(FocusHandOverTest, TwoCardsRemadeInOneTurnGiveTheFocusBackToTheButtonTheUserWasOn)
{
    // A card holds its content in a box it swaps whole: the old one hidden
    // (`hide`) or left as it is, and deleted later.
    struct Card {
        QWidget* card = nullptr;
        QWidget* content = nullptr;
        QString name;
        void remake(bool hide)
        {
            if (content) {
                card->layout()->removeWidget(content);
                if (hide)
                    content->hide();
                content->deleteLater();
            }
            content = new QWidget(card);
            auto* row = new QHBoxLayout(content);
            for (const char* part : {"Open", "Settings"}) {
                auto* button = new QPushButton(QString::fromLatin1(part), content);
                button->setObjectName(name + QString::fromLatin1(part));
                row->addWidget(button);
            }
            card->layout()->addWidget(content);
        }
        [[nodiscard]] QPushButton* button(const char* part) const
        {
            return content->findChild<QPushButton*>(name + QString::fromLatin1(part));
        }
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const char* part : {"Open", "Settings"}) {
            SCOPED_TRACE(std::string(part) + (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            auto* page = new QWidget(window.get());
            page->setGeometry(0, 0, 600, 400);
            auto* column = new QVBoxLayout(page);
            Card first{.card = new QWidget(page), .name = QStringLiteral("summary")};
            Card second{.card = new QWidget(page), .name = QStringLiteral("pixel")};
            for (Card* card : {&first, &second}) {
                new QVBoxLayout(card->card);
                card->remake(false);
                column->addWidget(card->card);
            }
            page->show();
            settle();
            QPushButton* on = first.button(part);
            on->setFocus(Qt::TabFocusReason);
            QTest::keyClick(on, Qt::Key_Shift);
            first.remake(true);
            ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("pixelOpen"));  // Qt's hand-over
            second.remake(false);
            settle();
            EXPECT_EQ(nameOf(QApplication::focusWidget()), nameOf(first.button(part)));
            EXPECT_EQ(QApplication::focusWidget(), first.button(part));
            delete page;
            settle();
        }
    }
}

// A row's button pressed from the keys starts work that remakes the rows with
// it disabled (a Select drawn busy), then enabled once the work ends: the focus
// waits for it, never on another row's control nor on one beside it meanwhile
// (the next key would act there), and is back on it once it is enabled.
TEST_F(FocusHandOverTest, AButtonRemadeBusyHasTheFocusBackOnceEnabledAndNoNeighbourMeanwhile)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        window->setLayoutDirection(direction);
        HandOverPage screen(window.get(), false);
        screen.withRoles = true;
        const QStringList keys = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        screen.render(keys);
        settle();
        screen.revokeOf(QStringLiteral("b"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift);
        screen.busy = {QStringLiteral("b")};
        screen.render(keys);
        settle();
        for (int remade = 0; remade < 2; ++remade) {  // the holder's states while the work runs
            EXPECT_EQ(nameOf(QApplication::focusWidget()), "nothing");
            screen.render(keys);
            settle();
        }
        screen.busy.clear();
        screen.render(keys);
        settle();
        EXPECT_EQ(nameOf(QApplication::focusWidget()), "revoke of b");
    }
}

// A field's own button standing above it, in its label's row (a clear ×):
// Tab reaches it right after the field, Shift+Tab right before it.
TEST_F(FocusHandOverTest, AFieldsOwnButtonsComeRightAfterIt)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        window->setLayoutDirection(direction);
        auto* form = new QWidget(window.get());
        form->setGeometry(0, 0, 400, 300);
        auto* column = new QVBoxLayout(form);
        auto* title = new QLineEdit(form);
        title->setObjectName(QStringLiteral("title"));
        column->addWidget(title);
        auto* labelRow = new QHBoxLayout;
        labelRow->addWidget(new QLabel(QStringLiteral("Subtitle"), form), 1);
        auto* clear = new QToolButton(form);
        clear->setObjectName(QStringLiteral("subtitleClear"));
        clear->setFocusPolicy(Qt::StrongFocus);
        labelRow->addWidget(clear);
        column->addLayout(labelRow);
        auto* subtitle = new QLineEdit(form);
        subtitle->setObjectName(QStringLiteral("subtitle"));
        column->addWidget(subtitle);
        auto* done = new QPushButton(QStringLiteral("Done"), form);
        done->setObjectName(QStringLiteral("done"));
        column->addWidget(done);
        tabAfterField(clear, subtitle);
        setReadingTabOrder(form, {{form}});
        form->show();
        settle();
        QStringList forward;
        title->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(forward, (QStringList{QStringLiteral("subtitle"), QStringLiteral("subtitleClear"), QStringLiteral("done")}));
        QStringList backward;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(backward, (QStringList{QStringLiteral("subtitleClear"), QStringLiteral("subtitle"), QStringLiteral("title")}));
        delete form;
        settle();
    }
}

}  // namespace
}  // namespace selvo::ui::testing
