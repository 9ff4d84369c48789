#include "selvo_deroruda/src/core/bidi.h"

#include <QFontMetricsF>
#include <QList>

#include <algorithm>

namespace selvo::ui {

namespace {

constexpr QChar kLeftToRightEmbedding(0x202A);
constexpr QChar kRightToLeftEmbedding(0x202B);
constexpr QChar kPopDirectional(0x202C);

bool rightToLeftLetter(QChar c)
{
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
}

bool runCore(QChar c)
{
    return c.direction() == QChar::DirL || c.direction() == QChar::DirEN;
}

bool explicitControl(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

}  // namespace

QString leftToRightRunsKept(const QString& text)
{
    if (std::any_of(text.begin(), text.end(), explicitControl))
        return text;
    // Words: [start, end) between white space.
    struct Word {
        qsizetype start, end;
        bool leftToRight;
    };
    QList<Word> words;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        Word w{i, i, false};
        bool core = false, rtl = false;
        while (i < text.size() && !text[i].isSpace()) {
            core = core || runCore(text[i]);
            rtl = rtl || rightToLeftLetter(text[i]);
            ++i;
        }
        w.end = i;
        w.leftToRight = core && !rtl;
        words.push_back(w);
    }
    QString out;
    out.reserve(text.size() + 8);
    qsizetype copied = 0;
    for (qsizetype k = 0; k < words.size();) {
        if (!words[k].leftToRight) {
            ++k;
            continue;
        }
        qsizetype last = k;
        while (last + 1 < words.size() && words[last + 1].leftToRight)
            ++last;
        qsizetype start = words[k].start;
        while (start < words[k].end && !runCore(text[start]) && text[start].direction() != QChar::DirES &&
               text[start].direction() != QChar::DirET)
            ++start;
        qsizetype end = words[last].end;
        while (end > start && !runCore(text[end - 1]))
            --end;
        // Letters alone keep their order already; digits and the spaces
        // between them are what the right-to-left paragraph turns around.
        const QStringView run = QStringView(text).mid(start, end - start);
        if (std::none_of(run.begin(), run.end(), [](QChar c) { return c.direction() == QChar::DirEN; })) {
            k = last + 1;
            continue;
        }
        out += QStringView(text).mid(copied, start - copied);
        out += kLeftToRightEmbedding;
        out += run;
        out += kPopDirectional;
        copied = end;
        k = last + 1;
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

QString elidedInOwnDirection(const QFontMetricsF& metrics, const QString& text, double width)
{
    const bool rtl = text.isRightToLeft();
    const QString cut = metrics.elidedText(text, Qt::ElideRight, width);
    const QString kept = leftToRightRunsKept(cut);
    if (kept.isEmpty())
        return kept;
    return (rtl ? kRightToLeftEmbedding : kLeftToRightEmbedding) + kept + kPopDirectional;
}

QString joinedInOwnDirections(const QStringList& parts, const QString& separator, Qt::LayoutDirection direction)
{
    QString out(direction == Qt::RightToLeft ? QChar(0x200F) : QChar(0x200E));
    bool first = true;
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        if (!first)
            out += separator;
        first = false;
        out += (part.isRightToLeft() ? kRightToLeftEmbedding : kLeftToRightEmbedding) + part + kPopDirectional;
    }
    return out;
}

}  // namespace selvo::ui
