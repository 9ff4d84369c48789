#include "selvo_deroruda/src/kit/core/bidi.h"

#include "selvo_deroruda/src/kit/core/text_fit.h"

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
    // Words: [start, end) between white space. A neutral word holds neither
    // direction's letters nor digits ("/", "-", "&").
    enum class Kind { leftToRight, neutral, other };
    struct Word {
        qsizetype start, end;
        Kind kind;
    };
    QList<Word> words;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        Word w{i, i, Kind::other};
        bool core = false, rtl = false;
        while (i < text.size() && !text[i].isSpace()) {
            core = core || runCore(text[i]);
            rtl = rtl || rightToLeftLetter(text[i]);
            ++i;
        }
        w.end = i;
        w.kind = core && !rtl ? Kind::leftToRight : !core && !rtl ? Kind::neutral : Kind::other;
        words.push_back(w);
    }
    // The next left-to-right word from `from` over neutral ones only, or -1.
    const auto nextLeftToRight = [&words](qsizetype from) -> qsizetype {
        for (qsizetype j = from; j < words.size(); ++j) {
            if (words[j].kind == Kind::leftToRight)
                return j;
            if (words[j].kind == Kind::other)
                return -1;
        }
        return -1;
    };
    QString out;
    out.reserve(text.size() + 8);
    qsizetype copied = 0;
    for (qsizetype k = 0; k < words.size();) {
        if (words[k].kind != Kind::leftToRight) {
            ++k;
            continue;
        }
        // "Google Cloud / Gemini AI" is one run: neutral words between two
        // left-to-right ones belong to it.
        qsizetype last = k;
        for (qsizetype next = nextLeftToRight(last + 1); next >= 0; next = nextLeftToRight(last + 1))
            last = next;
        qsizetype start = words[k].start;
        // A path's leading slash opens its run too ("/stores/s1").
        while (start < words[k].end && !runCore(text[start]) && text[start].direction() != QChar::DirES &&
               text[start].direction() != QChar::DirET && text[start].category() != QChar::Punctuation_Open &&
               text[start] != QLatin1Char('/'))
            ++start;
        // A closing bracket whose opening one is inside the run stays in it;
        // other closing punctuation (a sentence's full stop) stays outside.
        qsizetype end = words[last].end;
        qsizetype open = 0;
        qsizetype coreEnd = start;
        for (qsizetype i = start; i < end; ++i) {
            const QChar c = text[i];
            if (c.category() == QChar::Punctuation_Open)
                ++open;
            if (runCore(c) || (c.category() == QChar::Punctuation_Close && open > 0)) {
                if (c.category() == QChar::Punctuation_Close)
                    --open;
                coreEnd = i + 1;
            }
        }
        end = coreEnd;
        // Letters alone keep their order already; digits and the spaces
        // between them are what the right-to-left paragraph turns around, and
        // a bracket at the run's edge takes the paragraph's direction.
        const QStringView run = QStringView(text).mid(start, end - start);
        const bool turned = std::any_of(run.begin(), run.end(), [](QChar c) {
            return c.direction() == QChar::DirEN || c.category() == QChar::Punctuation_Open ||
                   c.category() == QChar::Punctuation_Close;
        });
        if (!turned) {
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

QString shownInParagraph(const QString& text, Qt::LayoutDirection direction)
{
    if (std::any_of(text.begin(), text.end(), explicitControl))
        return text;
    if (direction != Qt::RightToLeft)
        return text.isRightToLeft() ? kRightToLeftEmbedding + text + kPopDirectional : text;
    if (!text.isEmpty() && std::none_of(text.begin(), text.end(), rightToLeftLetter))
        return kLeftToRightEmbedding + text + kPopDirectional;
    return leftToRightRunsKept(text);
}

QString elidedInOwnDirection(const QFontMetricsF& metrics, const QString& text, double width)
{
    const bool rtl = text.isRightToLeft();
    const QString cut = metrics.elidedText(text, Qt::ElideRight, width);
    if (textCutsHeard() && cut != text && cut.size() - 1 < std::min<qsizetype>(3, text.size()))
        reportTextCut(text, width);
    const QString kept = leftToRightRunsKept(cut);
    if (kept.isEmpty())
        return kept;
    return (rtl ? kRightToLeftEmbedding : kLeftToRightEmbedding) + kept + kPopDirectional;
}

QString joinedInOwnDirections(const QStringList& parts, const QString& separator, Qt::LayoutDirection direction)
{
    QString out(direction == Qt::RightToLeft ? QChar(0x200F) : QChar(0x200E));
    QString between = separator;
    if (direction == Qt::RightToLeft)
        between.replace(QLatin1Char(','), QChar(0x060C));  // the Arabic comma
    bool first = true;
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        if (!first)
            out += between;
        first = false;
        out += (part.isRightToLeft() ? kRightToLeftEmbedding : kLeftToRightEmbedding) + part + kPopDirectional;
    }
    return out;
}

}  // namespace selvo::ui
