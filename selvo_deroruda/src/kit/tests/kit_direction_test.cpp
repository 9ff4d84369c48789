// The kit's controls drawn in both reading directions: icon buttons, directional
// glyphs, switches, drop-downs and sliders, checked on their pixels.

#include "kit_fixture.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/kit_style.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/compact_field_widgets.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_card.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPushButton>
#include <QGlyphRun>
#include <QStyle>
#include <QTextLayout>
#include <QTest>
#include <QTextOption>

#include <QVBoxLayout>

#include <optional>

namespace selvo::ui::testing {
namespace {

int colourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The first and last columns of `image` in rows [top, bottom) holding a pixel
// that `matches`, or none.
std::optional<std::pair<int, int>> columnsWhere(const QImage& image, int top, int bottom,
                                                 const std::function<bool(QRgb)>& matches, int from = 0,
                                                 int to = -1)
{
    if (to < 0)
        to = image.width();
    int first = -1, last = -1;
    for (int x = from; x < to; ++x)
        for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
            if (matches(image.pixel(x, y))) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    if (first < 0)
        return std::nullopt;
    return std::make_pair(first, last);
}

// The widget's pixels, also saved as a picture when SCREENSHOT_DIR is set.
QImage picture(QWidget* widget, const QString& name)
{
    selvo::testing::saveScreenshot(widget, QStringLiteral("kit_direction_") + name);
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class KitDirection : public KitFixture, public ::testing::WithParamInterface<Language> {
public:
    void SetUp() override { open(600, 400, GetParam()); }
    [[nodiscard]] bool rtl() const { return GetParam() == Language::ar; }
    [[nodiscard]] const ColorScheme& colors() const { return RootScope::themeOf(window.get()).colors; }

    // A widget laid out in the root view at a fixed size.
    template <typename W>
    W* place(W* widget, QSize size)
    {
        auto* layout = window->layout() ? window->layout() : new QHBoxLayout(window.get());
        widget->setParent(window.get());
        widget->setFixedSize(size);
        layout->addWidget(widget);
        widget->show();
        settle();
        return widget;
    }
};

TEST_P(KitDirection, anIconButtonKeepsItsLabelBesideItsIconCentredInReadingOrder)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    struct Case {
        int width;
        bool against;  // laid out against the application's direction (a dialog fixed in one language)
    } cases[] = {{160, false}, {360, false}, {200, true}};
    for (const Case& c : cases) {
        const bool rightToLeft = rtl() != c.against;
        auto* button = new QPushButton(QIcon(red), rightToLeft ? QStringLiteral("حفظ") : QStringLiteral("Save"));
        button->setProperty("variant", QStringLiteral("filled"));
        if (c.against)
            button->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        const int width = c.width;
        place(button, QSize(width, 40));
        const QImage image =
            picture(button, QStringLiteral("button_%1_%2").arg(width).arg(rightToLeft ? "rtl" : "ltr"));
        const QRgb background = image.pixel(width / 2, 3);
        const int mid = image.height() / 2;
        const auto icon = columnsWhere(image, mid - 4, mid + 4,
                                       [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; });
        const auto ink = columnsWhere(image, 8, image.height() - 8, [&](QRgb p) {
            return colourDistance(p, background) > 120 && !(qRed(p) > 200 && qGreen(p) < 60);
        }, 22, width - 22);
        ASSERT_TRUE(icon && ink) << width;
        if (rightToLeft) {
            EXPECT_LT(ink->second, icon->first) << "label before the icon, right to left " << width;
            EXPECT_LE(icon->first - ink->second, 10) << width;
        } else {
            EXPECT_GT(ink->first, icon->second) << "label after the icon " << width;
            EXPECT_LE(ink->first - icon->second, 10) << width;
        }
        const int groupCentre = (std::min(icon->first, ink->first) + std::max(icon->second, ink->second)) / 2;
        EXPECT_NEAR(groupCentre, width / 2, 6) << width;
        delete button;
    }
}

// A button given a start-aligned sheet shows its icon at its start edge and
// its label beside it, inside; a language switch mirrors it, without and
// with an icon (a side picked from the direction once stayed at the far edge).
TEST_P(KitDirection, aStartAlignedButtonKeepsItsIconAndLabelAtItsStartThroughASwitch)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    for (const bool withIcon : {true, false}) {
        SCOPED_TRACE(withIcon ? "icon" : "no icon");
        auto* button = new QPushButton(QStringLiteral("Maystro"));
        if (withIcon)
            button->setIcon(QIcon(red));
        button->setProperty("variant", QStringLiteral("text"));
        setStartAlignedSheet(button, QStringLiteral("padding: 10px;"));
        place(button, QSize(300, 44));
        const auto check = [&](bool rightToLeft) {
            const QImage image = picture(button, QStringLiteral("start_button_%1_%2")
                                                     .arg(withIcon ? "icon" : "text", rightToLeft ? "rtl" : "ltr"));
            const QRgb background = image.pixel(150, 3);
            const int mid = image.height() / 2;
            const auto isRed = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
            const auto icon = columnsWhere(image, mid - 4, mid + 4, isRed);
            const auto ink = columnsWhere(image, 8, image.height() - 8,
                                          [&](QRgb p) { return colourDistance(p, background) > 120 && !isRed(p); });
            ASSERT_TRUE(ink);
            ASSERT_EQ(icon.has_value(), withIcon);
            const int edge = rightToLeft ? 300 - 1 - std::max(ink->second, icon ? icon->second : 0)
                                         : std::min(ink->first, icon ? icon->first : 300);
            EXPECT_LE(edge, 20) << "the group stands at the start edge";
            EXPECT_LT(ink->second - ink->first, 150);
            if (icon) {
                EXPECT_TRUE(rightToLeft ? ink->second < icon->first : ink->first > icon->second)
                    << "the label follows the icon in reading order";
            }
        };
        check(rtl());
        selvo::testing::runTask(scope->setLanguage(rtl() ? Language::en : Language::ar));
        settle();
        ASSERT_EQ(button->isRightToLeft(), !rtl());
        check(!rtl());
        selvo::testing::runTask(scope->setLanguage(GetParam()));
        settle();
        delete button;
    }
}

TEST_P(KitDirection, directionalGlyphsMirrorRightToLeftWhoeverMadeThem)
{
    EXPECT_TRUE(icons::rounded("arrow_forward").mirrorInRtl);
    EXPECT_TRUE(icons::rounded("chevron_right").mirrorInRtl);
    EXPECT_TRUE(icons::thin(0xE13A).mirrorInRtl);
    EXPECT_FALSE(icons::rounded("save").mirrorInRtl);
    EXPECT_FALSE(icons::rounded("expand_more").mirrorInRtl);
    if (!iconFontsAvailable())
        GTEST_SKIP() << "no icon fonts";
    // Without a direction given, an icon follows the application's, a painted glyph its painter's.
    auto icon = [](std::optional<bool> rtl) {
        return glyphIcon(icons::rounded("arrow_forward"), Qt::black, 24, rtl).pixmap(24, 24).toImage();
    };
    auto painted = [](std::optional<Qt::LayoutDirection> direction, std::optional<bool> rtl) {
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        if (direction)
            p.setLayoutDirection(*direction);
        paintGlyph(p, QRectF(0, 0, 24, 24), icons::rounded("arrow_forward"), Qt::black, 24, rtl);
        return image;
    };
    // How far apart two drawings are: the sum of their alpha differences.
    auto apart = [](const QImage& a, const QImage& b) {
        const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
        long sum = 0;
        for (int j = 0; j < x.height(); ++j)
            for (int i = 0; i < x.width(); ++i)
                sum += std::abs(qAlpha(x.pixel(i, j)) - qAlpha(y.pixel(i, j)));
        return sum;
    };
    const QImage forward = icon(false);
    const QImage backward = icon(true);
    ASSERT_GT(apart(forward, backward), 2000) << "the arrow is not symmetric";
    const QImage followed = icon(std::nullopt);
    EXPECT_LT(apart(followed, rtl() ? backward : forward), apart(followed, rtl() ? forward : backward) / 4);
    const Qt::LayoutDirection direction = rtl() ? Qt::RightToLeft : Qt::LeftToRight;
    const QImage onPainter = painted(direction, std::nullopt);
    const QImage plain = painted(direction, false);
    const QImage flipped = painted(direction, true);
    EXPECT_LT(apart(onPainter, rtl() ? flipped : plain), apart(onPainter, rtl() ? plain : flipped) / 4);
}

// A glyph icon is painted when first drawn; it still answers and draws as the
// pixmap icon of the glyph in the direction it was made in, whatever changed since.
TEST_P(KitDirection, aGlyphIconDrawnLateIsThePixmapIconOfItsMaking)
{
    if (!iconFontsAvailable())
        GTEST_SKIP() << "no icon fonts";
    const Glyph arrow = icons::rounded("arrow_forward");
    const QIcon late = glyphIcon(arrow, Qt::darkGreen, 24);
    QPixmap made(24, 24);
    made.fill(Qt::transparent);
    {
        QPainter p(&made);
        paintGlyph(p, QRectF(0, 0, 24, 24), arrow, Qt::darkGreen, 24, rtl());
    }
    const QIcon eager(made);
    const Qt::LayoutDirection was = QGuiApplication::layoutDirection();
    QGuiApplication::setLayoutDirection(rtl() ? Qt::LeftToRight : Qt::RightToLeft);
    EXPECT_FALSE(late.isNull());
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
        EXPECT_EQ(late.availableSizes(mode), eager.availableSizes(mode)) << mode;
        for (const int side : {12, 24, 48}) {
            const QSize size(side, side);
            EXPECT_EQ(late.actualSize(size, mode), eager.actualSize(size, mode)) << side;
            EXPECT_EQ(late.pixmap(size, mode).toImage(), eager.pixmap(size, mode).toImage()) << mode << " " << side;
        }
    }
    auto drawn = [](const QIcon& icon) {
        QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        icon.paint(&p, QRect(2, 3, 36, 26), Qt::AlignRight | Qt::AlignBottom);
        return image;
    };
    EXPECT_EQ(drawn(late), drawn(eager));
    QGuiApplication::setLayoutDirection(was);
}

