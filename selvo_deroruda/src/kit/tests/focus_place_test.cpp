// Where the focus stands once a part that had it went where Qt finds no stop
// to pass it to: never on the hidden control, nor inside a closed dialog, so
// the next key acts on what the merchant sees. Each case runs left to right
// and right to left.
#include "selvo_deroruda/src/kit/tests/focus_place_check.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/core/focus_keeper.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace selvo::ui::testing {
namespace {

std::string focusName(const QWidget* w)
{
    return w ? w->objectName().toStdString() : "nothing";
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
            search = new QLineEdit(content);
            search->setObjectName(QStringLiteral("search"));
            contentColumn->addWidget(search);
        }
        first = new QPushButton(QStringLiteral("First row"), content);
        first->setObjectName(QStringLiteral("firstRow"));
        contentColumn->addWidget(first);
        column->addWidget(content);
        content->hide();
        page->show();
        // Retry: the error goes, then the content shows (loading, then loaded).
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
    QLineEdit* search = nullptr;
    QPushButton* first = nullptr;
};

class FocusPlaceTest : public KitFixture {};

// The error's Retry pressed from the keys: the error hides with the focus on
// Retry while the content is still hidden, so Qt has nowhere to pass it and
// it stayed on the hidden Retry (a second Space retried again, unseen). It
// goes to the content's first field, else its first control. A window not
// active then (a load ending while the merchant is in another program) keeps
// it on no hidden control either.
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
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            window->activateWindow();
            FocusPlaceCheck check;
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
            EXPECT_EQ(focusName(window->focusWidget()), c.expected);
            if (other) {
                other.reset();
                window->activateWindow();
                ASSERT_TRUE(selvo::testing::waitUntil([&] { return QApplication::activeWindow() == window.get(); }));
            }
            EXPECT_EQ(check.settledFault(), "");
            EXPECT_EQ(focusName(QApplication::focusWidget()), c.expected);
            page.reset();
            settle();
        }
    }
}

// A dialog that opened with nothing focused under it (at start, over a page
// without fields) and closes: nothing takes the focus back. It stayed on the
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
            FocusPlaceCheck check;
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
            QWidget* focus = QApplication::focusWidget();
            EXPECT_FALSE(focus && (focus == route || route->isAncestorOf(focus))) << focusName(focus);
            EXPECT_EQ(check.settledFault(), "");
            advance(400);
            EXPECT_FALSE(route);
            delete page;
            settle();
        }
    }
}

// A row's Delete pressed from the keys: the view shows its loading page in
// the content's place while the delete runs, then the content made anew
// without the row. The focus went, while the content was hidden, to the only
// control left shown, the page's back arrow above it, whose Enter then left
// the page. It goes, once the content shows again, to the control after the
// row (never the next row's Delete).
TEST_F(FocusPlaceTest, ARowDeletedBehindALoadingPageHandsTheFocusToTheContentOnceShown)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const bool viaStackWidget : {true, false}) {
            SCOPED_TRACE(std::string(viaStackWidget ? "a stacked widget" : "a stacked layout") +
                         (direction == Qt::RightToLeft ? " (right to left)" : ""));
            window->setLayoutDirection(direction);
            FocusPlaceCheck check;
            auto* view = new QWidget(window.get());
            view->setGeometry(0, 0, 600, 500);
            auto* column = new QVBoxLayout(view);
            auto* back = new QPushButton(QStringLiteral("Back"), view);
            back->setObjectName(QStringLiteral("back"));
            column->addWidget(back);
            auto* pages = new QWidget(view);
            column->addWidget(pages, 1);
            QStackedWidget* stackWidget = viaStackWidget ? new QStackedWidget(pages) : nullptr;
            QStackedLayout* stackLayout = viaStackWidget ? nullptr : new QStackedLayout(pages);
            if (stackWidget)
                (new QVBoxLayout(pages))->addWidget(stackWidget);
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("content"));
            auto* contentColumn = new QVBoxLayout(content);
            auto* rows = new QVBoxLayout;
            contentColumn->addLayout(rows);
            auto* all = new QPushButton(QStringLiteral("Switch all"), content);
            all->setObjectName(QStringLiteral("switchAll"));
            contentColumn->addWidget(all);
            auto* loading = new QWidget;
            for (QWidget* page : {content, loading})
                if (stackWidget)
                    stackWidget->addWidget(page);
                else
                    stackLayout->addWidget(page);
            const auto render = [&](const QStringList& keys) {
                retireLayoutItems(rows);
                for (const QString& key : keys) {
                    auto* row = new QWidget(content);
                    setFocusKey(row, key);
                    auto* line = new QHBoxLayout(row);
                    auto* remove = new QPushButton(QStringLiteral("Delete ") + key, row);
                    remove->setObjectName(QStringLiteral("delete"));
                    line->addWidget(remove);
                    rows->addWidget(row);
                }
            };
            const auto show = [&](QWidget* page) {
                if (stackWidget)
                    showStackPage(stackWidget, page);
                else
                    showStackPage(stackLayout, page);
            };
            render({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
            view->show();
            settle();
            QPushButton* remove = nullptr;
            for (auto* b : content->findChildren<QPushButton*>(QStringLiteral("delete")))
                if (b->text().endsWith(QLatin1Char('b')))
                    remove = b;
            ASSERT_NE(remove, nullptr);
            remove->setFocus(Qt::TabFocusReason);
            QTest::keyClick(remove, Qt::Key_Shift);
            show(loading);  // the delete on its way
            settle();
            EXPECT_NE(focusName(window->focusWidget()), "back");
            render({QStringLiteral("a"), QStringLiteral("c")});
            show(content);
            settle();
            EXPECT_EQ(focusName(window->focusWidget()), "switchAll");
            EXPECT_EQ(check.settledFault(), "");
            delete view;
            settle();
        }
    }
}

}  // namespace
}  // namespace selvo::ui::testing
