#include "selvo_deroruda/src/catalogue/product_body/body_document.h"

#include <QUuid>

#include <algorithm>
#include <tuple>

namespace selvo::body {

ParagraphType headingOfLevel(int level)
{
    return static_cast<ParagraphType>(static_cast<int>(ParagraphType::heading1) + std::clamp(level, 1, 6) - 1);
}

int headingLevel(ParagraphType type)
{
    const int n = static_cast<int>(type) - static_cast<int>(ParagraphType::heading1) + 1;
    return n >= 1 && n <= 6 ? n : 0;
}

void StyledText::addStyle(int start, int end, InlineStyle style, const QString& url)
{
    if (end <= start)
        return;
    for (StyleRange& r : ranges) {
        if (r.style == style && r.url == url && r.start <= end && start <= r.end) {
            r.start = std::min(r.start, start);
            r.end = std::max(r.end, end);
            return;
        }
    }
    ranges.push_back({start, end, style, url});
}

void StyledText::append(const StyledText& other)
{
    const int shift = static_cast<int>(text.size());
    text += other.text;
    for (const StyleRange& r : other.ranges)
        addStyle(r.start + shift, r.end + shift, r.style, r.url);
}

bool StyledText::hasStyleAt(int position, InlineStyle style) const
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const StyleRange& r) { return r.style == style && r.start <= position && position < r.end; });
}

bool Block::isTextBlock() const
{
    return paragraph() || listItem();
}

const StyledText* Block::text() const
{
    if (const auto* p = paragraph())
        return &p->text;
    if (const auto* l = listItem())
        return &l->text;
    return nullptr;
}

QString newBlockId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Block makeBlock(BlockContent content)
{
    return Block{newBlockId(), std::move(content)};
}

const Block* BodyDocument::find(const QString& id) const
{
    const int i = indexOf(id);
    return i < 0 ? nullptr : &blocks[static_cast<std::size_t>(i)];
}

int BodyDocument::indexOf(const QString& id) const
{
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].id == id)
            return static_cast<int>(i);
    return -1;
}

namespace {

// Ranges sorted and merged, so that two ways of writing the same styles compare equal.
StyledText normalized(const StyledText& t)
{
    std::vector<StyleRange> sorted = t.ranges;
    std::sort(sorted.begin(), sorted.end(), [](const StyleRange& a, const StyleRange& b) {
        return std::tie(a.style, a.url, a.start) < std::tie(b.style, b.url, b.start);
    });
    StyledText out{t.text, {}};
    for (const StyleRange& r : sorted)
        out.addStyle(r.start, r.end, r.style, r.url);
    return out;
}

BlockContent normalized(const BlockContent& c)
{
    BlockContent out = c;
    if (auto* p = std::get_if<ParagraphBlock>(&out))
        p->text = normalized(p->text);
    else if (auto* l = std::get_if<ListItemBlock>(&out))
        l->text = normalized(l->text);
    return out;
}

}  // namespace

bool sameContent(const BodyDocument& a, const BodyDocument& b)
{
    return std::equal(a.blocks.begin(), a.blocks.end(), b.blocks.begin(), b.blocks.end(),
                      [](const Block& x, const Block& y) { return normalized(x.content) == normalized(y.content); });
}

ToolbarEnabling toolbarEnabling(const BodyDocument& document, const std::optional<DocumentSelection>& selection)
{
    ToolbarEnabling e;
    if (!selection)
        return e;
    e.visible = true;
    e.insertImage = true;
    const Block* extent = document.find(selection->extent.blockId);
    if (!extent)
        return e;
    const bool text = extent->isTextBlock();
    const bool single = selection->base.blockId == selection->extent.blockId;
    const ParagraphBlock* p = extent->paragraph();
    const ListItemBlock* li = extent->listItem();
    e.styles = text;
    if (!single || !text)
        return e;
    e.heading1 = !p || p->type != ParagraphType::heading1;
    e.heading2 = !p || p->type != ParagraphType::heading2;
    e.paragraph = true;  // every paragraph has a type; a list item converts
    e.orderedList = !li || li->kind != ListKind::ordered;
    e.unorderedList = !li || li->kind != ListKind::unordered;
    e.blockquote = !p || p->type != ParagraphType::blockquote;
    e.horizontalRule = p && p->text.text.isEmpty();
    return e;
}

}  // namespace selvo::body
