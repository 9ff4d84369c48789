// Texts fitted to a width: wrapped at words onto a few lines, cut at their own
// end, or set smaller; and the label built on them.

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/text_fit.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace selvo::ui::testing {
namespace {

QString bare(QString text)
{
    return text.remove(QChar(0x202A)).remove(QChar(0x202B)).remove(QChar(0x202C));
}

QFont textFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(14);
    return font;
}

TEST(TextFit, WrapsAtWordsAndCutsOnlyTheLastLineAtItsOwnEnd)
{
    const QChar ellipsis(0x2026);
    struct Case {
        const char* name;
        QString text;
        int maxLines;
        int lines;   // how many come back
        bool cut;    // the last one ends in an ellipsis
    } cases[] = {
        {"fits on one line", QStringLiteral("Create Store"), 2, 1, false},
        {"takes a second line", QStringLiteral("Intégration de sécurité"), 2, 2, false},
        {"more than two lines", QStringLiteral("Subscribe to the Partner Program and get a commission from every marketing transaction"), 2, 2, true},
        {"one line only", QStringLiteral("Aucune information disponible"), 1, 1, true},
        {"Arabic over two lines", QStringLiteral("اشترك في برنامج الشركاء واحصل على عمولة من كل عملية تسويقية"), 2, 2, true},
        {"a word wider than the line", QStringLiteral("Anticonstitutionnellement"), 2, 1, true},
    };
    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    const double width = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = wrappedInOwnDirection(font, c.text, width, c.maxLines);
        ASSERT_EQ(lines.size(), c.lines) << lines.join(QLatin1Char('|')).toStdString();
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width + 0.5) << line.toStdString();
        for (int i = 0; i + 1 < lines.size(); ++i)
            EXPECT_FALSE(lines[i].contains(ellipsis)) << "only the last line is cut";
        const QString last = bare(lines.last());
        EXPECT_EQ(last.endsWith(ellipsis), c.cut) << last.toStdString();
        if (!c.cut) {
            QStringList words;
            for (const QString& line : lines)
                words += bare(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            EXPECT_EQ(words.join(QLatin1Char(' ')), c.text) << "every word kept, in order";
        } else {
            EXPECT_TRUE(c.text.startsWith(bare(lines.first()).remove(ellipsis).trimmed()));
        }
        // Each line keeps the text's own direction, so a cut Arabic line has its dots on its left.
        EXPECT_EQ(lines.last().front(), c.text.isRightToLeft() ? QChar(0x202B) : QChar(0x202A));
    }
    EXPECT_TRUE(wrappedInOwnDirection(font, QString(), width, 2).isEmpty());
    EXPECT_TRUE(wrappedInOwnDirection(font, QStringLiteral("Text"), 0, 2).isEmpty());
}

