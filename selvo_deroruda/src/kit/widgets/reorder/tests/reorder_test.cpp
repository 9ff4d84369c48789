// The drag handle's start rule by window width, the column's drop positions,
// the colour picker's answer, buttons and swatch grids, and the integration header's badge.
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_header.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>

namespace selvo::ui {
namespace {

using testing::KitFixture;
using ReorderTest = KitFixture;

struct Column {
    ReorderableColumn* column = nullptr;
    std::vector<std::pair<int, int>> moves;
};

void buildColumn(QWidget* window, Column& c, int count)
{
    c.column = new ReorderableColumn(window);
    c.column->setGeometry(0, 0, 300, count * 44);
    c.column->onReorder = [&c](int from, int to) { c.moves.emplace_back(from, to); };
    QList<QWidget*> items;
    for (int i = 0; i < count; ++i) {
        auto* item = new QLabel(QStringLiteral("row %1").arg(i));
        item->setFixedHeight(40);
        items.append(reorderableDragHandle(item, i));
    }
    c.column->setItems(items);
    c.column->show();
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST_F(ReorderTest, DragStartsAtOnceFrom500AndAfterALongPressBelow)
{
    const struct {
        int width;
        bool atOnce;
    } cases[] = {{500, true}, {499, false}, {1200, true}, {320, false}};
    for (const auto& c : cases) {
        open(c.width, 600);
        Column col;
        buildColumn(window.get(), col, 4);
        settle();
        EXPECT_EQ(isDesktopForReorder(col.column), c.atOnce) << c.width;
        QWidget* first = col.column->items()[0];
        sendMouse(first, QEvent::MouseButtonPress, {10, 10});
        if (c.atOnce) {
            sendMouse(first, QEvent::MouseMove, {10, 30});
            EXPECT_TRUE(col.column->isDragging()) << c.width;
        } else {
            sendMouse(first, QEvent::MouseMove, {11, 11});  // a tremble is not a drag
            EXPECT_FALSE(col.column->isDragging()) << c.width;
            advance(kLongPressMs - 1);
            EXPECT_FALSE(col.column->isDragging());
            advance(1);
            EXPECT_TRUE(col.column->isDragging()) << c.width;
        }
        // Dropped below the last row: the drop position counts the row itself.
        sendMouse(first, QEvent::MouseMove, first->mapFrom(col.column, QPoint(10, 4 * 44 - 2)));
        sendMouse(first, QEvent::MouseButtonRelease, first->mapFrom(col.column, QPoint(10, 4 * 44 - 2)));
        settle();
        ASSERT_EQ(col.moves.size(), 1u) << c.width;
        EXPECT_EQ(col.moves[0], std::make_pair(0, 4));
        EXPECT_FALSE(col.column->isDragging());
        window.reset();
    }
}

TEST_F(ReorderTest, AReleaseInPlaceOrATapReportsNothing)
{
    Column col;
    buildColumn(window.get(), col, 3);
    settle();
    QWidget* second = col.column->items()[1];
    sendMouse(second, QEvent::MouseButtonPress, {10, 10});
    sendMouse(second, QEvent::MouseButtonRelease, {10, 10});
    sendMouse(second, QEvent::MouseButtonPress, {10, 10});
    sendMouse(second, QEvent::MouseMove, {10, 22});
    sendMouse(second, QEvent::MouseButtonRelease, {10, 22});
    settle();
    EXPECT_TRUE(col.moves.empty());
    EXPECT_EQ(col.column->dropPositionAt(0), 0);
    EXPECT_EQ(col.column->dropPositionAt(3 * 44 + 10), 3);
}

// Opens the picker over `window`; its answer is dropped.
QCoro::Task<> pickAndDrop(QWidget* window)
{
    auto picker = showColorPicker(window, QColor(0xFF2196F3));
    (void)co_await std::move(picker);
}

// The picker answers a confirmed new colour; cancelled, or confirmed on the
// colour it opened with, it answers none, so the caller writes nothing.
TEST_F(ReorderTest, ColourPickerAnswersOnlyAChangedChoice)
{
    const struct {
        QRgb set;
        bool confirm;
        std::optional<QRgb> answer;
        QRgb start = 0xFF2196F3;
    } cases[] = {
        {0xFF4CAF50, true, 0xFF4CAF50},
        {0xFF4CAF50, false, std::nullopt},
        {0xFF2196F3, true, std::nullopt},
        // A translucent start: the picker shows no alpha, the answer keeps it.
        {0xFF2196F3, true, std::nullopt, 0x802196F3},
        {0xFF4CAF50, true, 0x804CAF50, 0x802196F3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.start << " to " << c.set
                                          << (c.confirm ? " confirmed" : " cancelled"));
        bool answered = false;
        std::optional<QColor> answer;
        auto run = [&]() -> QCoro::Task<> {
            auto picker = showColorPicker(window.get(), QColor::fromRgba(c.start));
            answer = co_await std::move(picker);
            answered = true;
        };
        QCoro::Task<> task = run();
        settle();
        QColorDialog* dialog = openColorPicker(window.get());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->currentColor().rgb(), QColor::fromRgba(c.start).rgb());
        EXPECT_EQ(QColorDialog::standardColor(0), QColor(0xFFF44336)) << "Material swatches";
        dialog->setCurrentColor(QColor::fromRgba(c.set));
        c.confirm ? dialog->accept() : dialog->reject();
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return answered; }));
        std::optional<QRgb> got;
        if (answer)
            got = answer->rgba();
        EXPECT_EQ(got, c.answer);
    }
}