// The knob's side is the reader's, also for a switch laid against the
// application's direction (a row of fixed Arabic texts in an English window).
TEST_P(KitDirection, aSwitchShowsItsKnobOffAndOnAtItsReadingSide)
{
    for (const auto& [on, against] : {std::pair(false, false), std::pair(true, false), std::pair(false, true), std::pair(true, true)}) {
        auto* toggle = place(new ToggleSwitch, QSize(52, 32));
        if (against)
            toggle->setLayoutDirection(rtl() ? Qt::LeftToRight : Qt::RightToLeft);
        toggle->setChecked(on);
        const QImage image =
            picture(toggle, QStringLiteral("switch_%1_%2%3").arg(on).arg(rtl() ? "rtl" : "ltr").arg(against ? "_against" : ""));
        const QRgb knob = on ? colors().onPrimary.rgb() : colors().onSurfaceVariant.rgb();
        const QRgb track = on ? colors().primary.rgb() : colors().surfaceContainerHighest.rgb();
        ASSERT_GT(colourDistance(knob, track), 90) << "the knob reads on its track";
        const auto found = columnsWhere(image, 14, 18, [&](QRgb p) { return colourDistance(p, knob) < 30; }, 3, 49);
        ASSERT_TRUE(found) << "on " << on << ", against " << against;
        const double centre = (found->first + found->second) / 2.0;
        const bool atRight = on != rtl();
        if (atRight)
            EXPECT_GT(centre, 30) << "on " << on << ", against " << against;
        else
            EXPECT_LT(centre, 22) << "on " << on << ", against " << against;
        delete toggle;
    }
}