// A test hears of the texts cut for want of room, and of those alone.
TEST(TextFit, TextsCutWhereNoRoomWasLeftAreHeardByATest)
{
    QStringList heard;
    setTextCutListener([&](const QString& text, double, const QWidget*) { heard << text; });
    const QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    const QString name = QStringLiteral("Product gallery");
    QImage canvas(400, 60, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    painter.setFont(font);
    struct Case {
        const char* label;
        std::function<void()> draw;
        bool heard;
    } cases[] = {
        {"whole", [&] { (void)elidedInOwnDirection(metrics, name, 400); }, false},
        {"cut with room for a word", [&] { (void)elidedInOwnDirection(metrics, name, metrics.horizontalAdvance(name) * 0.6); }, false},
        {"cut to a letter", [&] { (void)elidedInOwnDirection(metrics, name, metrics.horizontalAdvance(QStringLiteral("P…"))); }, true},
        {"painted whole", [&] { drawWrappedText(painter, QRectF(0, 0, 400, 40), Qt::AlignLeft, name); }, false},
        {"painted past its box", [&] { drawWrappedText(painter, QRectF(0, 0, 40, 40), Qt::AlignLeft, name); }, true},
        {"wrapped past its height",
         [&] { drawWrappedText(painter, QRectF(0, 0, 60, metrics.height()), Qt::TextWordWrap, name); }, true},
    };
    for (const Case& c : cases) {
        heard.clear();
        c.draw();
        EXPECT_EQ(!heard.isEmpty(), c.heard) << c.label;
    }
    setTextCutListener({});
    heard.clear();
    (void)elidedInOwnDirection(metrics, name, 5);
    EXPECT_TRUE(heard.isEmpty()) << "nothing once none listens";
}

TEST(TextFit, ShrinksOnlyWhatDoesNotFitAndNotBelowTheFloor)
{
    const QFont font = textFont();
    const QString label = QStringLiteral("Generate Images");
    const double wide = QFontMetricsF(font).horizontalAdvance(label);
    EXPECT_EQ(shrunkToFit(font, label, wide + 1, 11).pixelSize(), 14);
    const QFont smaller = shrunkToFit(font, label, wide * 0.85, 8);
    EXPECT_LT(smaller.pixelSize(), 14);
    EXPECT_LE(QFontMetricsF(smaller).horizontalAdvance(label), wide * 0.85);
    EXPECT_EQ(shrunkToFit(font, label, wide * 0.3, 11).pixelSize(), 11) << "the floor holds; the caller cuts the rest";
}

using FittedLabelTest = KitFixture;

// The texts the style draws for a widget (button and label texts) are heard
// when their box is narrower than the text, whatever the widget's size hint
// says: the sheet centres a button's icon and label over its menu mark too, so
// a button with both at its hint cuts its label by half the mark, in both
// directions. A single line standing a little taller than its box is no cut.
TEST_F(FittedLabelTest, TextsTheStyleDrawsCutAreHeard)
{
    QStringList heard;
    setTextCutListener([&](const QString& text, double, const QWidget*) { heard << text; });
    const QIcon icon = glyphIcon(icons::rounded("delete"), Qt::red, 18);
    struct Case {
        const char* label;
        QString text;
        bool icon;
        bool menu;
        int width;  // 0: the size hint
        Qt::LayoutDirection direction;
        bool heard;
    } cases[] = {
        {"icon and menu at the hint", QStringLiteral("Supprimer"), true, true, 0, Qt::LeftToRight, true},
        {"icon and menu at the hint, right to left", QStringLiteral("Supprimer"), true, true, 0, Qt::RightToLeft, true},
        {"menu at the hint", QStringLiteral("Changer le statut"), false, true, 0, Qt::LeftToRight, false},
        {"icon at the hint", QStringLiteral("Supprimer"), true, false, 0, Qt::LeftToRight, false},
        {"narrowed", QStringLiteral("Supprimer"), false, false, 50, Qt::LeftToRight, true},
    };
    for (const Case& c : cases) {
        auto* button = new QPushButton(c.text, window.get());
        button->setLayoutDirection(c.direction);
        button->setProperty("variant", QStringLiteral("tonal"));
        if (c.icon)
            button->setIcon(icon);
        if (c.menu)
            button->setMenu(new QMenu(button));
        button->show();
        settle();
        button->resize(c.width ? c.width : button->sizeHint().width(), button->sizeHint().height());
        heard.clear();
        (void)button->grab();
        EXPECT_EQ(heard.contains(c.text), c.heard) << c.label << " at " << button->width();
        delete button;
    }
    auto* badge = new QLabel(QStringLiteral("NEW"), window.get());
    badge->show();
    settle();
    badge->resize(badge->sizeHint().width(), badge->fontMetrics().height() - 3);
    heard.clear();
    (void)badge->grab();
    EXPECT_TRUE(heard.isEmpty()) << "one line a little taller than its box";
    setTextCutListener({});
}

// In a column the label gets the lines its width needs (not one line cut at
// the edge), never more than its maximum, and gives the width back.
TEST_F(FittedLabelTest, TakesTheLinesItsWidthNeedsInALayout)
{
    auto* column = new QWidget(window.get());
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new FittedLabel(2, QStringLiteral("Aucune information disponible"), column);
    label->setFont(textFont());
    layout->addWidget(label);
    layout->addStretch(1);
    const double line = QFontMetricsF(label->font()).lineSpacing();
    column->setGeometry(0, 0, 140, 200);
    column->show();
    settle();
    EXPECT_EQ(label->linesAt(label->width()).size(), 2);
    EXPECT_GE(label->height(), int(2 * line));
    EXPECT_LT(label->minimumSizeHint().width(), 60) << "it never holds a row wider than one short word";
    label->setMaxLines(1);
    settle();
    EXPECT_EQ(label->linesAt(label->width()).size(), 1);
    EXPECT_LT(label->height(), int(2 * line));
    column->setGeometry(0, 0, 400, 200);
    label->setMaxLines(2);
    settle();
    EXPECT_EQ(label->linesAt(label->width()).size(), 1) << "wide enough for one line";
}

// A wrapped label's remembered heights follow what moves them: after each
// change it answers at every width as a plain wrapped label with the same
// text, font and margins does, also at widths it answered before.
TEST_F(FittedLabelTest, WrappedLabelHeightFollowsTextFontAndMargins)
{
    WrappedLabel label(QStringLiteral("Envoyez vos commandes au transporteur"), window.get());
    QLabel plain(window.get());
    plain.setWordWrap(true);
    const auto same = [&](const char* step) {
        plain.setText(label.text());
        plain.setFont(label.font());
        plain.setContentsMargins(label.contentsMargins());
        plain.setIndent(label.indent());
        for (const int width : {60, 120, 240, 480, 60, 120})
            EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width)) << step << " at " << width;
    };
    QFont bigger = label.font();
    bigger.setPixelSize(28);
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"first asked", [] {}},
        {"a longer text", [&] { label.setText(label.text() + QStringLiteral(" et suivez chaque colis jusqu'au client")); }},
        {"a bigger font", [&] { label.setFont(bigger); }},
        {"wider margins", [&] { label.setContentsMargins(30, 0, 30, 0); }},
        {"an indent", [&] { label.setIndent(40); }},
    };
    for (const auto& [step, change] : steps) {
        change();
        same(step);
    }
}

