#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/theme_recolour.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/app_overlays.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/flex_table.h"
#include "selvo_deroruda/src/kit/widgets/for_screen.h"
#include "selvo_deroruda/src/kit/widgets/highlight_matched_text.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/status_views.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"
#include "testing/painted_texts.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace selvo::ui::testing {
namespace {

using KitViews = KitFixture;

TEST(Breakpoints, forScreenPrefersTheClassThenLargerThenSmaller)
{
    struct Case {
        double width;
        ScreenValues<QString> values;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {499.9, {{}, "md", "lg", {}, {}}, "md"},
        {960, {"sm", "md", {}, {}, {}}, "md"},
        {1920, {{}, {}, "lg", {}, {}}, "lg"},
        {100, {"sm", "md", {}, {}, {}}, "sm"},
        {1300, {"sm", {}, {}, {}, "xxl"}, "xxl"},
        {700, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(forScreen(c.width, c.values), c.expected) << c.width;
}

// The app applies the stored brightness after its window is placed, and the
// user switches it at any time: the window follows each switch.
TEST_F(KitViews, theWindowTakesEachBrightnessItIsSwitchedTo)
{
    auto* label = new QLabel(QStringLiteral("Text"), window.get());
    label->setGeometry(10, 10, 100, 20);
    label->show();
    for (const Brightness brightness : {Brightness::dark, Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(int(brightness));
        scope->setBrightness(brightness);
        settle();
        const Theme& theme = getTheme(brightness);
        EXPECT_EQ(window->palette().color(QPalette::Window), theme.scaffoldBackground);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), theme.palette().color(QPalette::WindowText));
        EXPECT_EQ(QColor(window->grab().toImage().pixel(400, 300)), theme.scaffoldBackground);
    }
}

// A switch of brightness while a screen is up: what widgets coloured from the
// theme's roles takes the same roles of the new theme; colours of their own,
// and colours a widget set anew on the switch, stay.
TEST_F(KitViews, aBrightnessSwitchRecoloursWhatWidgetsTookFromTheTheme)
{
    const ColorScheme light = RootScope::themeOf(window.get()).colors;
    const auto css = [](const QColor& c) {
        return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    };
    auto* muted = new QLabel(QStringLiteral("Muted"), window.get());
    QPalette palette = muted->palette();
    palette.setColor(QPalette::WindowText, withOpacity(light.onSurfaceVariant, 0.6));
    muted->setPalette(palette);
    auto* sheeted = new QLabel(QStringLiteral("Sheet"), window.get());
    const QString built = QStringLiteral("color: %1; background: %2; border: 1px solid #ff5722;")
                              .arg(light.onSurface.name(), css(withOpacity(light.surfaceContainerHigh, 0.5)));
    sheeted->setStyleSheet(built);
    auto* onPhoto = new QLabel(QStringLiteral("On a photo"), window.get());
    palette = onPhoto->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    onPhoto->setPalette(palette);
    struct Refreshing final : QLabel {
        using QLabel::QLabel;
        void changeEvent(QEvent* event) override
        {
            QLabel::changeEvent(event);
            if (event->type() == QEvent::StyleChange && !m_inside) {
                m_inside = true;
                setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(this).colors.onSurfaceVariant.name()));
                m_inside = false;
            }
        }
        bool m_inside = false;
    };
    auto* refreshing = new Refreshing(QStringLiteral("Refreshing"), window.get());
    refreshing->setStyleSheet(QStringLiteral("color: %1;").arg(light.onSurfaceVariant.name()));
    for (QLabel* label : {muted, sheeted, onPhoto, static_cast<QLabel*>(refreshing)})
        label->show();
    const QIcon icon = glyphIcon(icons::rounded("stop"), light.onSurfaceVariant, 24);
    settle();
    // An icon painted in a role's colour before the switch.
    const auto iconColour = [](const QIcon& icon) {
        const QImage image = icon.pixmap(24, 24).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.alpha() == 255)
                    return c;
        return QColor();
    };
    ASSERT_EQ(iconColour(icon), light.onSurfaceVariant);

    scope->setBrightness(Brightness::dark);
    settle();
    const ColorScheme dark = RootScope::themeOf(window.get()).colors;
    ASSERT_NE(dark.onSurface, light.onSurface);
    EXPECT_EQ(muted->palette().color(QPalette::WindowText), withOpacity(dark.onSurfaceVariant, 0.6));
    EXPECT_EQ(sheeted->styleSheet(), QStringLiteral("color: %1; background: %2; border: 1px solid #ff5722;")
                                         .arg(dark.onSurface.name(), css(withOpacity(dark.surfaceContainerHigh, 0.5))));
    EXPECT_EQ(sheeted->palette().color(QPalette::WindowText), dark.onSurface);
    EXPECT_EQ(onPhoto->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(refreshing->styleSheet(), QStringLiteral("color: %1;").arg(dark.onSurfaceVariant.name()));

    EXPECT_EQ(iconColour(icon), dark.onSurfaceVariant);

    scope->setBrightness(Brightness::light);
    settle();
    EXPECT_EQ(iconColour(icon), light.onSurfaceVariant);
    EXPECT_EQ(muted->palette().color(QPalette::WindowText), withOpacity(light.onSurfaceVariant, 0.6));
    EXPECT_EQ(sheeted->styleSheet(), built);  // the dark onSurface is white: the switch back knows it
    EXPECT_EQ(sheeted->palette().color(QPalette::WindowText), light.onSurface);
}