TEST_P(KitDirection, aDropDownDrawsItsArrowInsideItsRoundedEnd)
{
    for (const int width : {120, 320}) {
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("Livraison standard à domicile"), QStringLiteral("Express")});
        place(combo, QSize(width, 44));
        const QImage image = picture(combo, QStringLiteral("combo_%1_%2").arg(width).arg(rtl() ? "rtl" : "ltr"));
        const QRgb arrow = colors().onSurfaceVariant.rgb();
        const auto found = columnsWhere(image, 16, 28, [&](QRgb p) { return colourDistance(p, arrow) < 60; },
                                        rtl() ? 0 : width - 40, rtl() ? 40 : width);
        ASSERT_TRUE(found) << width;
        // Inside the end's curve, clear of the outline.
        if (rtl()) {
            EXPECT_GE(found->first, 6) << width;
        } else {
            EXPECT_LE(found->second, width - 7) << width;
        }
        // Nothing square over the rounded corner: outside the curve lies the window.
        const QRgb outside = image.pixel(rtl() ? 1 : width - 2, 1);
        EXPECT_LT(colourDistance(outside, image.pixel(width / 2, 0)), 24) << width;
        delete combo;
    }
    // The inspector's dense drop-down shows its arrow too.
    auto* dense = place(new EditorDropdown({{1, QStringLiteral("Start")}, {2, QStringLiteral("Centre")}}, 1, {}),
                        QSize(140, 32));
    const QImage image = picture(dense, QStringLiteral("dense_%1").arg(rtl() ? "rtl" : "ltr"));
    const auto found = columnsWhere(image, 12, 20, [&](QRgb p) {
        return colourDistance(p, colors().onSurfaceVariant.rgb()) < 60;
    }, rtl() ? 0 : 110, rtl() ? 30 : 140);
    EXPECT_TRUE(found);
}