// The band of rows that holds the field's text, painted at the field's width.
QImage textBand(QLineEdit* field)
{
    QImage image(field->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    field->render(&image);
    const int line = field->fontMetrics().height();
    return image.copy(0, (field->height() - line) / 2, field->width(), line);
}

// A bar's search box takes the width its placeholder needs where 200 is too
// narrow, and gives way where the bar cannot spare it. Whole is checked on
// the pixels: the placeholder painted at the fitted width reads like the one
// painted in a far wider field (a cut one ends in an ellipsis there).
TEST_F(FittedLabelTest, SearchBoxShowsItsPlaceholderWholeWithinTheBar)
{
    struct Case {
        const char* placeholder;
        Qt::LayoutDirection direction;
        int room;
        bool whole;  // else the box is as wide as the room
    };
    const Case cases[] = {
        {"Search Orders", Qt::LeftToRight, 600, true},
        {"Rechercher des pages d'atterrissage...", Qt::LeftToRight, 600, true},
        {"ابحث في صفحات الهبوط والمنتجات...", Qt::RightToLeft, 600, true},
        {"Rechercher des pages d'atterrissage...", Qt::LeftToRight, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placeholder);
        auto* bar = new QWidget(window.get());
        bar->setLayoutDirection(c.direction);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(0, 0, 0, 0);
        auto* filters = new QWidget(bar);
        filters->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addWidget(filters, 1);
        auto* field = new QLineEdit(bar);
        field->setFixedHeight(38);
        field->addAction(QIcon(), QLineEdit::LeadingPosition);
        field->setPlaceholderText(QString::fromUtf8(c.placeholder));
        row->addWidget(field);
        bar->setGeometry(0, 0, 1000, 48);
        bar->show();
        settle();
        fitSearchBox(field, field, c.room);
        settle();
        if (!c.whole) {
            EXPECT_EQ(field->width(), c.room);
            EXPECT_LE(field->geometry().right(), bar->width());
            delete bar;
            continue;
        }
        EXPECT_GE(field->width(), 200);
        const int fitted = field->width();
        const QImage shown = textBand(field);
        field->setFixedWidth(900);
        settle();
        const QImage ample = textBand(field);
        // The text's side of both, short of the fitted field's far frame edge.
        const int kept = fitted - 8;
        const int from = c.direction == Qt::LeftToRight ? 0 : 8;
        const int ampleFrom = c.direction == Qt::LeftToRight ? 0 : ample.width() - fitted + 8;
        EXPECT_EQ(shown.copy(from, 0, kept, shown.height()), ample.copy(ampleFrom, 0, kept, ample.height()));
        delete bar;
    }
}

}  // namespace
}  // namespace selvo::ui::testing
