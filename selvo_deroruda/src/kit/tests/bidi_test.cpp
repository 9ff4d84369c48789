// Left-to-right runs and cut names inside either reading direction, checked on
// where Qt lays their characters out.

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/kit_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QTextLayout>

namespace selvo::ui::testing {
namespace {

// The visible characters of `shown` from left to right as laid out on one
// line in `direction`, controls left out.
QString readLeftToRight(const QString& shown, Qt::LayoutDirection direction)
{
    QTextLayout layout(shown, QApplication::font());
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    std::vector<std::pair<double, QChar>> placed;
    for (int i = 0; i < shown.size(); ++i) {
        if (shown[i].category() == QChar::Other_Format || shown[i].isSpace())
            continue;
        const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
        if (!runs.isEmpty() && !runs.front().positions().isEmpty())
            placed.emplace_back(runs.front().positions().front().x(), shown[i]);
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString out;
    for (const auto& [x, c] : placed)
        out += c;
    return out;
}

// `text` without white space.
QString packed(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

QString strip(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c.category() != QChar::Other_Format)
            out += c;
    return out;
}

struct RunCase {
    const char* label;
    QString text;
    QString run;  // drawn left to right as it is written, in both directions
};

TEST(Bidi, leftToRightRunsKeepTheirOrderInsideRightToLeftTextAndLeftToRight)
{
    const std::vector<RunCase> cases = {
        {"phone alone", QStringLiteral("0550 12 34 54"), QStringLiteral("0550 12 34 54")},
        {"phone after a label", QStringLiteral("الهاتف: 0550 12 34 54"), QStringLiteral("0550 12 34 54")},
        {"international phone", QStringLiteral("اتصل على +213 550 12 34 54 الآن"), QStringLiteral("+213 550 12 34 54")},
        {"e-mail", QStringLiteral("البريد: nour.shop@mail.dz"), QStringLiteral("nour.shop@mail.dz")},
        {"amount", QStringLiteral("المجموع 1 200 DA"), QStringLiteral("1 200 DA")},
        {"reference", QStringLiteral("الطلب #A12 345"), QStringLiteral("#A12 345")},
        {"address", QStringLiteral("12 Rue Didouche Mourad، الجزائر"), QStringLiteral("12 Rue Didouche Mourad")},
        {"names in brackets with a slash", QStringLiteral("تُرسل إلى Google (Google Cloud / Gemini AI) لتوليد الصور"),
         QStringLiteral("Google (Google Cloud / Gemini AI)")},
        {"bracketed name first", QStringLiteral("(ZR Express) شركة التوصيل"), QStringLiteral("(ZR Express)")},
        {"path with its leading slash", QStringLiteral("لا توجد صفحة في العنوان /stores/s1/overview."),
         QStringLiteral("/stores/s1/overview")},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QString kept = leftToRightRunsKept(c.text);
        EXPECT_EQ(strip(kept), c.text) << "only direction marks are added";
        for (Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
            SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
            EXPECT_TRUE(readLeftToRight(kept, direction).contains(packed(c.run))) << readLeftToRight(kept, direction).toStdString();
        }
    }
    // The fault itself: without the helper the phone's groups come out reversed.
    EXPECT_FALSE(readLeftToRight(QStringLiteral("0550 12 34 54"), Qt::RightToLeft).contains(QStringLiteral("055012")));
}

TEST(Bidi, aSentencesClosingStopStaysOutsideTheRunAndMarkedTextIsLeftAlone)
{
    const QString stop = leftToRightRunsKept(QStringLiteral("اتصل على 0550."));
    EXPECT_TRUE(stop.endsWith(QStringLiteral("0550") + QChar(0x202C) + QLatin1Char('.')));
    const QString arabic = QStringLiteral("طلب جديد");
    EXPECT_EQ(leftToRightRunsKept(arabic), arabic);
    const QString marked = QChar(0x2066) + QStringLiteral("0550 12") + QChar(0x2069) + QStringLiteral(" هاتف");
    EXPECT_EQ(leftToRightRunsKept(marked), marked);
    EXPECT_EQ(leftToRightRunsKept(QString()), QString());
}

// A sentence reads in its own direction in a paragraph of either direction:
// an English one in Arabic with its stop at its end, an Arabic one opened by a
// Latin name right to left in Arabic, an Arabic one in French right to left.
TEST(Bidi, aSentenceReadsInItsOwnDirectionInEitherParagraph)
{
    const QString arabic = QStringLiteral("حدث خطأ. أعد المحاولة.");
    const QString arabicSeen = readLeftToRight(arabic, Qt::RightToLeft);
    const QString delivery = QStringLiteral("للتوصيل");
    const QString link = QStringLiteral("ربط");
    struct Case {
        const char* label;
        QString text;
        Qt::LayoutDirection paragraph;
        QString seen;  // left to right, without spaces
    } cases[] = {
        {"English in Arabic", QStringLiteral("Network error. Please check your connection."), Qt::RightToLeft,
         QStringLiteral("Networkerror.Pleasecheckyourconnection.")},
        {"English with a bracket in Arabic", QStringLiteral("Send (3)"), Qt::RightToLeft, QStringLiteral("Send(3)")},
        {"a percentage in Arabic", QStringLiteral("42.5%"), Qt::RightToLeft, QStringLiteral("42.5%")},
        {"a phone alone in Arabic", QStringLiteral("0550 12 34"), Qt::RightToLeft, QStringLiteral("05501234")},
        {"Arabic in Arabic", arabic, Qt::RightToLeft, arabicSeen},
        {"Arabic opened by a Latin name in Arabic", QStringLiteral("Maystro ") + delivery, Qt::RightToLeft,
         readLeftToRight(delivery, Qt::RightToLeft) + QStringLiteral("Maystro")},
        {"a phone in Arabic", QStringLiteral("الهاتف 0550 12"), Qt::RightToLeft,
         QStringLiteral("055012") + readLeftToRight(QStringLiteral("الهاتف"), Qt::RightToLeft)},
        {"Arabic in French", arabic, Qt::LeftToRight, arabicSeen},
        {"Arabic with a Latin name in French", link + QStringLiteral(" Facebook"), Qt::LeftToRight,
         QStringLiteral("Facebook") + readLeftToRight(link, Qt::RightToLeft)},
        {"French in French", QStringLiteral("Fichier supprimé."), Qt::LeftToRight, QStringLiteral("Fichiersupprimé.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString shown = shownInParagraph(c.text, c.paragraph);
        EXPECT_EQ(strip(shown), c.text) << "only direction marks are added";
        EXPECT_EQ(readLeftToRight(shown, c.paragraph), c.seen) << readLeftToRight(shown, c.paragraph).toStdString();
    }
    // The fault itself: laid right to left as it is, the English stop comes first.
    EXPECT_EQ(readLeftToRight(cases[0].text, Qt::RightToLeft).front(), QLatin1Char('.'));
}

struct ElideCase {
    const char* label;
    QString text;
    Qt::LayoutDirection paragraph;
};

TEST(Bidi, aCutTextLosesItsOwnEndWithTheEllipsisThereInEitherParagraph)
{
    const QFontMetricsF metrics(QApplication::font());
    const QString latin = QStringLiteral("Boutique Nour El Houda");
    const QString arabic = QStringLiteral("متجر النور للألبسة التقليدية");
    const std::vector<ElideCase> cases = {
        {"Latin in Arabic", latin, Qt::RightToLeft},
        {"Latin in French", latin, Qt::LeftToRight},
        {"Arabic in Arabic", arabic, Qt::RightToLeft},
        {"Arabic in French", arabic, Qt::LeftToRight},
    };
    for (const ElideCase& c : cases) {
        SCOPED_TRACE(c.label);
        const double width = metrics.horizontalAdvance(c.text) * 0.6;
        const QString shown = elidedInOwnDirection(metrics, c.text, width);
        const QString visible = strip(shown);
        ASSERT_TRUE(visible.endsWith(QChar(0x2026)));
        EXPECT_TRUE(c.text.startsWith(visible.chopped(1))) << "the start is kept";
        // The marks take no room: it fits as Qt's own cut does.
        EXPECT_LE(metrics.horizontalAdvance(shown),
                  metrics.horizontalAdvance(metrics.elidedText(c.text, Qt::ElideRight, width)) + 1);
        const QString seen = readLeftToRight(shown, c.paragraph);
        // The ellipsis stands where the text's own reading ends.
        if (c.text.isRightToLeft())
            EXPECT_EQ(seen.front(), QChar(0x2026)) << seen.toStdString();
        else
            EXPECT_EQ(seen.back(), QChar(0x2026)) << seen.toStdString();
    }
    EXPECT_EQ(strip(elidedInOwnDirection(metrics, latin, 100000)), latin);
    // Uncut, a Latin text ending in dots keeps them at its end in an Arabic row.
    const QString seen = readLeftToRight(elidedInOwnDirection(metrics, QStringLiteral("Sac en ..."), 100000), Qt::RightToLeft);
    EXPECT_EQ(seen, QStringLiteral("Sacen...")) << seen.toStdString();
}

// A wilaya (Arabic) and a commune (Latin) joined for a French or an Arabic row,
// laid out as a painter does (in the row's direction) and as a text document
// does (in the direction of the first letter).
TEST(Bidi, partsJoinedInTheirOwnDirectionsReadInTheRowsOrder)
{
    const QString wilaya = QStringLiteral("الجزائر");
    const QString commune = QStringLiteral("Ain Benian");
    const QString wilayaSeen = readLeftToRight(wilaya, Qt::RightToLeft);
    // Right to left the comma is the Arabic one.
    const QString arabicComma(QChar(0x060C));
    struct Case {
        Qt::LayoutDirection row;
        QString seen;
        QString comma;
    } cases[] = {
        {Qt::LeftToRight, wilayaSeen + QStringLiteral(",AinBenian"), QStringLiteral(",")},
        {Qt::RightToLeft, QStringLiteral("AinBenian") + arabicComma + wilayaSeen, arabicComma},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row == Qt::RightToLeft ? "Arabic row" : "French row");
        const QString joined = joinedInOwnDirections({wilaya, commune}, QStringLiteral(", "), c.row);
        EXPECT_EQ(strip(joined), wilaya + c.comma + QStringLiteral(" ") + commune) << "only direction marks are added";
        for (Qt::LayoutDirection laid : {c.row, Qt::LayoutDirectionAuto})
            EXPECT_EQ(readLeftToRight(joined, laid), c.seen) << readLeftToRight(joined, laid).toStdString();
    }
    // The fault itself: a plain join in a text document runs right to left from the wilaya.
    EXPECT_NE(readLeftToRight(wilaya + QStringLiteral(", ") + commune, Qt::LayoutDirectionAuto), cases[0].seen);
    EXPECT_EQ(strip(joinedInOwnDirections({QString(), commune}, QStringLiteral(", "), Qt::LeftToRight)), commune);
}

TEST(Bidi, aRightToLeftLabelDrawsAPhoneInItsWrittenOrder)
{
    installKitStyle(qobject_cast<QApplication*>(QCoreApplication::instance()));
    // Two labels alike but for the phone's digits' order: the kit's label
    // drawing must show "0550 12" where a reversed drawing shows "12 0550".
    auto draw = [](const QString& text) {
        QLabel label(text);
        label.setLayoutDirection(Qt::RightToLeft);
        label.resize(300, 30);
        return label.grab().toImage();
    };
    const QImage phone = draw(QStringLiteral("0550 12"));
    QImage reference(phone.size(), phone.format());
    {
        QLabel label;
        label.setLayoutDirection(Qt::LeftToRight);
        label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label.setText(QStringLiteral("0550 12"));
        label.resize(300, 30);
        reference = label.grab().toImage();
    }
    EXPECT_EQ(phone, reference);
}

// A label draws a sentence as a label of the sentence's own direction does, at
// the same side, wrapped or not: an English error in an Arabic card ends with
// its full stop, an Arabic sentence opened by a Latin name reads right to left
// (as with a right-to-left mark before it), an Arabic one in a French card
// keeps its own direction.
TEST(Bidi, aLabelDrawsASentenceInItsOwnDirectionWrappedOrNot)
{
    installKitStyle(qobject_cast<QApplication*>(QCoreApplication::instance()));
    auto draw = [](const QString& text, Qt::LayoutDirection direction, bool wrap, int width) {
        QLabel label;
        label.setLayoutDirection(direction);
        label.setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        label.setWordWrap(wrap);
        label.setText(text);
        label.resize(width, wrap ? label.heightForWidth(width) : 30);
        return label.grab().toImage();
    };
    const QString english = QStringLiteral("Network error. Please check your connection.");
    const QString arabic = QStringLiteral("حدث خطأ غير متوقع. الرجاء المحاولة مرة أخرى.");
    const QString named = QStringLiteral("Zimou Express غير مفعل أو غير مهيأ");
    const int twoLines = QFontMetrics(QApplication::font()).horizontalAdvance(english) * 2 / 3;
    struct Case {
        const char* label;
        QString text;
        Qt::LayoutDirection layout;
        bool wrap;
        int width;
        QString reference;  // drawn in the reference direction
        Qt::LayoutDirection referenceLayout;
    } cases[] = {
        {"English in an Arabic label", english, Qt::RightToLeft, true, 600, english, Qt::LeftToRight},
        {"English over two lines", english, Qt::RightToLeft, true, twoLines, english, Qt::LeftToRight},
        {"English unwrapped", english, Qt::RightToLeft, false, 600, english, Qt::LeftToRight},
        {"Arabic opened by a Latin name", named, Qt::RightToLeft, false, 600, QChar(0x200F) + named, Qt::RightToLeft},
        {"Arabic in a French label", arabic, Qt::LeftToRight, true, 600, arabic, Qt::RightToLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(draw(c.text, c.layout, c.wrap, c.width), draw(c.reference, c.referenceLayout, c.wrap, c.width));
    }
}

}  // namespace
}  // namespace selvo::ui::testing