// A drop-down laid against the application's direction lists its items in its
// own, whether opened by a press or a key; its list is made on that opening.
TEST_P(KitDirection, aDropDownOpensItsListInItsOwnDirection)
{
    const Qt::LayoutDirection against = rtl() ? Qt::LeftToRight : Qt::RightToLeft;
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        // Made in its window: a move would restyle it, and Qt makes the list on a restyle.
        auto* combo = new QComboBox(window.get());
        combo->addItems({QStringLiteral("Express"), QStringLiteral("Standard")});
        combo->setLayoutDirection(against);
        combo->setGeometry(10, 10, 200, 44);
        combo->show();
        settle();
#ifndef Q_OS_WIN
        EXPECT_EQ(combo->findChild<QAbstractItemView*>(), nullptr);  // the Windows build's Qt makes it as the drop-down shows
#endif
        if (byKey) {
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_F4);
        } else {
            QTest::mouseClick(combo, Qt::LeftButton);
        }
        ASSERT_TRUE(selvo::testing::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        EXPECT_EQ(combo->view()->window()->layoutDirection(), against);
        combo->hidePopup();
        delete combo;
    }
}

TEST_P(KitDirection, aSliderFillsFromItsStartSideToTheThumb)
{
    auto* slider = place(new EditorSlider(25, 0, 100, std::nullopt, {}), QSize(400, 20));
    const QImage image = picture(slider, QStringLiteral("slider_%1").arg(rtl() ? "rtl" : "ltr"));
    const QRgb fill = colors().primary.rgb();
    const int y = image.height() / 2;
    auto filledAt = [&](int x) { return colourDistance(image.pixel(x, y), fill) < 40; };
    // A quarter of the way from the start side: filled near the start, not near the end.
    EXPECT_EQ(filledAt(20), !rtl());
    EXPECT_EQ(filledAt(380), rtl());
}

// One text at the start or the end side of the widget, painted the ways rows
// paint: the painter's flags, a text option laid in the widget's direction,
// the kit's wrapped text.
class SidePainter final : public QWidget {
public:
    enum class Way { flags, option, wrapped };
    SidePainter(Way way, bool atEnd, QString text) : m_way(way), m_atEnd(atEnd), m_text(std::move(text)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        const Qt::LayoutDirection direction = layoutDirection();
        const Qt::Alignment side = (m_atEnd ? endSide(direction) : startSide(direction)) | Qt::AlignVCenter;
        switch (m_way) {
        case Way::flags: p.drawText(QRectF(rect()), int(side), m_text); break;
        case Way::option: {
            QTextOption option(side);
            option.setTextDirection(direction);
            p.drawText(QRectF(rect()), m_text, option);
            break;
        }
        case Way::wrapped: drawWrappedText(p, QRectF(rect()), int(side) | Qt::TextWordWrap, m_text); break;
        }
    }

private:
    Way m_way;
    bool m_atEnd;
    QString m_text;
};

