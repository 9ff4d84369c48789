// A part hidden while it holds the focus (a page swapped for its loading
// state) gets the focus back when shown again, unless it moved on meanwhile;
// a stack's page shown again gives it to the control the user was on, or to
// its like made meanwhile, not to the page's first control.
#include "selvo_deroruda/src/kit/core/focus_keeper.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace selvo::ui::testing {
namespace {

class FocusKeeperTest : public KitFixture {
public:
    void SetUp() override
    {
        KitFixture::SetUp();
        auto* column = new QVBoxLayout(window.get());
        other = new QLineEdit(window.get());  // before the part: where Qt moves the focus
        part = new QWidget(window.get());
        field = new QLineEdit(part);
        (new QVBoxLayout(part))->addWidget(field);
        column->addWidget(other);
        column->addWidget(part);
        settle();
    }
    QLineEdit* other = nullptr;
    QWidget* part = nullptr;
    QLineEdit* field = nullptr;
    FocusKeeper keeper;
};

// A stack under the window, as a QStackedWidget or a plain QStackedLayout;
// deleting `host` deletes it.
struct TestStack {
    TestStack(QWidget* window, bool asWidget) : asWidget(asWidget)
    {
        host = new QWidget(window);
        window->layout()->addWidget(host);
        auto* column = new QVBoxLayout(host);
        widget = asWidget ? new QStackedWidget(host) : nullptr;
        pagesHost = asWidget ? static_cast<QWidget*>(widget) : new QWidget(host);
        layout = asWidget ? nullptr : new QStackedLayout(pagesHost);
        column->addWidget(pagesHost);
    }
    QWidget* addPage()
    {
        auto* page = new QWidget(pagesHost);
        if (asWidget)
            widget->addWidget(page);
        else
            layout->addWidget(page);
        return page;
    }
    // Through the kit, or as a view calling the stack itself.
    void show(QWidget* page, bool throughKit) const
    {
        if (throughKit && asWidget)
            showStackPage(widget, page);
        else if (throughKit)
            showStackPage(layout, page);
        else if (asWidget)
            widget->setCurrentWidget(page);
        else
            layout->setCurrentWidget(page);
    }

    bool asWidget;
    QWidget* host = nullptr;
    QWidget* pagesHost = nullptr;
    QStackedWidget* widget = nullptr;
    QStackedLayout* layout = nullptr;
};

TEST_F(FocusKeeperTest, GivesTheFocusBackUnlessItMovedOn)
{
    // The part's field has the focus; while hidden Qt moves it out.
    field->setFocus();
    settle();
    ASSERT_TRUE(field->hasFocus());
    keeper.setVisible(part, false);
    settle();
    EXPECT_FALSE(field->hasFocus());
    keeper.setVisible(part, true);
    settle();
    EXPECT_TRUE(field->hasFocus());

    // The user chose another field meanwhile: it keeps the focus.
    keeper.setVisible(part, false);
    other->setFocus();
    settle();
    QLineEdit third(window.get());
    third.show();
    third.setFocus();
    settle();
    keeper.setVisible(part, true);
    settle();
    EXPECT_TRUE(third.hasFocus());

    // A part hidden without the focus takes none when shown.
    other->setFocus();
    settle();
    keeper.setVisible(part, false);
    keeper.setVisible(part, true);
    settle();
    EXPECT_TRUE(other->hasFocus());

}

// A save shows a stack's loading page, the content is made anew meanwhile
// (or left as it was), and the page shows again: the focus is on the control
// the user was on, not on the page's first one as the stack would put it.
TEST_F(FocusKeeperTest, AStacksPageShownAgainGivesTheFocusToTheControlTheUserWasOn)
{
    for (const bool remade : {true, false}) {
        for (const bool widget : {false, true}) {
            SCOPED_TRACE(std::string(remade ? "made anew" : "kept") + (widget ? ", a stacked widget" : ", a stacked layout"));
            TestStack stack(window.get(), widget);
            auto* loading = stack.addPage();
            auto* page = stack.addPage();
            auto* pageColumn = new QVBoxLayout(page);
            const auto makeContent = [&] {
                auto* content = new QWidget(page);
                content->setObjectName(QStringLiteral("content"));
                auto* row = new QVBoxLayout(content);
                for (const char* name : {"first", "second"}) {
                    auto* button = new QPushButton(QString::fromLatin1(name), content);
                    button->setObjectName(QString::fromLatin1(name));
                    row->addWidget(button);
                }
                pageColumn->addWidget(content);
                return content;
            };
            QWidget* content = makeContent();
            const auto show = [&](QWidget* shown) { stack.show(shown, true); };
            show(page);
            settle();
            auto* second = content->findChild<QPushButton*>(QStringLiteral("second"));
            second->setFocus(Qt::TabFocusReason);
            QTest::keyClick(second, Qt::Key_Shift);
            show(loading);
            settle();
            if (remade) {
                retireWidget(content);
                content = makeContent();
            }
            show(page);
            settle();
            EXPECT_EQ(QApplication::focusWidget(), content->findChild<QPushButton*>(QStringLiteral("second")))
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
            delete stack.host;
            settle();
        }
    }
}

// A view switching its stack's pages itself (a list that empties, an error
// page's Retry that gives way to the content) with the focus in the page it
// hides: the focus goes as a rebuild hands it on, to the screen's first field,
// not to the first control of the page shown; shown again, the page gives it
// back to the control the user was on. A control the view focuses itself
// keeps it.
TEST_F(FocusKeeperTest, AStackSwitchedByTheViewHandsTheFocusOnAsARebuildDoes)
{
    enum class Then { nothing, viewFocusesItsOwn };
    for (const Then then : {Then::nothing, Then::viewFocusesItsOwn}) {
        for (const bool widget : {false, true}) {
            SCOPED_TRACE(std::string(widget ? "a stacked widget" : "a stacked layout") +
                         (then == Then::viewFocusesItsOwn ? ", the view focusing its own field" : ""));
            TestStack stack(window.get(), widget);
            const auto makePage = [&](std::initializer_list<const char*> names) {
                QWidget* page = stack.addPage();
                auto* column = new QVBoxLayout(page);
                for (const char* name : names) {
                    auto* button = new QPushButton(QString::fromLatin1(name), page);
                    button->setObjectName(QString::fromLatin1(name));
                    column->addWidget(button);
                }
                return page;
            };
            QWidget* list = makePage({"open", "delete"});
            QWidget* empty = makePage({"add"});
            auto* emptyField = new QLineEdit(empty);
            emptyField->setObjectName(QStringLiteral("emptyField"));
            empty->layout()->addWidget(emptyField);
            const auto show = [&](QWidget* page) { stack.show(page, false); };
            settle();
            auto* remove = list->findChild<QPushButton*>(QStringLiteral("delete"));
            remove->setFocus(Qt::TabFocusReason);
            QTest::keyClick(remove, Qt::Key_Shift);

            show(empty);
            if (then == Then::viewFocusesItsOwn)
                emptyField->setFocus(Qt::OtherFocusReason);
            settle();
            QWidget* expected = then == Then::viewFocusesItsOwn ? static_cast<QWidget*>(emptyField) : other;
            EXPECT_EQ(QApplication::focusWidget(), expected)
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");

            if (then == Then::nothing) {
                show(list);
                settle();
                EXPECT_EQ(QApplication::focusWidget(), remove)
                    << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
            }
            delete stack.host;
            settle();
        }
    }
}

}  // namespace
}  // namespace selvo::ui::testing