// Qt's texts in the picker go without their mnemonic marks, which split an
// Arabic word and clip its label; a language change while it is open keeps
// them so, in the new language.
TEST_F(ReorderTest, ColourPickerTextsGoWithoutMnemonicMarks)
{
    open(1200, 700, Language::ar);
    QCoro::Task<> task = pickAndDrop(window.get());
    settle();
    QColorDialog* dialog = openColorPicker(window.get());
    ASSERT_NE(dialog, nullptr);
    const auto texts = [dialog] {
        QStringList all;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            all << label->text();
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            all << button->text();
        all.removeAll(QString());
        return all;
    };
    const QStringList arabic = texts();
    ASSERT_GE(arabic.size(), 8);
    EXPECT_FALSE(arabic.join(QLatin1Char('|')).contains(QLatin1Char('&'))) << arabic.join(QLatin1Char('|')).toStdString();
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return texts() != arabic && !texts().join(QString()).contains(QLatin1Char('&')); }))
        << texts().join(QLatin1Char('|')).toStdString();
    dialog->reject();
    settle();
}

// OK and Cancel are the kit's dialog buttons in either direction: no stock
// icon, Cancel a text button first in reading order, OK filled after it.
TEST_F(ReorderTest, ColourPickerAnswersWithTheKitsDialogButtons)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(::testing::Message() << "language " << int(language));
        open(1200, 800, language);
        QCoro::Task<> task = pickAndDrop(window.get());
        settle();
        QColorDialog* dialog = openColorPicker(window.get());
        ASSERT_NE(dialog, nullptr);
        auto* box = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        QAbstractButton* ok = box->button(QDialogButtonBox::Ok);
        QAbstractButton* cancel = box->button(QDialogButtonBox::Cancel);
        ASSERT_TRUE(ok && cancel);
        for (const QAbstractButton* button : box->buttons())
            EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
        EXPECT_EQ(ok->property("variant").toString(), QStringLiteral("filled"));
        EXPECT_EQ(cancel->property("variant").toString(), QStringLiteral("text"));
        const int okX = ok->mapTo(dialog, QPoint(0, 0)).x();
        const int cancelX = cancel->mapTo(dialog, QPoint(0, 0)).x();
        if (dialog->isRightToLeft())
            EXPECT_LT(okX, cancelX);
        else
            EXPECT_GT(okX, cancelX);
        dialog->reject();
        settle();
    }
}

// The swatch grids keep their cells' width at the start edge, in a narrow and
// a wide window and either direction: right to left Qt paints a grid's columns
// from its cells' width, so one the layout widened showed columns past its
// last one (garbage cells), the last cut by the card.
TEST_F(ReorderTest, ColourPickerSwatchGridsKeepTheirCellsWidthAtTheStart)
{
    for (const int width : {460, 1200})
        for (const Language language : {Language::en, Language::fr, Language::ar}) {
            SCOPED_TRACE(::testing::Message() << width << " px, language " << int(language));
            open(width, 800, language);
            QCoro::Task<> task = pickAndDrop(window.get());
            settle();
            QColorDialog* dialog = openColorPicker(window.get());
            ASSERT_NE(dialog, nullptr);
            QWidget* frame = window->findChild<QWidget*>(QStringLiteral("colorPickerFrame"));
            ASSERT_NE(frame, nullptr);
            int grids = 0;
            for (QWidget* grid : dialog->findChildren<QWidget*>()) {
                if (!isSwatchGrid(grid) || !grid->isVisible())
                    continue;
                ++grids;
                const QRect inFrame(grid->mapTo(frame, QPoint(0, 0)), grid->size());
                EXPECT_TRUE(frame->rect().contains(inFrame)) << "a grid out of its card";
                EXPECT_EQ(grid->width(), grid->sizeHint().width()) << "a grid wider than its cells";
                // At the start edge, as the "Basic colors" title above it.
                const QRect area = grid->parentWidget()->rect();
                const QRect place = grid->geometry();
                if (dialog->isRightToLeft())
                    EXPECT_GT(place.right(), area.center().x());
                else
                    EXPECT_LT(place.left(), area.center().x());
            }
            EXPECT_GE(grids, 1);
            dialog->reject();
            settle();
        }
}

TEST_F(ReorderTest, IntegrationHeaderShowsTheBadgeOnlyWhileEnabled)
{
    auto* header = new IntegrationHeader(new QLabel(QStringLiteral("logo")), QStringLiteral("Meta Pixel"),
                                         QStringLiteral("Connect"), false, window.get());
    EXPECT_EQ(header->findChild<QWidget*>(QStringLiteral("integrationHeaderBadge")), nullptr);
    header->setEnabledBadge(true);
    EXPECT_NE(header->findChild<QWidget*>(QStringLiteral("integrationHeaderBadge")), nullptr);
    header->setEnabledBadge(false);
    settle();
    EXPECT_EQ(header->findChild<QWidget*>(QStringLiteral("integrationHeaderBadge")), nullptr);
}

}  // namespace
}  // namespace selvo::ui