TEST_P(KitDirection, aTextPaintedAtItsStartOrEndSideLandsThereHoweverItIsPainted)
{
    using Way = SidePainter::Way;
    for (const Way way : {Way::flags, Way::option, Way::wrapped})
        for (const bool atEnd : {false, true})
            for (const QString& text : {QStringLiteral("السعر"), QStringLiteral("3650DA")}) {
                auto* painted = place(new SidePainter(way, atEnd, text), QSize(300, 30));
                const QImage image = painted->grab().toImage().convertToFormat(QImage::Format_RGB32);
                const auto ink = columnsWhere(image, 0, image.height(), [](QRgb p) { return qGray(p) < 128; });
                ASSERT_TRUE(ink) << int(way);
                const bool onRight = rtl() != atEnd;
                if (onRight)
                    EXPECT_GT(ink->first, 200) << "way " << int(way) << " end " << atEnd << " " << text.toStdString();
                else
                    EXPECT_LT(ink->second, 100) << "way " << int(way) << " end " << atEnd << " " << text.toStdString();
                delete painted;
            }
}

// A busy button made without an icon keeps no room for one: its label stands
// centred (the shipping prices' Select and Selected), and busy it shows the
// logo in its place.
TEST_P(KitDirection, aBusyButtonWithoutAnIconCentresItsLabel)
{
    auto* button = place(new BusyButton(rtl() ? QStringLiteral("اختيار") : QStringLiteral("Select"), {}), QSize(200, 40));
    button->setProperty("variant", QStringLiteral("filled"));
    button->style()->unpolish(button);
    button->style()->polish(button);
    settle();
    EXPECT_TRUE(button->icon().isNull());
    const QImage image = picture(button, QStringLiteral("busy_button_") + (rtl() ? "rtl" : "ltr"));
    const QRgb fill = image.pixel(100, 4);
    const auto ink = columnsWhere(image, 10, 30, [&](QRgb p) { return colourDistance(p, fill) > 150; }, 20, 180);
    ASSERT_TRUE(ink);
    EXPECT_NEAR((ink->first + ink->second) / 2.0, 100, 3);
    button->setBusy(true);
    EXPECT_FALSE(button->icon().isNull()) << "busy, the logo takes the icon's place";
    button->setBusy(false);
    EXPECT_TRUE(button->icon().isNull());
}

// A row drawn through the glow mask (the stores home's "AI Tools" header) takes
// its row's height in a column, stands at the reading side, and redraws when
// its text changes.
TEST_P(KitDirection, aMaskedRowTakesItsHeightInAColumnAndFollowsItsText)
{
    auto* column = new QWidget;
    auto* box = new QVBoxLayout(column);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    auto* title = new QLabel(QStringLiteral("AI"));
    row->addWidget(title);
    row->addStretch();
    auto* mask = new NiceMask(header);
    box->addWidget(mask);
    box->addStretch();
    place(column, QSize(400, 120));
    ASSERT_GE(mask->height(), title->sizeHint().height()) << "the row is not squeezed away";
    const auto inkOf = [&] {
        const QImage image = mask->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb ground = image.pixel(image.width() / 2, 0);
        return columnsWhere(image, 0, image.height(), [&](QRgb p) { return colourDistance(p, ground) > 90; });
    };
    const auto shortInk = inkOf();
    ASSERT_TRUE(shortInk) << "the row is drawn";
    if (rtl())
        EXPECT_GT(shortInk->first, 300);
    else
        EXPECT_LT(shortInk->second, 100);
    title->setText(QStringLiteral("AI Tools and more tools"));
    settle();
    const auto longInk = inkOf();
    ASSERT_TRUE(longInk);
    EXPECT_GT(longInk->second - longInk->first, shortInk->second - shortInk->first + 40) << "the new text is drawn";
}