// Colours taken by a role's name follow it through switches either way, the
// pure white ones too (the light theme's text on primary, the dark theme's
// text), built in either brightness; a white fixed in the dark theme stays.
TEST_F(KitViews, colourRolesTakenByNameFollowEachSwitch)
{
    struct Case {
        const char* name;
        Brightness builtIn;
        ColourRole role;
        double opacity;
    };
    const Case cases[] = {
        {"text built in dark", Brightness::dark, &ColorScheme::onSurface, 1.0},
        {"muted text built in dark", Brightness::dark, &ColorScheme::onSurface, 0.6},
        {"text on primary built in light", Brightness::light, &ColorScheme::onPrimary, 1.0},
        {"outline built in light", Brightness::light, &ColorScheme::outline, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scope->setBrightness(c.builtIn);
        settle();
        auto* named = new QLabel(QStringLiteral("Named"), window.get());
        setRoleColour(named, QPalette::WindowText, c.role, c.opacity);
        auto* fixed = new QLabel(QStringLiteral("Fixed"), window.get());
        QPalette palette = fixed->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        fixed->setPalette(palette);
        named->show();
        fixed->show();
        settle();
        const auto expected = [&] {
            QColor colour = RootScope::themeOf(window.get()).colors.*c.role;
            colour.setAlphaF(colour.alphaF() * c.opacity);
            return colour;
        };
        ASSERT_EQ(named->palette().color(QPalette::WindowText), expected());
        const QColor before = expected();
        for (const Brightness brightness : {c.builtIn == Brightness::dark ? Brightness::light : Brightness::dark, c.builtIn}) {
            scope->setBrightness(brightness);
            settle();
            EXPECT_EQ(named->palette().color(QPalette::WindowText), expected()) << int(brightness);
            EXPECT_EQ(named->palette().color(QPalette::Disabled, QPalette::WindowText), expected()) << int(brightness);
            EXPECT_EQ(fixed->palette().color(QPalette::WindowText), QColor(Qt::white)) << int(brightness);
        }
        EXPECT_EQ(named->palette().color(QPalette::WindowText), before);
        // Given a colour of its own since: no longer the role's.
        auto* own = new QLabel(QStringLiteral("Own"), window.get());
        setRoleColour(own, QPalette::WindowText, c.role, c.opacity);
        palette = own->palette();
        palette.setColor(QPalette::WindowText, QColor(0xff5722));
        own->setPalette(palette);
        own->show();
        settle();
        scope->setBrightness(c.builtIn == Brightness::dark ? Brightness::light : Brightness::dark);
        settle();
        EXPECT_EQ(own->palette().color(QPalette::WindowText), QColor(0xff5722));
        delete own;
        delete named;
        delete fixed;
    }
}

// A widget that changed its own colours after it was shown (its state moved
// on) shows the new state's role after a switch: a new sheet hands it back
// the palette it had when first styled, which is not what it set since.
TEST_F(KitViews, aBrightnessSwitchKeepsTheColoursSetAfterTheWidgetWasShown)
{
    const ColorScheme light = RootScope::themeOf(window.get()).colors;
    auto* line = new QLabel(QStringLiteral("Loading"), window.get());
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, light.onSurfaceVariant);
    palette.setColor(QPalette::Window, light.surfaceContainerHigh);
    line->setPalette(palette);
    line->show();
    settle();
    palette = line->palette();
    palette.setColor(QPalette::WindowText, light.error);
    line->setPalette(palette);
    settle();

    scope->setBrightness(Brightness::dark);
    settle();
    const ColorScheme dark = RootScope::themeOf(window.get()).colors;
    EXPECT_EQ(line->palette().color(QPalette::WindowText), dark.error);
    EXPECT_EQ(line->palette().color(QPalette::Window), dark.surfaceContainerHigh);
    scope->setBrightness(Brightness::light);
    settle();
    EXPECT_EQ(line->palette().color(QPalette::WindowText), light.error);
    EXPECT_EQ(line->palette().color(QPalette::Window), light.surfaceContainerHigh);
}

// A pill card (the radius beyond half its height) fills only inside its round
// ends: beyond them, where a squeezed squircle squared them, the surface below
// shows. A card of the usual radius keeps its squircle corners.
TEST_F(KitViews, aPillCardFillsOnlyInsideItsRoundEnds)
{
    struct Case {
        const char* name;
        QSize size;
        double radius;
        QPoint probe;  // inside the card's rectangle
        bool filled;
    };
    const Case cases[] = {
        {"pill, corner", {120, 48}, 100, {5, 5}, false},
        {"pill, lower end corner", {120, 48}, 100, {114, 42}, false},
        {"pill, on its end", {120, 48}, 100, {6, 24}, true},
        {"pill, middle", {120, 48}, 100, {60, 24}, true},
        {"tall pill, corner", {48, 120}, 30, {5, 114}, false},
        {"usual card, inside the corner", {200, 120}, 19, {6, 6}, true},
        {"usual card, its very corner", {200, 120}, 19, {1, 1}, false},
    };
    auto* surface = new QWidget(window.get());
    surface->setGeometry(0, 0, 300, 200);
    QPalette palette = surface->palette();
    palette.setColor(QPalette::Window, QColor(200, 0, 200));
    surface->setPalette(palette);
    surface->setAutoFillBackground(true);
    surface->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* card = new SelvoCard(SelvoCard::Options{.color = QColor(0, 160, 0), .radius = c.radius,
                                                      .side = QColor(Qt::transparent)},
                                   surface);
        card->setGeometry(QRect(QPoint(20, 20), c.size));
        card->show();
        settle();
        const QImage shown = surface->grab().toImage();
        EXPECT_EQ(shown.pixelColor(card->geometry().topLeft() + c.probe),
                  c.filled ? QColor(0, 160, 0) : QColor(200, 0, 200));
        delete card;
    }
}

