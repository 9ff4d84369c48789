// A part hidden while it holds the focus (a page swapped for its loading
// state) gets the focus back when shown again, unless it moved on meanwhile.
#include "selvo_deroruda/src/kit/core/focus_keeper.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

#include <QLineEdit>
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

}  // namespace
}  // namespace selvo::ui::testing
