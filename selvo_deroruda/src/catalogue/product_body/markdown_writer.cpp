#include "selvo_deroruda/src/catalogue/product_body/markdown_writer.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace selvo::body {
namespace {

constexpr std::array<InlineStyle, 5> kMarkerOrder = {InlineStyle::code, InlineStyle::bold, InlineStyle::italics,
                                                     InlineStyle::strikethrough, InlineStyle::underline};

QLatin1StringView marker(InlineStyle style)
{
    switch (style) {
    case InlineStyle::code: return QLatin1StringView("`");
    case InlineStyle::bold: return QLatin1StringView("**");
    case InlineStyle::italics: return QLatin1StringView("*");
    case InlineStyle::strikethrough: return QLatin1StringView("~");
    case InlineStyle::underline:  // written by underlineMarker(): not Latin-1 as UTF-8
    case InlineStyle::link: break;
    }
    return QLatin1StringView();
}

const QString& underlineMarker()
{
    static const QString m(QChar(0x00AC));
    return m;
}

void appendMarker(QString& out, InlineStyle style)
{
    if (style == InlineStyle::underline)
        out += underlineMarker();
    else
        out += marker(style);
}

struct Active final {
    std::array<bool, 5> on{};
    const StyleRange* link = nullptr;
};

Active activeAt(const StyledText& t, int pos)
{
    Active a;
    for (const StyleRange& r : t.ranges) {
        if (r.start > pos || pos >= r.end)
            continue;
        if (r.style == InlineStyle::link)
            a.link = a.link ? a.link : &r;
        else
            a.on[static_cast<std::size_t>(std::find(kMarkerOrder.begin(), kMarkerOrder.end(), r.style) - kMarkerOrder.begin())] = true;
    }
    return a;
}

void closeStyles(QString& out, const Active& from, const Active& to)
{
    const bool linkEnds = from.link && (!to.link || to.link->url != from.link->url);
    for (std::size_t i = kMarkerOrder.size(); i-- > 0;)
        if (from.on[i] && (!to.on[i] || linkEnds))
            appendMarker(out, kMarkerOrder[i]);
    if (linkEnds)
        out += QStringLiteral("](") + from.link->url + QLatin1Char(')');
}

void openStyles(QString& out, const Active& from, const Active& to)
{
    const bool linkBegins = to.link && (!from.link || to.link->url != from.link->url);
    if (linkBegins)
        out += QLatin1Char('[');
    for (std::size_t i = 0; i < kMarkerOrder.size(); ++i)
        if (to.on[i] && (!from.on[i] || linkBegins))
            appendMarker(out, kMarkerOrder[i]);
}

}  // namespace

QString writeInlineText(const StyledText& t)
{
    QString out;
    out.reserve(t.text.size() + 16);
    if (t.ranges.empty()) {
        for (QChar c : t.text) {
            if (c == QLatin1Char('\n'))
                out += QStringLiteral("  \n");
            else
                out += c;
        }
        return out;
    }
    Active previous;
    const int n = static_cast<int>(t.text.size());
    for (int i = 0; i <= n; ++i) {
        const Active now = i < n ? activeAt(t, i) : Active{};
        closeStyles(out, previous, now);
        openStyles(out, previous, now);
        previous = now;
        if (i == n)
            break;
        const QChar c = t.text[i];
        if (c == QLatin1Char('\n'))
            out += QStringLiteral("  \n");
        else
            out += c;
    }
    return out;
}

QString writeMarkdown(const BodyDocument& document)
{
    QString out;
    const auto& blocks = document.blocks;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        const Block* next = i + 1 < blocks.size() ? &blocks[i + 1] : nullptr;
        if (i > 0)
            out += QLatin1Char('\n');
        if (const auto* image = b.image()) {
            out += QStringLiteral("![") + image->alt + QStringLiteral("](") + image->url + QLatin1Char(')');
        } else if (std::holds_alternative<RuleBlock>(b.content)) {
            out += QStringLiteral("---");
        } else if (const auto* li = b.listItem()) {
            out += QString(2 * (li->indent + 1), QLatin1Char(' '));
            out += li->kind == ListKind::unordered ? QStringLiteral("* ") : QStringLiteral("1. ");
            out += writeInlineText(li->text);
            const ListItemBlock* nextItem = next ? next->listItem() : nullptr;
            if (next && (!nextItem || nextItem->kind != li->kind))
                out += QLatin1Char('\n');
        } else if (const auto* p = b.paragraph()) {
            if (const int level = headingLevel(p->type)) {
                out += QString(level, QLatin1Char('#')) + QLatin1Char(' ') + writeInlineText(p->text);
            } else if (p->type == ParagraphType::blockquote) {
                out += QStringLiteral("> ") + writeInlineText(p->text);
            } else if (p->type == ParagraphType::code) {
                out += QStringLiteral("```\n") + p->text.text + QStringLiteral("\n```");
            } else {
                out += writeInlineText(p->text);
            }
            if (next)
                out += QLatin1Char('\n');
        }
    }
    return out;
}

QString bodyMarkdownOf(const BodyDocument& document)
{
    static const QRegularExpression image(QStringLiteral(R"((!\[.*?\]\(.*?\)))"));
    QString written = writeMarkdown(document);
    if (!written.contains(QStringLiteral("![")))
        return written;
    return written.replace(image, QStringLiteral("\n\\1\n"));
}

}  // namespace selvo::body