// A check box's square reads in both brightnesses, as the list cards' own
// selection boxes do: an outline in the muted text colour, filled with the
// primary colour once ticked.
TEST_F(KitViews, aCheckBoxShowsItsSquareInEachBrightness)
{
    auto* box = new QCheckBox(window.get());
    box->setGeometry(10, 10, 40, 40);
    box->show();
    const auto nearest = [box](const QColor& wanted) {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QImage image = box->grab().toImage();
        int best = 1000;
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                best = std::min(best, std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green())
                                          + std::abs(c.blue() - wanted.blue()));
            }
        return best;
    };
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(int(brightness));
        scope->setBrightness(brightness);
        settle();
        const ColorScheme& colors = RootScope::themeOf(box).colors;
        box->setChecked(false);
        EXPECT_LT(nearest(colors.onSurfaceVariant), 24);
        box->setChecked(true);
        EXPECT_LT(nearest(colors.primary), 24);
        EXPECT_LT(nearest(colors.onPrimary), 24);
    }
}

// A reorderable column given new items retires the old ones: a field of the
// old items' name found right after is the new item's, and the focus in a
// field that went passes to the new field of its name.
TEST_F(KitViews, aReorderableColumnGivenNewItemsRetiresTheOld)
{
    auto* column = new ReorderableColumn(window.get());
    column->setGeometry(0, 0, 300, 300);
    const auto rows = [] {
        QList<QWidget*> made;
        for (int i = 0; i < 2; ++i) {
            auto* field = new QLineEdit;
            field->setObjectName(QStringLiteral("optionName%1").arg(i));
            made << field;
        }
        return made;
    };
    column->setItems(rows());
    column->show();
    settle();
    auto* focused = column->findChild<QLineEdit*>(QStringLiteral("optionName1"));
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_A);

    column->setItems(rows());
    auto* stand = column->findChild<QLineEdit*>(QStringLiteral("optionName1"));
    ASSERT_NE(stand, nullptr);
    EXPECT_TRUE(column->items().contains(stand));
    settle();
    EXPECT_TRUE(stand->hasFocus());
}

// A field's icon stands at the start of the view it sits in: on the right in Arabic, also
// in a field read from the left (an address, an id), and it moves over on a language switch.
TEST_F(KitViews, aLeadingIconStandsAtTheStartOfItsView)
{
    struct Case {
        Language language;
        bool fieldLeftToRight;
        bool onTheRight;
    } cases[] = {{Language::ar, false, true}, {Language::ar, true, true}, {Language::fr, false, false}, {Language::en, true, false}};
    const auto iconOnTheRight = [](QLineEdit* edit) {
        QToolButton* icon = nullptr;
        for (auto* b : edit->findChildren<QToolButton*>())
            if (b->isVisible())
                icon = b;
        EXPECT_NE(icon, nullptr);
        return icon && icon->geometry().center().x() > edit->width() / 2;
    };
    for (const Case& c : cases) {
        open(400, 200, c.language);
        auto* column = new QVBoxLayout(window.get());
        auto* edit = new QLineEdit;
        if (c.fieldLeftToRight)
            edit->setLayoutDirection(Qt::LeftToRight);
        addLeadingIcon(edit, glyphIcon(icons::rounded("mail"), Qt::darkGray, 18));
        column->addWidget(edit);
        settle();
        EXPECT_EQ(iconOnTheRight(edit), c.onTheRight) << int(c.language) << " " << c.fieldLeftToRight;
        selvo::testing::runTask(scope->setLanguage(c.language == Language::ar ? Language::en : Language::ar));
        settle();
        EXPECT_EQ(iconOnTheRight(edit), !c.onTheRight) << "switched from " << int(c.language) << " " << c.fieldLeftToRight;
    }
}

TEST_F(KitViews, forScreenByLayoutUsesItsOwnWidth)
{
    open(1400, 600);
    auto* column = new QWidget(window.get());
    column->setGeometry(0, 0, 400, 300);
    column->show();
    auto* sm = new QLabel("sm");
    auto* lg = new QLabel("lg");
    auto* view = new ForScreen(sm, nullptr, lg, ForScreenWidthOf::layoutBuilder, column);
    view->setGeometry(0, 0, 400, 300);
    view->show();
    settle();
    EXPECT_EQ(view->current(), sm);
    auto* media = new ForScreen(new QLabel("sm"), nullptr, lg = new QLabel("lg2"), ForScreenWidthOf::mediaQuery, column);
    media->setGeometry(0, 0, 400, 300);
    media->show();
    settle();
    EXPECT_EQ(media->current(), lg);
}

TEST(HighlightMatchedText, matchesLiterallyIgnoringCaseAndKeepsTheTextsCase)
{
    using S = std::vector<TextSpan>;
    EXPECT_EQ(matchedSpans("Order (12)", "("), (S{{"Order ", false}, {"(", true}, {"12)", false}}));
    EXPECT_EQ(matchedSpans("Alger ALGER", "alg"), (S{{"Alg", true}, {"er ", false}, {"ALG", true}, {"ER", false}}));
    EXPECT_EQ(matchedSpans("no match", "zz"), (S{{"no match", false}}));
    EXPECT_EQ(matchedSpans("text", ""), (S{{"text", false}}));
    std::unique_ptr<QLabel> label(highlightMatchedText("a<b>", "<b"));
    EXPECT_TRUE(label->text().contains("&lt;b</span>&gt;"));
}

// The painted pieces from the left, each in the order its glyphs stand
// (a right-to-left piece reversed), direction marks left out.
QString visualText(const selvo::testing::PaintedTexts& painted)
{
    std::vector<selvo::testing::PaintedTexts::Piece> pieces = painted.pieces();
    std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.at.x() < b.at.x(); });
    QString out;
    for (const auto& piece : pieces) {
        QString text;
        for (const QChar c : piece.text)
            if (c.category() != QChar::Other_Format)
                text += c;
        if (text.isRightToLeft())
            std::reverse(text.begin(), text.end());
        out += text;
    }
    return out;
}