TEST_P(KitDirection, aLatinLabelStandsAtTheStartOfItsLayoutAndFollowsItsChanges)
{
    auto* name = place(new QLabel(QStringLiteral("Maystro")), QSize(300, 30));
    auto* centred = new QLabel(QStringLiteral("Express"));
    centred->setAlignment(Qt::AlignCenter);
    place(centred, QSize(300, 30));
    auto inkSide = [](QLabel* label) {
        const QImage image = picture(label, QStringLiteral("label_") + label->text());
        const QRgb background = image.pixel(0, 0);
        const auto ink = columnsWhere(image, 0, image.height(), [&](QRgb p) { return colourDistance(p, background) > 150; });
        return ink ? (ink->first + ink->second) / 2 : -1;
    };
    if (rtl())
        EXPECT_GT(inkSide(name), 220);
    else
        EXPECT_LT(inkSide(name), 80);
    EXPECT_NEAR(inkSide(centred), 150, 20);
    // The direction turned: the label follows.
    window->setLayoutDirection(rtl() ? Qt::LeftToRight : Qt::RightToLeft);
    settle();
    if (rtl())
        EXPECT_LT(inkSide(name), 80);
    else
        EXPECT_GT(inkSide(name), 220);
    EXPECT_EQ(centred->alignment(), Qt::AlignCenter);
}

// A quoted Latin name inside a wrapped Arabic question: at every width each
// quote stays beside the name on its own line (the opening one at the name's
// right, the closing one at its left) and no line is wider than the room.
TEST_P(KitDirection, aQuotedNameInAWrappedRightToLeftSentenceKeepsItsQuotesBesideIt)
{
    const QString name = QStringLiteral("Orders to the warehouse");
    const QString text = QString::fromUtf8("هل أنت متأكد من حذف webhook ") + quotedInRightToLeft(name) +
                         QString::fromUtf8("؟ لن تتمكن من التراجع عن هذا الإجراء.");
    const int open = int(text.indexOf(QLatin1Char('"')));
    const int close = int(text.lastIndexOf(QLatin1Char('"')));
    for (const int width : {160, 220, 260, 300, 340, 380, 600}) {
        QTextLayout layout(text, window->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            EXPECT_LE(line.naturalTextWidth(), width) << width;
        }
        layout.endLayout();
        // Each quote is drawn on the line of the name's first or last word, at its outer side.
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const auto span = [&](int from, int length) {
                QRectF box;
                for (const QGlyphRun& run : line.glyphRuns(from, length))
                    box |= run.boundingRect();
                return box;
            };
            const QRectF words = span(open + 1, int(name.size()));
            if (const QRectF quote = span(open, 1); !quote.isEmpty()) {
                ASSERT_FALSE(words.isEmpty()) << "the opening quote apart from the name, width " << width;
                EXPECT_GE(quote.center().x(), words.right() - 1) << "the opening quote at the name's right, " << width;
            }
            if (const QRectF quote = span(close, 1); !quote.isEmpty()) {
                ASSERT_FALSE(words.isEmpty()) << "the closing quote apart from the name, width " << width;
                EXPECT_LE(quote.center().x(), words.left() + 1) << "the closing quote at the name's left, " << width;
            }
        }
    }
    // Drawn wrapped, by a label or by a painted view, every line stands inside
    // the room and ends at its right edge.
    const int spacing = window->fontMetrics().lineSpacing();
    const auto checkLines = [&](const QImage& image, const char* what, int width) {
        const QRgb background = image.pixel(image.width() - 1, 0);
        for (int top = 0; top + spacing / 2 < image.height(); top += spacing) {
            const auto ink =
                columnsWhere(image, top, top + spacing, [&](QRgb p) { return colourDistance(p, background) > 100; });
            ASSERT_TRUE(ink) << what << width << " line at " << top;
            EXPECT_GT(ink->first, 0) << what << " runs out at the left edge, width " << width << ", line at " << top;
            EXPECT_GE(ink->second, width - 4) << what << " stops short of the right edge, width " << width << ", line at " << top;
        }
    };
    for (const int width : {220, 260, 282, 300, 340}) {
        auto* label = new QLabel(text);
        label->setWordWrap(true);
        label->setLayoutDirection(Qt::RightToLeft);
        place(label, QSize(width, label->heightForWidth(width)));
        checkLines(picture(label, QStringLiteral("quoted_%1").arg(width)), "label", width);
        QImage painted(width, label->height(), QImage::Format_RGB32);
        painted.fill(Qt::white);
        {
            QPainter painter(&painted);
            painter.setFont(label->font());
            painter.setLayoutDirection(Qt::RightToLeft);
            drawWrappedText(painter, painted.rect(), Qt::AlignLeading | Qt::AlignTop | Qt::TextWordWrap, text);
        }
        checkLines(painted, "painted", width);
        delete label;
    }
}

