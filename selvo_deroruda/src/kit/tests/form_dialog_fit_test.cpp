// A form dialog keeps its content whole when the content grows after it has
// opened: rows a change shows on a later turn, a status card, loaded lists.

#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace selvo::ui::testing {
namespace {

class FormDialogFit : public KitFixture {};

TEST_F(FormDialogFit, theDialogGrowsWithRowsAddedAfterItOpenedWhileTheWindowHoldsIt)
{
    open(1280, 720);
    auto* fields = new QWidget;
    auto* rows = new QVBoxLayout(fields);
    rows->addWidget(new QLabel(QStringLiteral("First row")));
    auto* dialog = new FormDialog({.title = QStringLiteral("Create Advanced Filter"), .fields = fields});
    openFormDialog(window.get(), dialog);
    advance(400);  // opened: its entrance no longer lays it out at every step
    const int before = dialog->height();
    auto* body = dialog->findChild<QScrollArea*>(QStringLiteral("formBody"));
    ASSERT_NE(body, nullptr);

    // Made now, shown by their layout on a later turn, as a rebuilt builder's rows are.
    for (int i = 0; i < 6; ++i) {
        auto* row = new QLabel(QStringLiteral("Condition %1").arg(i), fields);
        row->setMinimumHeight(40);
        rows->addWidget(row);
    }
    settle();
    settle();
    EXPECT_GT(dialog->height(), before + 6 * 40);
    EXPECT_EQ(body->verticalScrollBar()->maximum(), 0) << "the body scrolls in a dialog that could be taller";

    // A window too low for it: the dialog stops at the window and its body scrolls.
    for (int i = 0; i < 12; ++i) {
        auto* row = new QLabel(QStringLiteral("More %1").arg(i), fields);
        row->setMinimumHeight(40);
        rows->addWidget(row);
    }
    settle();
    settle();
    EXPECT_LE(dialog->height(), window->height());
    EXPECT_GT(body->verticalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace selvo::ui::testing