// A match anywhere in a phone or a note, in a row of either direction: the text
// stands as it does unmatched, every space in its place, and the yellow ground
// lies under the matched characters.
TEST(HighlightMatchedText, aPaintedMatchKeepsTheTextAsItStandsWithTheGroundUnderTheMatch)
{
    const QString phone = QStringLiteral("0555 11 22 33");
    const QString note = QString::fromUtf8("اتصل على 0555 11 22 33 غدا");
    const struct {
        QString text;
        QString query;
    } cases[] = {{phone, QStringLiteral("0555")}, {phone, QStringLiteral("22")},  {phone, QStringLiteral("5 1")},
                 {phone, QStringLiteral("22 ")},  {phone, QStringLiteral("33")},  {phone, QStringLiteral("5")},
                 {phone, phone},                  {note, QString::fromUtf8("اتصل")}, {note, QStringLiteral("22")},
                 {note, QString::fromUtf8("على 05")}, {note, QString::fromUtf8("33 غدا")}};
    const QRectF box(20, 10, 300, 20);
    const QColor grey(0x757575);
    for (const char* family : {"DejaVu Sans", "Noto Sans", "Noto Sans Arabic"}) {
        QFont font{QString::fromLatin1(family)};
        font.setPixelSize(11);
        const QFontMetricsF metrics(font);
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            const auto shown = [&](const QString& text, const QString& query) {
                selvo::testing::PaintedTexts painted;
                QPainter painter(&painted);
                painter.setLayoutDirection(direction);
                paintMatchedText(painter, box, text, query, font, grey, direction);
                return visualText(painted);
            };
            for (const auto& c : cases) {
                SCOPED_TRACE(QStringLiteral("%1, %2, \"%3\"").arg(QString::fromLatin1(family)).arg(int(direction)).arg(c.query).toStdString());
                const QString plain = shown(c.text, QString());
                if (c.text == phone) {
                    EXPECT_EQ(plain, phone);
                }
                EXPECT_EQ(shown(c.text, c.query).toStdString(), plain.toStdString());

                QImage image(340, 40, QImage::Format_RGB32);
                image.fill(Qt::white);
                {
                    QPainter painter(&image);
                    painter.setLayoutDirection(direction);
                    paintMatchedText(painter, box, c.text, c.query, font, grey, direction);
                }
                // Columns with yellow in them, from the first to the last.
                int first = -1, last = -1;
                for (int x = 0; x < image.width(); ++x)
                    for (int y = int(box.top()); y < int(box.bottom()); ++y)
                        if (image.pixel(x, y) == qRgb(255, 255, 0)) {
                            first = first < 0 ? x : first;
                            last = x;
                            break;
                        }
                ASSERT_GE(first, 0);
                if (c.text != phone || c.query == QStringLiteral("5"))
                    continue;
                // The phone stands left to right from the row's reading edge.
                const double width = metrics.horizontalAdvance(phone);
                const double origin = direction == Qt::RightToLeft ? box.right() - width : box.left();
                const qsizetype at = phone.indexOf(c.query);
                EXPECT_NEAR(first, origin + metrics.horizontalAdvance(phone.left(at)), 1.5);
                EXPECT_NEAR(last + 1, origin + metrics.horizontalAdvance(phone.left(at + c.query.size())), 1.5);
            }
        }
    }
}

// A match inside an Arabic word grounds the letters joined to it too: the
// letters on either side of a cut were shaped apart, in their lone forms.
TEST(HighlightMatchedText, aMatchInsideAnArabicWordKeepsItsLettersJoined)
{
    const QString note = QString::fromUtf8("اتصل بنا غدا");
    QFont font{QStringLiteral("Noto Sans Arabic")};
    font.setPixelSize(11);
    for (const char* query : {"تص", "صل", "ن", "ل ب", "غدا"}) {
        SCOPED_TRACE(query);
        selvo::testing::PaintedTexts painted;
        QPainter painter(&painted);
        paintMatchedText(painter, QRectF(0, 0, 300, 20), note, QString::fromUtf8(query), font, Qt::gray, Qt::RightToLeft);
        painter.end();
        // The runs of letters joined to one another (an alef joins none after it).
        for (const char* joined : {"تصل", "بنا", "غدا"})
            EXPECT_TRUE(std::any_of(painted.pieces().begin(), painted.pieces().end(),
                                    [&](const auto& piece) { return piece.text.contains(QString::fromUtf8(joined)); }))
                << joined;
    }
}

TEST_F(KitViews, flexGridFillsRowsAndPadsTheLastOne)
{
    QList<QWidget*> five;
    for (int i = 0; i < 5; ++i)
        five << new QLabel(QString::number(i));
    FlexGrid grid(2, 8, five);
    grid.resize(400, 300);
    grid.show();
    settle();
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(five[4]->width(), five[0]->width());  // half width, not full
    FlexGrid empty(3, 8, {});
    EXPECT_EQ(empty.sizeHint(), QSize(0, 0));
}

TEST_F(KitViews, flexTableRowsReadTheirColumnsAndDefaultExtraCellsToFlexOne)
{
    auto* table = new FlexTable({FlexTableItemConfig{120, std::nullopt, std::nullopt}, std::nullopt}, 10, window.get());
    table->setGeometry(0, 0, 700, 40);
    auto* layout = new QVBoxLayout(table);
    layout->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> cells{new QLabel("a"), new QLabel("b"), new QLabel("c")};
    auto* row = new FlexTableItem(cells);
    layout->addWidget(row);
    row->relayout();
    table->show();
    settle();
    EXPECT_EQ(cells[0]->width(), 120);
    EXPECT_EQ(cells[1]->width(), cells[2]->width());
    EXPECT_EQ(cells[1]->x() - cells[0]->geometry().right() - 1, 10);
    EXPECT_EQ(table->configAt(5), kDefaultFlexConfig);
}

