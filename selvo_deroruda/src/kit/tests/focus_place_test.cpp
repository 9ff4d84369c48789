// Where the focus stands once the part that had it went where Qt finds no
// stop to pass it to: never on the hidden control, nor inside a closed
// dialog, so the next key acts on what the merchant sees. Each case runs left
// to right and right to left.
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::testing {
namespace {

std::string placeName(const QWidget* w)
{
    if (!w)
        return "nothing";
    return w->objectName().toStdString() + (w->isVisible() ? "" : " (hidden)");
}

// A page that shows an error (with its Retry) in place of its content, the
// content hidden meanwhile, as a view rendering a failed load does.
class ErrorPage final {
public:
    ErrorPage(QWidget* window, bool withField)
    {
        page = new QWidget(window);
        page->setGeometry(0, 0, 600, 500);
        auto* column = new QVBoxLayout(page);
        error = new QWidget(page);
        error->setObjectName(QStringLiteral("errorPart"));
        auto* errorColumn = new QVBoxLayout(error);
        retry = new QPushButton(QStringLiteral("Retry"), error);
        retry->setObjectName(QStringLiteral("retry"));
        errorColumn->addWidget(retry);
        column->addWidget(error);
        content = new QWidget(page);
        content->setObjectName(QStringLiteral("content"));
        auto* contentColumn = new QVBoxLayout(content);
        if (withField) {
            auto* search = new QLineEdit(content);
            search->setObjectName(QStringLiteral("search"));
            contentColumn->addWidget(search);
        }
        auto* first = new QPushButton(QStringLiteral("First row"), content);
        first->setObjectName(QStringLiteral("firstRow"));
        contentColumn->addWidget(first);
        column->addWidget(content);
        content->hide();
        page->show();
        // Retry: the error goes before the content shows (loading, then loaded).
        QObject::connect(retry, &QPushButton::clicked, page, [this] {
            error->hide();
            content->show();
        });
    }
    ~ErrorPage() { delete page; }
    ErrorPage(const ErrorPage&) = delete;
    ErrorPage& operator=(const ErrorPage&) = delete;

    QWidget* page = nullptr;
    QWidget* error = nullptr;
    QPushButton* retry = nullptr;
    QWidget* content = nullptr;
};

class FocusPlaceTest : public KitFixture {};

// The error's Retry pressed from the keys: the error hides with the focus on
// Retry while the content is still hidden, so Qt has nowhere to pass it and
// it stayed on the hidden Retry (a second Space retried again, unseen). It
// goes to the content's first field, else its first control. A window not
// active then (a load ending while the merchant is in another program), where
// Qt moves nothing, keeps it on no hidden control either.
TEST_F(FocusPlaceTest, AnErrorGoneWithTheFocusOnItsRetryHandsItToTheContent)
{
    struct Case {
        const char* name;
        bool withField;
        bool windowInactive;
        const char* expected;
    };
    const Case cases[] = {
        {"content with a field", true, false, "search"},
        {"content without fields", false, false, "firstRow"},
        {"window not active, content with a field", true, true, "search"},
        {"window not active, content without fields", false, true, "firstRow"},
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            window->activateWindow();
            ASSERT_TRUE(selvo::testing::waitUntil([&] { return QApplication::activeWindow() == window.get(); }));
            auto page = std::make_unique<ErrorPage>(window.get(), c.withField);
            settle();
            page->retry->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(page->retry->hasFocus());
            std::unique_ptr<QWidget> other;
            if (c.windowInactive) {
                other = std::make_unique<QWidget>();
                other->show();
                other->activateWindow();
                ASSERT_TRUE(selvo::testing::waitUntil([&] { return QApplication::activeWindow() == other.get(); }));
                emit page->retry->clicked();
            } else {
                QTest::keyClick(page->retry, Qt::Key_Space);
            }
            settle();
            EXPECT_EQ(placeName(window->focusWidget()), c.expected);
            if (other) {
                other.reset();
                window->activateWindow();
                ASSERT_TRUE(selvo::testing::waitUntil([&] { return QApplication::activeWindow() == window.get(); }));
                settle();
            }
            EXPECT_EQ(placeName(QApplication::focusWidget()), c.expected);
            page.reset();
            settle();
        }
    }
}

// A dialog opened with nothing focused under it (from the code, over a page
// without fields) closes: nothing takes the focus back. It stayed on the
// closed dialog's control until its exit ended, or went to the dialog's own
// field as if it were the screen's first, so a key meanwhile acted in a
// dialog already gone. It goes to no control of it.
TEST_F(FocusPlaceTest, ADialogClosedWithNothingToGiveTheFocusBackToKeepsNoneOfIt)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const bool withField : {false, true}) {
            SCOPED_TRACE(std::string(withField ? "a field and a button" : "a button") +
                         (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            auto* page = new QWidget(window.get());
            page->setGeometry(0, 0, 600, 500);
            page->show();
            if (QWidget* focus = window->focusWidget())
                focus->clearFocus();
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            if (withField)
                column->addWidget(new QLineEdit);
            auto* create = new QPushButton(QStringLiteral("Create"));
            create->setObjectName(QStringLiteral("create"));
            column->addWidget(create);
            QPointer<Route> route = new DialogRoute({}, content);
            route->open(overlay());
            advance(300);
            if (!withField)
                create->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(route->isAncestorOf(QApplication::focusWidget()));
            route->close(true);
            settle();  // its exit still runs on the clock
            ASSERT_TRUE(route);
            const QWidget* focus = QApplication::focusWidget();
            EXPECT_FALSE(focus && (focus == route || route->isAncestorOf(focus))) << placeName(focus);
            advance(400);
            EXPECT_FALSE(route);
            delete page;
            settle();
        }
    }
}

