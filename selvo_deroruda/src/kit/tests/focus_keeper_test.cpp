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
            auto* host = new QWidget(window.get());
            window->layout()->addWidget(host);
            auto* hostColumn = new QVBoxLayout(host);
            QStackedWidget* stackedWidget = widget ? new QStackedWidget(host) : nullptr;
            QWidget* stackHost = widget ? static_cast<QWidget*>(stackedWidget) : new QWidget(host);
            QStackedLayout* stackedLayout = widget ? nullptr : new QStackedLayout(stackHost);
            hostColumn->addWidget(stackHost);
            auto* loading = new QWidget(stackHost);
            auto* page = new QWidget(stackHost);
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
            const auto show = [&](QWidget* shown) {
                if (widget)
                    showStackPage(stackedWidget, shown);
                else
                    showStackPage(stackedLayout, shown);
            };
            if (widget) {
                stackedWidget->addWidget(loading);
                stackedWidget->addWidget(page);
            } else {
                stackedLayout->addWidget(loading);
                stackedLayout->addWidget(page);
            }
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
            delete host;
            settle();
        }
    }
}

}  // namespace
}  // namespace selvo::ui::testing