TEST_F(KitViews, scrollableAreaShowsArrowsOnlyWhereThereIsMore)
{
    auto* content = new QWidget;
    content->setFixedSize(1200, 40);
    auto* area = new ScrollableArea(Qt::Horizontal, content, window.get());
    area->setGeometry(0, 0, 400, 60);
    area->show();
    settle();
    EXPECT_FALSE(area->arrowVisible(ArrowDirection::left));
    EXPECT_TRUE(area->arrowVisible(ArrowDirection::right));
    area->press(ArrowDirection::right);
    advance(250);
    EXPECT_EQ(area->horizontalScrollBar()->value(), area->horizontalScrollBar()->pageStep() / 2);
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    EXPECT_TRUE(area->arrowVisible(ArrowDirection::left));
    EXPECT_FALSE(area->arrowVisible(ArrowDirection::right));
    EXPECT_EQ(arrowStep(ArrowDirection::left, Qt::RightToLeft), 1);
    EXPECT_EQ(arrowStep(ArrowDirection::right, Qt::RightToLeft), -1);

    auto* small = new QWidget;
    small->setFixedSize(100, 40);
    auto* fits = new ScrollableArea(Qt::Horizontal, small, window.get());
    fits->setGeometry(0, 100, 400, 60);
    fits->show();
    settle();
    EXPECT_FALSE(fits->arrowVisible(ArrowDirection::left));
    EXPECT_FALSE(fits->arrowVisible(ArrowDirection::right));
    EXPECT_EQ(fits->viewport()->width(), 400);
}

// The arrows sit beside the scrolled content, never over it: either axis,
// either direction, and after the content grows past the area.
TEST_F(KitViews, scrollableAreaArrowsKeepOutOfTheContent)
{
    const auto clear = [](ScrollableArea* area) {
        const QRect viewport = area->viewport()->geometry();
        for (const ArrowDirection d : {ArrowDirection::left, ArrowDirection::right, ArrowDirection::top, ArrowDirection::bottom})
            if (area->arrow(d)->isVisible() && area->arrow(d)->geometry().intersects(viewport))
                return false;
        return true;
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        auto* row = new QWidget;
        row->setFixedSize(1200, 40);
        auto* strip = new ScrollableArea(Qt::Horizontal, row, window.get());
        strip->setLayoutDirection(direction);
        strip->setGeometry(0, 0, 400, 60);
        auto* column = new QWidget;
        column->setFixedSize(200, 900);
        auto* list = new ScrollableArea(Qt::Vertical, column, window.get());
        list->setLayoutDirection(direction);
        list->setGeometry(0, 80, 300, 300);
        strip->show();
        list->show();
        settle();
        for (ScrollableArea* area : {strip, list}) {
            EXPECT_TRUE(clear(area));
            area->press(area == strip ? ArrowDirection::right : ArrowDirection::bottom);
            advance(250);
            EXPECT_TRUE(area->arrowVisible(ArrowDirection::left) || area->arrowVisible(ArrowDirection::top));
            EXPECT_TRUE(clear(area));
        }
        delete strip;
        delete list;
    }
    auto* growing = new QWidget;
    growing->setFixedSize(300, 40);
    auto* area = new ScrollableArea(Qt::Horizontal, growing, window.get());
    area->setGeometry(0, 0, 400, 60);
    area->show();
    settle();
    EXPECT_EQ(area->viewport()->width(), 400);
    growing->setFixedSize(900, 40);
    settle();
    EXPECT_TRUE(area->arrowVisible(ArrowDirection::right));
    EXPECT_TRUE(clear(area));
}

// A row rebuilt from its own button's click: the old button lives until the
// click has returned, but a lookup by its name already finds the new one.
TEST_F(KitViews, aRebuildFromItsOwnClickLeavesOnlyTheNewControlsByName)
{
    auto* row = new QWidget(window.get());
    auto* layout = new QHBoxLayout(row);
    std::function<void()> build = [&] {
        retireLayoutItems(layout);
        auto* box = new QWidget(row);
        box->setObjectName(QStringLiteral("chipBox"));
        auto* chip = new QToolButton(box);
        chip->setObjectName(QStringLiteral("chip"));
        QObject::connect(chip, &QToolButton::clicked, row, [&] { build(); });
        layout->addWidget(box);
    };
    build();
    row->show();
    settle();
    QPointer<QToolButton> old = window->findChild<QToolButton*>(QStringLiteral("chip"));
    QTest::mouseClick(old, Qt::LeftButton);
    ASSERT_TRUE(old);  // deleted once the loop is back
    auto* now = window->findChild<QToolButton*>(QStringLiteral("chip"));
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old.data());
    EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("chipBox")).size(), 1);
    settle();
    EXPECT_FALSE(old);
    EXPECT_TRUE(now->isVisible());
}