TEST_P(KitDirection, buttonsAreFortyHighUnlessGivenTheirOwnHeight)
{
    auto* layout = new QHBoxLayout(window.get());
    auto* free = new QPushButton(QStringLiteral("Free"));
    layout->addWidget(free);
    auto* chip = new QPushButton(QStringLiteral("Chip"));
    chip->setFixedHeight(30);
    layout->addWidget(chip);
    settle();
    EXPECT_EQ(free->height(), 40);
    EXPECT_EQ(chip->height(), 30);
}

TEST_P(KitDirection, anAmpersandInAButtonOrMenuTextStaysAnAmpersandAndNoShortcut)
{
    const QString text = QStringLiteral("Pixel & CAPI Setup");
    auto* layout = new QHBoxLayout(window.get());
    auto* early = new QPushButton(text);
    layout->addWidget(early);
    auto* later = new QPushButton(QStringLiteral("Later"));
    layout->addWidget(later);
    layout->addStretch();
    settle();
    later->setText(QStringLiteral("Sales & returns"));
    settle();
    auto* menu = new QMenu(window.get());
    QAction* action = menu->addAction(text);
    menu->popup(window->mapToGlobal(QPoint(10, 10)));
    settle();
    for (QPushButton* button : {early, later}) {
        EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty()) << button->text().toStdString();
        QString shown = button->text();
        shown.replace(QLatin1String("&&"), QLatin1String("&"));
        EXPECT_TRUE(shown == text || shown == QLatin1String("Sales & returns")) << shown.toStdString();
        // Measured with its ampersand: the button holds the whole text.
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(shown)) << shown.toStdString();
    }
    EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty()) << action->text().toStdString();
    menu->close();

    // Qt's own dialogs write their texts with shortcut marks: kept so, never shown.
    auto* picker = new QColorDialog(window.get());
    picker->setWindowFlags(Qt::Widget);
    picker->setOption(QColorDialog::DontUseNativeDialog, true);
    layout->addWidget(picker);
    picker->show();
    settle();
    const QList<QPushButton*> own = picker->findChildren<QPushButton*>();
    ASSERT_FALSE(own.isEmpty());
    for (QPushButton* button : own)
        EXPECT_FALSE(button->text().contains(QLatin1String("&&"))) << button->text().toStdString();

    // So does a text field's own menu ("&Undo", "Cu&t"): its marks stay marks,
    // the menu showed "&Undo" with its ampersand.
    auto* line = new QLineEdit(window.get());
    auto* box = new QPlainTextEdit(window.get());
    for (QMenu* edits : {line->createStandardContextMenu(), box->createStandardContextMenu()}) {
        edits->popup(window->mapToGlobal(QPoint(10, 10)));
        settle();
        ASSERT_FALSE(edits->actions().isEmpty());
        for (const QAction* own : edits->actions())
            EXPECT_FALSE(own->text().contains(QLatin1String("&&"))) << own->text().toStdString();
        EXPECT_FALSE(QKeySequence::mnemonic(edits->actions().constFirst()->text()).isEmpty())
            << edits->actions().constFirst()->text().toStdString();
        edits->close();
        delete edits;
    }
}