// A view deleted while it held the focus, a snack bar showing (the view's own
// "Deleted"): the focus went to the bar's close button, the control nearest
// to where the view's stood, and the next Space closed a bar the merchant
// never reached. A bar passing over the window is no place of the screen:
// the focus goes to a control of the screen left (the header), else none.
TEST_F(FocusPlaceTest, AViewGoneWithTheFocusHandsItToNoSnackBar)
{
    struct Case {
        const char* name;
        bool withHeader;
        const char* expected;
    };
    const Case cases[] = {
        {"a header left beside the view", true, "header"},
        {"nothing left", false, "nothing"},
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            window->activateWindow();
            ASSERT_TRUE(selvo::testing::waitUntil([&] { return QApplication::activeWindow() == window.get(); }));
            std::unique_ptr<QPushButton> header;
            if (c.withHeader) {
                header = std::make_unique<QPushButton>(QStringLiteral("Header"), window.get());
                header->setObjectName(QStringLiteral("header"));
                header->setGeometry(0, 0, 200, 30);
                header->show();
            }
            auto* view = new QWidget(window.get());
            view->setGeometry(0, 40, 600, 400);
            auto* column = new QVBoxLayout(view);
            auto* remove = new QPushButton(QStringLiteral("Delete"), view);
            remove->setObjectName(QStringLiteral("remove"));
            column->addWidget(remove);
            column->addStretch(1);
            view->show();
            settle();
            showSnackBar(window.get(), QStringLiteral("Deleted"), SnackBarOptions{.tag = QStringLiteral("deleted")});
            advance(400);
            QToolButton* close = window->findChild<QToolButton*>(QStringLiteral("snackBarClose"));
            ASSERT_TRUE(close && close->isVisible());
            remove->setFocus(Qt::TabFocusReason);
            QTest::keyClick(remove, Qt::Key_Shift);
            ASSERT_TRUE(remove->hasFocus());
            delete view;
            settle();
            EXPECT_EQ(placeName(QApplication::focusWidget()), c.expected);
            scope->snackBars()->withdraw(QStringLiteral("deleted"));
            advance(400);
        }
    }
}

// A window without pages, a menu panel with its own field open over it (a
// filter's search), the focus still on the window's control: that control
// going handed the focus to the panel's field as the screen's first field, and
// the next key typed into a menu the merchant never entered. A panel passing
// over the window is no place of the screen: the window's own field, else the
// control nearest to where the gone one stood (the menu's own button).
TEST_F(FocusPlaceTest, AViewGoneWithTheFocusHandsItToNoFieldOfAMenuPanel)
{
    struct Case {
        const char* name;
        bool withField;
        const char* expected;
    };
    const Case cases[] = {
        {"a field of the window left", true, "windowField"},
        {"no field of the window left", false, "anchor"},
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            window->activateWindow();
            ASSERT_TRUE(selvo::testing::waitUntil([&] { return QApplication::activeWindow() == window.get(); }));
            std::unique_ptr<QLineEdit> field;
            if (c.withField) {
                field = std::make_unique<QLineEdit>(window.get());
                field->setObjectName(QStringLiteral("windowField"));
                field->setGeometry(0, 450, 200, 30);
                field->show();
            }
            auto* content = new QWidget;
            auto* contentColumn = new QVBoxLayout(content);
            auto* search = new QLineEdit(content);
            search->setObjectName(QStringLiteral("menuSearch"));
            contentColumn->addWidget(search);
            MenuController controller;
            auto* anchor = new QPushButton(QStringLiteral("Filter"));
            anchor->setObjectName(QStringLiteral("anchor"));
            auto menu = std::make_unique<Menu>(anchor, content, &controller, window.get());
            menu->setGeometry(300, 0, 120, 30);
            menu->show();
            auto* view = new QWidget(window.get());
            view->setGeometry(0, 40, 600, 400);
            auto* column = new QVBoxLayout(view);
            auto* remove = new QPushButton(QStringLiteral("Delete"), view);
            remove->setObjectName(QStringLiteral("remove"));
            column->addWidget(remove);
            column->addStretch(1);
            view->show();
            settle();
            remove->setFocus(Qt::TabFocusReason);
            QTest::keyClick(remove, Qt::Key_Shift);
            controller.open();
            advance(400);
            ASSERT_TRUE(search->isVisible());
            ASSERT_TRUE(remove->hasFocus());
            delete view;
            settle();
            EXPECT_EQ(placeName(QApplication::focusWidget()), c.expected);
            controller.close();
            advance(400);
            menu.reset();
            settle();
        }
    }
}

}  // namespace
}  // namespace selvo::ui::testing