TEST_F(KitViews, disabledBoxIgnoresClicksOnItsChild)
{
    int clicks = 0;
    auto* button = new QPushButton("tap");
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    auto* box = new DisabledBox(button, false, window.get());
    box->setGeometry(0, 0, 200, 60);
    box->show();
    settle();
    QTest::mouseClick(window->childAt(20, 20) ? window->childAt(20, 20) : box, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks, 0);
    box->setBoxEnabled(true);
    click(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(KitViews, offlineIndicatorTakesNoSpaceWhileOnline)
{
    OfflineIndicator banner;
    banner.setOffline(false, [] {});
    EXPECT_EQ(banner.sizeHint(), QSize(0, 0));
    EXPECT_EQ(banner.maximumHeight(), 0);
    banner.setOffline(true);
    EXPECT_TRUE(banner.findChild<QPushButton*>("offlineRetry")->isHidden());
    int retries = 0;
    banner.setOffline(true, [&] { ++retries; });
    EXPECT_FALSE(banner.findChild<QPushButton*>("offlineRetry")->isHidden());
    banner.findChild<QPushButton*>("offlineRetry")->click();
    EXPECT_EQ(retries, 1);
}

// The banner reads the merchant's language, and reads it again on a switch.
TEST_F(KitViews, offlineIndicatorFollowsTheLanguage)
{
    open(600, 200, Language::fr);
    auto* banner = new OfflineIndicator(window.get());
    banner->setOffline(true, [] {});
    EXPECT_EQ(banner->findChild<QLabel*>("offlineText")->text(), QStringLiteral("Vous êtes hors ligne - données enregistrées utilisées"));
    EXPECT_EQ(banner->findChild<QPushButton*>("offlineRetry")->text(), QStringLiteral("Réessayer"));
    selvo::testing::runTask(scope->setLanguage(Language::en));
    settle();
    EXPECT_EQ(banner->findChild<QLabel*>("offlineText")->text(), QStringLiteral("You are offline - using saved data"));
    EXPECT_EQ(banner->findChild<QPushButton*>("offlineRetry")->text(), QStringLiteral("Retry"));
}

// The AI price pill groups its digits as the window's language writes them, as
// every other amount does, and reads it again on a switch.
TEST_F(KitViews, aiPriceBadgeGroupsItsDigitsInTheLanguage)
{
    open(600, 200, Language::fr);
    auto* badge = new AiPriceBadge(12499.6, QStringLiteral("DA"), AiPriceBadgeTone::onFilled, window.get());
    EXPECT_EQ(badge->priceText(), QStringLiteral("12") + QChar(0x202F) + QStringLiteral("500"));
    selvo::testing::runTask(scope->setLanguage(Language::en));
    settle();
    EXPECT_EQ(badge->priceText(), QStringLiteral("12,500"));
}

// A badge read from the texts says its word in the window's language, also one
// made before it is placed, and grows or shrinks to the new word on a switch.
TEST_F(KitViews, badgeReadFromTheTextsFollowsTheLanguage)
{
    open(600, 200, Language::fr);
    const auto optional = [](const i18n::Translations& t) { return t.app().general().optional(); };
    auto* placed = new FeBadge(optional, Qt::blue, window.get());
    auto* unplaced = new FeBadge(optional, Qt::blue);
    unplaced->setParent(window.get());
    auto* fixed = new FeBadge(QStringLiteral("Beta"), Qt::blue, window.get());
    for (auto* badge : {placed, unplaced})
        EXPECT_EQ(badge->text(), QStringLiteral("Optionnel"));
    const int frenchWidth = placed->sizeHint().width();
    selvo::testing::runTask(scope->setLanguage(Language::en));
    settle();
    for (auto* badge : {placed, unplaced})
        EXPECT_EQ(badge->text(), QStringLiteral("Optional"));
    EXPECT_LT(placed->sizeHint().width(), frenchWidth);
    EXPECT_EQ(fixed->text(), QStringLiteral("Beta"));
}

TEST(DarkModeFilter, invertsGreysAndKeepsSaturatedPrimaries)
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 255, 255, 255));
    image.setPixel(1, 0, qRgba(255, 0, 0, 255));
    image.setPixel(2, 0, qRgba(0, 0, 0, 128));
    const QImage out = darkModeFiltered(image);
    EXPECT_EQ(out.pixel(0, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(out.pixel(1, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(out.pixel(2, 0)), 128);
    EXPECT_EQ(qRed(out.pixel(2, 0)), 255);
}

TEST_F(KitViews, alertCardWithoutTitleShowsOnlyItsOtherParts)
{
    AlertCard card({icons::infoOutline(), QColor(Qt::blue), QString(), new QLabel("sub"), nullptr});
    EXPECT_FALSE(card.hasTitle());
    card.setTitle("Title");
    EXPECT_TRUE(card.hasTitle());
}

// In a narrow column the trailing view goes under the texts, so the title keeps
// most of the card's width instead of wrapping word by word; a wide card keeps
// it beside them. Under the texts it sits at the end side, either direction.
TEST_F(KitViews, anAlertCardGivesItsTitleTheWidthInANarrowColumn)
{
    struct Case {
        int width;
        Qt::LayoutDirection direction;
        bool below;
    };
    for (const Case c : {Case{250, Qt::RightToLeft, true}, Case{250, Qt::LeftToRight, true},
                         Case{640, Qt::RightToLeft, false}}) {
        SCOPED_TRACE(c.width);
        auto* column = new QWidget(window.get());
        column->setLayoutDirection(c.direction);
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* retry = new QPushButton(QStringLiteral("Try again now"));
        auto* card = new AlertCard({.icon = icons::errorOutline(), .color = QColor(Qt::red),
                                    .title = QStringLiteral("The list could not be refreshed"), .trailing = retry},
                                   column);
        layout->addWidget(card);
        layout->addStretch();
        column->setGeometry(0, 0, c.width, 400);
        column->show();
        QLabel* title = card->findChild<QLabel*>(QStringLiteral("alertCardTitle"));
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return card->width() == c.width && title->width() > 0; }, 3000));
        settle();
        EXPECT_EQ(card->trailingBelow(), c.below);
        const QRect titleBox(title->mapTo(card, QPoint()), title->size());
        const QRect retryBox(retry->mapTo(card, QPoint()), retry->size());
        if (c.below) {
            EXPECT_GE(title->width(), card->width() * 6 / 10) << title->width() << " of " << card->width();
            EXPECT_GE(retryBox.top(), titleBox.bottom());
            if (c.direction == Qt::RightToLeft)
                EXPECT_LE(retryBox.left(), titleBox.left() + 1);
            else
                EXPECT_GE(retryBox.right(), titleBox.right() - 1);
            EXPECT_LE(titleBox.bottom(), card->height()) << "the card is tall enough for its rows";
            EXPECT_LE(retryBox.bottom(), card->height());
        } else {
            EXPECT_LT(retryBox.top(), titleBox.bottom());
        }
        delete column;
    }
}

