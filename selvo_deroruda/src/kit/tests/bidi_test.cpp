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

}  // namespace
}  // namespace selvo::ui::testing