// A label too long for the row beside the logo keeps one line on a row of its
// own under the logo, at the same end, never wrapped inside its pill; only a
// card narrower than the label cuts it, at the label's own end.
TEST_P(KitDirection, anIntegrationCardsLongActionLabelTakesARowUnderTheLogoOnOneLine)
{
    const QString label = rtl() ? QStringLiteral("إعداد تكامل الذكاء الاصطناعي")
                                : QStringLiteral("Configurer l'intégration IA");
    struct Case {
        int width;
        bool below;
        bool cut;
    } cases[] = {{420, false, false}, {260, true, false}, {150, true, true}};
    for (const Case& c : cases) {
        auto* card = new IntegrationCard({.logo = new QLabel(QStringLiteral("L")), .onAction = [] {}, .actionLabel = label,
                                          .actionIcon = icons::rounded("link")});
        place(card, QSize(c.width, 200));
        auto* button = qobject_cast<QPushButton*>(card->actionButton());
        ASSERT_TRUE(button);
        picture(card, QStringLiteral("integration_card_%1_%2").arg(c.width).arg(rtl() ? "rtl" : "ltr"));
        EXPECT_FALSE(button->text().contains(QLatin1Char('\n'))) << c.width;
        EXPECT_EQ(button->text() == label, !c.cut) << c.width;
        EXPECT_EQ(button->text().contains(QChar(0x2026)), c.cut) << c.width;
        EXPECT_EQ(button->toolTip(), label);
        EXPECT_GE(button->width(), button->sizeHint().width()) << c.width;
        // The button stands whole inside the card, at its end, beside or under the logo.
        const QRect box(button->mapTo(card, QPoint()), button->size());
        const QWidget* logo = card->findChild<QWidget*>(QStringLiteral("integrationCardLogo"));
        const QRect logoBox(logo->mapTo(card, QPoint()), logo->size());
        EXPECT_TRUE(card->rect().contains(box)) << c.width;
        EXPECT_EQ(box.top() >= logoBox.bottom(), c.below) << c.width;
        if (rtl())
            EXPECT_LT(box.center().x(), c.width / 2) << c.width;
        else
            EXPECT_GT(box.center().x(), c.width / 2) << c.width;
        delete card;
    }
}

// Margins are written for reading from the left; a view read from the right
// has its layouts' margins and its own on the mirrored sides, also those its
// code sets later and those of a row inside, and they follow a language switch.
TEST_P(KitDirection, marginsWrittenForTheLeftStandOnTheReadingSides)
{
    auto* bar = new QWidget;
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 4, 0);
    row->setSpacing(0);
    auto* first = new QWidget(bar);
    first->setFixedSize(30, 20);
    row->addWidget(first);
    row->addStretch();
    auto* last = new QWidget(bar);
    last->setFixedSize(30, 20);
    row->addWidget(last);
    column->addLayout(row);
    place(bar, QSize(300, 40));
    const auto gaps = [&](bool fromRight) {
        const int left = first->x();
        const int right = bar->width() - last->geometry().right() - 1;
        const int leftOfLast = last->x();
        // start gap before the first item, end gap after the last
        return fromRight ? std::make_pair(bar->width() - first->geometry().right() - 1, leftOfLast)
                         : std::make_pair(left, right);
    };
    EXPECT_EQ(gaps(rtl()), std::make_pair(16, 4));

    row->setContentsMargins(8, 0, 2, 0);
    settle();
    EXPECT_EQ(gaps(rtl()), std::make_pair(8, 2)) << "margins set later";

    bar->setContentsMargins(10, 0, 0, 0);
    settle();
    EXPECT_EQ(rtl() ? bar->width() - bar->contentsRect().right() - 1 : bar->contentsRect().left(), 10) << "the widget's own";

    selvo::testing::runTask(scope->setLanguage(rtl() ? Language::en : Language::ar));
    settle();
    EXPECT_EQ(gaps(!rtl()), std::make_pair(18, 2)) << "after the switch";
}

INSTANTIATE_TEST_SUITE_P(Directions, KitDirection, ::testing::Values(Language::en, Language::ar),
                         [](const auto& info) { return info.param == Language::ar ? "rtl" : "ltr"; });

}  // namespace
}  // namespace selvo::ui::testing