// A card made with a title shows it inside the card: the title opened as a
// window of its own for a moment, and the window the merchant typed in lost
// its activation and the focus with it.
TEST_F(KitViews, anAlertCardMadeWithATitleKeepsTheFocusWhereItIs)
{
    auto* edit = new QLineEdit(window.get());
    edit->show();
    window->activateWindow();
    edit->setFocus();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return edit->hasFocus(); }, 3000));
    auto* card = new AlertCard({.icon = icons::error(), .color = QColor(Qt::red), .title = QStringLiteral("Refused")},
                               window.get());
    card->show();
    settle();
    EXPECT_EQ(QApplication::topLevelWidgets(), QWidgetList{window.get()});
    EXPECT_EQ(QApplication::activeWindow(), window.get());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(card->title(), QStringLiteral("Refused"));
}

TEST_F(KitViews, wizardPartsShowWhatTheirOptionsSay)
{
    EXPECT_EQ(AiPriceBadge(12.6, "DZD").priceText(), QStringLiteral("13"));
    SelvoWizardBottomBar bar({"Back", false, {}, "Generate", true, {}, 120.0, "DZD", true});
    EXPECT_FALSE(bar.nextButton()->isEnabled());
    EXPECT_FALSE(bar.showsPriceChip());
    EXPECT_FALSE(bar.backButton()->isEnabled());
    bar.setOptions({"Back", true, {}, "Generate", true, {}, 120.0, "DZD", false});
    EXPECT_TRUE(bar.showsPriceChip());
    EXPECT_TRUE(bar.backButton()->isEnabled());
    bar.setOptions({"Back", true, {}, "Generate", true, {}, 120.0, "", false});
    EXPECT_FALSE(bar.showsPriceChip());

    WizardChoiceCard plain({"Title", "Description", false, {}, nullptr, "", ""});
    EXPECT_FALSE(plain.hasMeta());
    EXPECT_FALSE(plain.hasBadge());
    LandingPageTemplateCard tile({"", "", false, {}});
    EXPECT_TRUE(tile.showsPlaceholder());
    tile.setPreview(QPixmap());  // a failed load looks like no image
    EXPECT_TRUE(tile.showsPlaceholder());
}

// A price badge beside a button's label keeps its pill's height in a taller
// row (stretched to the row, its full rounding drew a circle), centred.
TEST_F(KitViews, priceBadgeKeepsItsPillHeightInATallerRow)
{
    QWidget holder;
    auto* row = new QHBoxLayout(&holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Add draft")), 1);
    auto* badge = new AiPriceBadge(3, QStringLiteral("DZD"));
    row->addWidget(badge);
    row->setGeometry(QRect(0, 0, 200, 44));
    EXPECT_EQ(badge->height(), badge->sizeHint().height());
    EXPECT_EQ(badge->width(), badge->sizeHint().width());
    EXPECT_EQ(badge->geometry().center().y(), QRect(0, 0, 200, 44).center().y());
}

TEST_F(KitViews, tabChipWritesItsLabelInTheReadableColourWhenSelected)
{
    TabChip white({std::nullopt, "All", "", true, {}, QColor(Qt::white)});
    EXPECT_EQ(white.labelColor(), QColor(Qt::black));
    TabChip seeded({std::nullopt, "All", "", true, {}, {}});
    EXPECT_EQ(seeded.labelColor(), QColor(Qt::white));
    seeded.setSelected(false);
    EXPECT_EQ(seeded.labelColor(), QColor::fromRgba(kAppSeed));
}

TEST_F(KitViews, logoClampsProgressAndScalesToItsBox)
{
    struct Case {
        double progress;
        double end;
    };
    for (const Case c : {Case{1.5, 1.0}, Case{-0.2, 0.0}}) {
        SelvoAnimatedLogo::Options o;
        o.progress = c.progress;
        auto* logo = new SelvoAnimatedLogo(o, window.get());
        logo->show();
        advance(600);
        EXPECT_DOUBLE_EQ(logo->frame().end, c.end);
    }
    const QRectF mark = selvoLogoRect(QRectF(0, 0, 16, 16));
    EXPECT_NEAR(mark.width(), 9.07, 0.01);
    EXPECT_NEAR(mark.height(), 16, 0.01);
    EXPECT_NEAR(std::min(mark.width(), mark.height()) * 0.4, 3.63, 0.01);
    const QRectF natural = selvoLogoRect(QRectF(0, 0, 17, 30));
    EXPECT_NEAR(natural.width() * 0.4, 6.8, 0.01);
    EXPECT_NEAR(natural.width() * 0.7, 11.9, 0.01);
}

TEST_F(KitViews, logoLoopsDrawHoldEraseAndAnIdleGap)
{
    auto* logo = new SelvoAnimatedLogo(window.get());
    logo->show();
    advance(500);  // fade in
    EXPECT_DOUBLE_EQ(logo->frame().end, 0);
    advance(500);  // draw
    EXPECT_DOUBLE_EQ(logo->frame().end, 1);
    advance(500);  // hold
    advance(500);  // erase
    EXPECT_DOUBLE_EQ(logo->frame().start, 1);
    advance(2700);  // a full loop later it is drawn again
    EXPECT_DOUBLE_EQ(logo->frame().end, 1);
}

TEST_F(KitViews, scrollFadesFollowThePosition)
{
    EXPECT_EQ(ScrollGradientOverlay::alphas(0.8), std::make_pair(80, 204));
    EXPECT_EQ(ScrollGradientOverlay::alphas(0.5), std::make_pair(50, 127));
    auto* area = new QScrollArea(window.get());
    area->setGeometry(0, 0, 300, 300);
    auto* content = new QWidget;
    content->setFixedSize(280, 1000);
    area->setWidget(content);
    auto* fades = new ScrollGradientOverlay(area);
    area->show();
    settle();
    EXPECT_EQ(fades->topOpacity(), 0);
    EXPECT_EQ(fades->bottomOpacity(), 1);
    area->verticalScrollBar()->setValue(40);
    EXPECT_DOUBLE_EQ(fades->topOpacity(), 0.5);
    content->setFixedSize(280, 100);
    settle();
    EXPECT_EQ(fades->topOpacity(), 0);
    EXPECT_EQ(fades->bottomOpacity(), 0);
}

TEST(DashedBorder, cornerRadiusIsClampedToTheInnerBox)
{
    EXPECT_DOUBLE_EQ(dashedBorderCornerRadius(QSizeF(100, 40), 12, 2), 11);
    EXPECT_DOUBLE_EQ(dashedBorderCornerRadius(QSizeF(100, 40), 40, 2), 19);
    // The outline stays inside the box by half the stroke.
    const QRectF bounds = dashedBorderPath(QSizeF(100, 40), 12, 2).boundingRect();
    EXPECT_NEAR(bounds.left(), 1, 0.01);
    EXPECT_NEAR(bounds.bottom(), 39, 0.01);
}

TEST_F(KitViews, aNewerAppNotificationReplacesTheCurrentOneAndKeepsItsOwnTime)
{
    mountAppOverlays(scope.get());
    auto* manager = scope->holder<AppNotificationManager>();
    auto* overlay = find<AppNotificationOverlay>("appNotificationOverlay");
    manager->post({"first", milliseconds(5000)});
    advance(1000);
    manager->post({"second", milliseconds(5000)});
    advance(4500);
    ASSERT_TRUE(overlay->current().has_value());
    EXPECT_EQ(overlay->current()->message, QStringLiteral("second"));
    advance(500);
    EXPECT_FALSE(overlay->current().has_value());
}

TEST_F(KitViews, niceMaskNeverPicksThePaletteItShows)
{
    auto* mask = new NiceMask(new QLabel("AI"), window.get());  // not shown: no 3 s timer
    for (int i = 0; i < 10; ++i) {
        const auto before = mask->currentColors();
        mask->changePalette();
        advance(800);
        EXPECT_NE(mask->currentColors(), before);
    }
}

// A picture's shape is taken where its label draws it: its alignment, in the
// label's direction.
TEST_F(KitViews, niceMaskPaintsAPictureWhereItsLabelDrawsIt)
{
    struct Case {
        Qt::Alignment align;
        Qt::LayoutDirection direction;
        QPoint inked;
        QPoint bare;
    };
    for (const Case& c : {Case{Qt::AlignCenter, Qt::LeftToRight, {20, 20}, {3, 3}},
                          Case{Qt::AlignLeft | Qt::AlignTop, Qt::LeftToRight, {3, 3}, {36, 3}},
                          Case{Qt::AlignLeft | Qt::AlignTop, Qt::RightToLeft, {36, 3}, {3, 3}}}) {
        SCOPED_TRACE(c.inked.x());
        QPixmap square(10, 10);
        square.fill(Qt::black);
        auto* picture = new QLabel;
        picture->setPixmap(square);
        picture->setAlignment(c.align);
        picture->setLayoutDirection(c.direction);
        auto* mask = new NiceMask(picture, window.get());
        mask->setGeometry(0, 0, 40, 40);
        mask->show();
        QImage image(mask->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        mask->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        EXPECT_GT(qAlpha(image.pixel(c.inked)), 200);
        EXPECT_EQ(qAlpha(image.pixel(c.bare)), 0);
        delete mask;
    }
}

// The glow below the panel fades out before the container's edges: a widget
// cannot paint past them, and a glow drawn to them showed a hard rectangle
// (the sign-in AI pill, the sidebar's NEW badges).
TEST_F(KitViews, niceContainerGlowFadesOutBeforeItsEdges)
{
    struct Case {
        QSize child;
        int border;
    };
    for (const Case& c : {Case{{34, 14}, 1}, Case{{220, 28}, 1}, Case{{320, 120}, 2}, Case{{60, 20}, 0}}) {
        SCOPED_TRACE(c.child.width());
        auto* child = new QWidget;
        child->setFixedSize(c.child);
        auto* container = new NiceContainer(child, c.border, window.get());
        container->adjustSize();
        container->show();
        advance(700);  // somewhere along the turn
        QImage image(container->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        container->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        const int w = image.width(), h = image.height();
        int edge = 0;
        for (int x = 0; x < w; ++x)
            edge = std::max({edge, qAlpha(image.pixel(x, 0)), qAlpha(image.pixel(x, h - 1))});
        for (int y = 0; y < h; ++y)
            edge = std::max({edge, qAlpha(image.pixel(0, y)), qAlpha(image.pixel(w - 1, y))});
        EXPECT_LE(edge, 8) << "the glow reaches the container's edge";
        int below = 0;  // under the panel, in the middle
        for (int y = h - 12; y < h - 3; ++y)
            below = std::max(below, qAlpha(image.pixel(w / 2, y)));
        EXPECT_GE(below, 24) << "no glow shows below the panel";
        delete container;
    }
}

}  // namespace
}  // namespace selvo::ui::testing
