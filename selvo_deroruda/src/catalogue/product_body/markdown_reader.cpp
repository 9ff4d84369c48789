#include "selvo_deroruda/src/catalogue/product_body/markdown_reader.h"

#include <QRegularExpression>
#include <QStringList>

#include <gumbo.h>
#include <md4c.h>

#include <deque>
#include <memory>

namespace selvo::body {
namespace {

// One piece of a block's inline content: styled text, or an image standing in it.
using InlinePiece = std::variant<StyledText, ImageBlock>;

struct MdNode final {
    enum class Kind { document, quote, unorderedList, orderedList, listItem, rule, heading, code, html, paragraph, table, text };
    Kind kind = Kind::document;
    int level = 0;
    std::vector<MdNode*> children;
    std::vector<InlinePiece> pieces;  // paragraph, heading, text
    QString code;                     // code block
    std::vector<int> underlineMarks;  // "¬" positions in the last text piece
};

const QRegularExpression& sizedImagePattern()
{
    // The URL runs to the first space: "![alt](url =300x200)".
    static const QRegularExpression re(QStringLiteral(R"(!\[([^\]\n]*)\]\(([^\s)]*) =(\d*)[xX](\d*)\))"));
    return re;
}

std::optional<int> sizeNumber(const QString& digits)
{
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

QString decodeEntity(const char* text, unsigned size)
{
    const QByteArray raw(text, static_cast<qsizetype>(size));
    if (raw.startsWith("&#")) {
        bool ok = false;
        const bool hex = raw.size() > 2 && (raw[2] == 'x' || raw[2] == 'X');
        const uint code = raw.mid(hex ? 3 : 2, raw.size() - (hex ? 4 : 3)).toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return QString(QChar(0xFFFD));
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    // Named entities: the HTML parser's own table.
    GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, raw.constData(), static_cast<size_t>(raw.size()));
    QString decoded = QString::fromUtf8(raw);
    const GumboNode* html = out->root;
    if (html->v.element.children.length >= 2) {
        const auto* bodyNode = static_cast<const GumboNode*>(html->v.element.children.data[1]);
        if (bodyNode->type == GUMBO_NODE_ELEMENT && bodyNode->v.element.children.length == 1) {
            const auto* textNode = static_cast<const GumboNode*>(bodyNode->v.element.children.data[0]);
            if (textNode->type == GUMBO_NODE_TEXT)
                decoded = QString::fromUtf8(textNode->v.text.text);
        }
    }
    gumbo_destroy_output(&kGumboDefaultOptions, out);
    return decoded;
}

void removeCharAt(StyledText& t, int pos)
{
    t.text.remove(pos, 1);
    for (StyleRange& r : t.ranges) {
        if (r.start > pos)
            --r.start;
        if (r.end > pos)
            --r.end;
    }
    std::erase_if(t.ranges, [](const StyleRange& r) { return r.end <= r.start; });
}

// Builds a small block tree from md4c's events, reading inline content as it comes.
class TreeBuilder final {
    std::deque<MdNode> m_nodes;

public:
    MdNode* root = node(MdNode::Kind::document);

    static int enterBlock(MD_BLOCKTYPE type, void* detail, void* self)
    {
        static_cast<TreeBuilder*>(self)->onEnterBlock(type, detail);
        return 0;
    }
    static int leaveBlock(MD_BLOCKTYPE type, void*, void* self)
    {
        auto* b = static_cast<TreeBuilder*>(self);
        b->flush();
        if (isContainer(type) && b->m_containersLeftOut > 0) {
            --b->m_containersLeftOut;
            return 0;
        }
        if (type != MD_BLOCK_DOC && b->m_stack.size() > 1) {
            MdNode* top = b->m_stack.back();
            b->closeMarks(top);
            if (top->kind == MdNode::Kind::listItem)
                b->closeMarksOfLastChild(top);
            b->m_stack.pop_back();
        }
        return 0;
    }
    static int enterSpan(MD_SPANTYPE type, void* detail, void* self)
    {
        static_cast<TreeBuilder*>(self)->onSpan(type, detail, true);
        return 0;
    }
    static int leaveSpan(MD_SPANTYPE type, void* detail, void* self)
    {
        static_cast<TreeBuilder*>(self)->onSpan(type, detail, false);
        return 0;
    }
    static int text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self)
    {
        static_cast<TreeBuilder*>(self)->onText(type, text, size);
        return 0;
    }

private:
    struct ActiveStyle final {
        InlineStyle style;
        QString url;
    };

    // Quotes and lists nested deeper than a body shows: past this their
    // content goes to the deepest one kept (the document is read and shown
    // recursively, and a text can nest them by the thousand).
    static constexpr std::size_t kMaxContainers = 32;
    static bool isContainer(MD_BLOCKTYPE type)
    {
        return type == MD_BLOCK_QUOTE || type == MD_BLOCK_UL || type == MD_BLOCK_OL || type == MD_BLOCK_LI;
    }

    std::vector<MdNode*> m_stack{root};
    int m_containersLeftOut = 0;
    std::vector<ActiveStyle> m_styles;
    std::vector<int> m_styleStarts;
    QString m_run;  // normal text not yet added, all in the current styles
    std::optional<ImageBlock> m_image;  // inside an image: its alt text collects here
    int m_imageDepth = 0;

    MdNode* node(MdNode::Kind kind)
    {
        m_nodes.emplace_back();
        m_nodes.back().kind = kind;
        return &m_nodes.back();
    }

    void onEnterBlock(MD_BLOCKTYPE type, void* detail)
    {
        using K = MdNode::Kind;
        if (type == MD_BLOCK_DOC)
            return;
        flush();
        // Only quotes and lists hold blocks, so the stack is the document and
        // its containers when one opens.
        if (isContainer(type) && (m_containersLeftOut > 0 || m_stack.size() > kMaxContainers)) {
            ++m_containersLeftOut;
            return;
        }
        K kind = K::paragraph;
        int level = 0;
        switch (type) {
        case MD_BLOCK_QUOTE: kind = K::quote; break;
        case MD_BLOCK_UL: kind = K::unorderedList; break;
        case MD_BLOCK_OL: kind = K::orderedList; break;
        case MD_BLOCK_LI: kind = K::listItem; break;
        case MD_BLOCK_HR: kind = K::rule; break;
        case MD_BLOCK_H: kind = K::heading; level = static_cast<int>(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level); break;
        case MD_BLOCK_CODE: kind = K::code; break;
        case MD_BLOCK_HTML: kind = K::html; break;
        default: kind = K::paragraph; break;
        }
        MdNode* n = node(kind);
        n->level = level;
        m_stack.back()->children.push_back(n);
        m_stack.push_back(n);
        m_styles.clear();
        m_styleStarts.clear();
    }

    // Where inline content of the current block goes: a tight list item's
    // text lives in a text child of its own.
    MdNode* sink()
    {
        MdNode* top = m_stack.back();
        if (top->kind != MdNode::Kind::listItem)
            return top;
        if (top->children.empty() || top->children.back()->kind != MdNode::Kind::text) {
            closeMarksOfLastChild(top);
            top->children.push_back(node(MdNode::Kind::text));
        }
        return top->children.back();
    }

    StyledText& lastText(MdNode* n)
    {
        if (n->pieces.empty() || !std::holds_alternative<StyledText>(n->pieces.back())) {
            closeMarks(n);
            n->pieces.emplace_back(StyledText());
        }
        return std::get<StyledText>(n->pieces.back());
    }

    [[nodiscard]] int currentLength()
    {
        MdNode* n = sink();
        if (n->pieces.empty() || !std::holds_alternative<StyledText>(n->pieces.back()))
            return 0;
        return static_cast<int>(std::get<StyledText>(n->pieces.back()).text.size());
    }

    void appendText(const QString& s, bool scanMarks)
    {
        if (s.isEmpty())
            return;
        MdNode* n = sink();
        StyledText& t = lastText(n);
        const int start = static_cast<int>(t.text.size());
        if (scanMarks) {
            for (qsizetype i = s.indexOf(QChar(0x00AC)); i >= 0; i = s.indexOf(QChar(0x00AC), i + 1))
                n->underlineMarks.push_back(start + static_cast<int>(i));
        }
        t.text += s;
        const int end = static_cast<int>(t.text.size());
        for (const ActiveStyle& a : m_styles)
            t.addStyle(start, end, a.style, a.url);
    }

    void flush()
    {
        if (m_run.isEmpty())
            return;
        const QString run = std::exchange(m_run, QString());
        qsizetype at = 0;
        auto it = sizedImagePattern().globalMatch(run);
        while (it.hasNext()) {
            const auto m = it.next();
            appendText(run.mid(at, m.capturedStart() - at), true);
            ImageBlock image{m.captured(2), m.captured(1), ImageSize{sizeNumber(m.captured(3)), sizeNumber(m.captured(4))}};
            if (!image.size->width && !image.size->height)
                image.size.reset();
            addImage(std::move(image));
            at = m.capturedEnd();
        }
        appendText(run.mid(at), true);
    }

    void addImage(ImageBlock image)
    {
        MdNode* n = sink();
        closeMarks(n);
        n->pieces.emplace_back(std::move(image));
    }

    // Pairs of "¬" in one text piece become underline; a lone one stays.
    void closeMarks(MdNode* n)
    {
        auto marks = std::exchange(n->underlineMarks, {});
        if (marks.size() < 2 || n->pieces.empty() || !std::holds_alternative<StyledText>(n->pieces.back()))
            return;
        StyledText& t = std::get<StyledText>(n->pieces.back());
        for (std::size_t pair = marks.size() / 2; pair-- > 0;) {
            const int open = marks[pair * 2];
            const int close = marks[pair * 2 + 1];
            removeCharAt(t, close);
            removeCharAt(t, open);
            t.addStyle(open, close - 1, InlineStyle::underline);
        }
    }

    void closeMarksOfLastChild(MdNode* item)
    {
        if (!item->children.empty())
            closeMarks(item->children.back());
    }

    void onSpan(MD_SPANTYPE type, void* detail, bool enter)
    {
        if (type == MD_SPAN_IMG) {
            if (enter && m_imageDepth++ == 0) {
                flush();
                const auto* d = static_cast<MD_SPAN_IMG_DETAIL*>(detail);
                m_image = ImageBlock{attributeText(d->src), QString(), std::nullopt};
            } else if (!enter && --m_imageDepth == 0 && m_image) {
                addImage(*std::exchange(m_image, std::nullopt));
            }
            return;
        }
        if (m_imageDepth > 0)
            return;  // styles inside an alt text are not kept
        flush();
        std::optional<InlineStyle> style;
        QString url;
        switch (type) {
        case MD_SPAN_EM: style = InlineStyle::italics; break;
        case MD_SPAN_STRONG: style = InlineStyle::bold; break;
        case MD_SPAN_CODE: style = InlineStyle::code; break;
        case MD_SPAN_DEL: style = InlineStyle::strikethrough; break;
        case MD_SPAN_A:
            style = InlineStyle::link;
            url = attributeText(static_cast<MD_SPAN_A_DETAIL*>(detail)->href);
            break;
        default: break;
        }
        if (!style)
            return;
        if (enter) {
            m_styles.push_back({*style, url});
        } else {
            for (auto it = m_styles.rbegin(); it != m_styles.rend(); ++it) {
                if (it->style == *style) {
                    m_styles.erase(std::next(it).base());
                    break;
                }
            }
        }
    }

    static QString attributeText(const MD_ATTRIBUTE& a)
    {
        QString out;
        for (int i = 0; a.substr_offsets[i] < a.size; ++i) {
            const char* p = a.text + a.substr_offsets[i];
            const unsigned n = a.substr_offsets[i + 1] - a.substr_offsets[i];
            if (a.substr_types[i] == MD_TEXT_ENTITY)
                out += decodeEntity(p, n);
            else if (a.substr_types[i] == MD_TEXT_NULLCHAR)
                out += QChar(0xFFFD);
            else
                out += QString::fromUtf8(p, static_cast<qsizetype>(n));
        }
        return out;
    }

    void onText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size)
    {
        MdNode* top = m_stack.back();
        if (top->kind == MdNode::Kind::html)
            return;  // raw HTML blocks give no text
        QString s;
        switch (type) {
        case MD_TEXT_ENTITY: s = decodeEntity(text, size); break;
        case MD_TEXT_NULLCHAR: s = QChar(0xFFFD); break;
        case MD_TEXT_BR:
        case MD_TEXT_SOFTBR: s = QStringLiteral("\n"); break;
        default: s = QString::fromUtf8(text, static_cast<qsizetype>(size)); break;
        }
        if (top->kind == MdNode::Kind::code) {
            top->code += s;
            return;
        }
        if (m_image) {
            if (type != MD_TEXT_BR && type != MD_TEXT_SOFTBR)
                m_image->alt += s;
            else
                m_image->alt += QLatin1Char(' ');
            return;
        }
        if (type == MD_TEXT_NORMAL || type == MD_TEXT_ENTITY || type == MD_TEXT_BR || type == MD_TEXT_SOFTBR) {
            m_run += s;
            return;
        }
        flush();
        appendText(s, false);  // code spans, inline HTML: literal
    }
};

// Lines that define link references are taken out before parsing, so that
// references to them stay literal text.
QString withoutReferenceDefinitions(const QString& markdown)
{
    static const QRegularExpression definition(QStringLiteral(R"(^ {0,3}\[[^\]]+\]:[ \t]*\S.*$)"));
    static const QRegularExpression fence(QStringLiteral(R"(^ {0,3}(```|~~~))"));
    if (!markdown.contains(QStringLiteral("]:")))
        return markdown;
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    QStringList kept;
    kept.reserve(lines.size());
    bool inFence = false;
    bool canStart = true;  // a definition cannot interrupt a paragraph
    for (const QString& line : lines) {
        if (fence.match(line).hasMatch())
            inFence = !inFence;
        if (!inFence && canStart && definition.match(line).hasMatch())
            continue;
        canStart = line.trimmed().isEmpty();
        kept.push_back(line);
    }
    return kept.join(QLatin1Char('\n'));
}

class DocumentVisitor final {
public:
    std::vector<Block> content;

    void visit(const MdNode* n)
    {
        using K = MdNode::Kind;
        if (n->kind == K::text)
            return;
        const bool isList = n->kind == K::unorderedList || n->kind == K::orderedList;
        if (m_depth > 0 && !isList && n->kind != K::listItem && childCount(n) <= 1) {
            addListItem(n);
            return;
        }
        switch (n->kind) {
        case K::heading: addTextBlocks(n->pieces, ParagraphBlock{{}, headingOfLevel(n->level)}); break;
        case K::paragraph:
        case K::table: addTextBlocks(n->pieces, ParagraphBlock{}); break;
        case K::quote: {
            std::vector<InlinePiece> pieces;
            collectText(n, pieces);
            addTextBlocks(pieces, ParagraphBlock{{}, ParagraphType::blockquote});
            return;
        }
        case K::code: {
            QString code = n->code;
            if (code.endsWith(QLatin1Char('\n')))
                code.chop(1);
            content.push_back(makeBlock(ParagraphBlock{StyledText{code, {}}, ParagraphType::code}));
            break;
        }
        case K::unorderedList:
        case K::orderedList: m_kinds.push_back(n->kind == K::orderedList ? ListKind::ordered : ListKind::unordered); break;
        case K::listItem:
            ++m_depth;
            if (!n->children.empty() && n->children.front()->kind == K::text)
                addListItem(n);
            break;
        case K::rule: content.push_back(makeBlock(RuleBlock{})); break;
        default: break;
        }
        for (const MdNode* c : n->children)
            visit(c);
        if (n->kind == K::listItem)
            --m_depth;
        if (isList && !m_kinds.empty())
            m_kinds.pop_back();
    }

private:
    std::vector<ListKind> m_kinds;
    int m_depth = 0;

    static int childCount(const MdNode* n)
    {
        if (n->kind == MdNode::Kind::code)
            return n->code.isEmpty() ? 0 : 1;
        if (!n->pieces.empty())
            return 1;
        return static_cast<int>(n->children.size());
    }

    static void collectText(const MdNode* n, std::vector<InlinePiece>& out)
    {
        if (n->kind == MdNode::Kind::code && !n->code.isEmpty()) {
            QString code = n->code;
            if (code.endsWith(QLatin1Char('\n')))
                code.chop(1);
            out.emplace_back(StyledText{code, {}});
        }
        for (const InlinePiece& p : n->pieces)
            out.push_back(p);
        for (const MdNode* c : n->children)
            collectText(c, out);
    }

    void addListItem(const MdNode* n)
    {
        std::vector<InlinePiece> pieces;
        if (!n->children.empty() && n->children.front()->kind == MdNode::Kind::text)
            pieces = n->children.front()->pieces;
        else
            collectText(n, pieces);
        ListItemBlock item;
        item.kind = m_kinds.empty() ? ListKind::unordered : m_kinds.back();
        item.indent = std::max(0, static_cast<int>(m_kinds.size()) - 1);
        addTextBlocks(pieces, item);
    }

    // Text pieces join into one block of `shape`; images stand as blocks of
    // their own after it, and text after an image starts a new block.
    template <typename Shape>
    void addTextBlocks(const std::vector<InlinePiece>& pieces, Shape shape)
    {
        StyledText text;
        bool hasImage = false;
        bool emitted = false;
        auto emitText = [&](bool force) {
            const bool blank = text.text.trimmed().isEmpty();
            if (force || !blank) {
                Shape block = shape;
                // White space alone is an empty block: written, it would read as nothing.
                block.text = blank ? StyledText() : std::move(text);
                content.push_back(makeBlock(std::move(block)));
                emitted = true;
            }
            text = StyledText();
        };
        for (const InlinePiece& p : pieces) {
            if (const auto* t = std::get_if<StyledText>(&p)) {
                text.append(*t);
                continue;
            }
            emitText(false);
            hasImage = true;
            content.push_back(makeBlock(std::get<ImageBlock>(p)));
        }
        emitText(!hasImage && !emitted);
    }
};

}  // namespace

std::optional<ImageBlock> parseBlockImage(const QString& text)
{
    const BodyDocument d = readMarkdown(text);
    if (d.blocks.size() != 1 || !d.blocks.front().image())
        return std::nullopt;
    return *d.blocks.front().image();
}

BodyDocument readMarkdown(const QString& markdown)
{
    // A NUL stands for U+FFFD everywhere, code included (the parser replaces
    // it only outside code), so a stored body reads back the same.
    QString text = withoutReferenceDefinitions(markdown);
    text.replace(QChar(0), QChar(0xFFFD));
    const QByteArray source = text.toUtf8();
    TreeBuilder tree;
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = MD_FLAG_STRIKETHROUGH;
    parser.enter_block = &TreeBuilder::enterBlock;
    parser.leave_block = &TreeBuilder::leaveBlock;
    parser.enter_span = &TreeBuilder::enterSpan;
    parser.leave_span = &TreeBuilder::leaveSpan;
    parser.text = &TreeBuilder::text;
    md_parse(source.constData(), static_cast<MD_SIZE>(source.size()), &parser, &tree);

    DocumentVisitor visitor;
    for (const MdNode* n : tree.root->children)
        visitor.visit(n);
    BodyDocument document{std::move(visitor.content)};
    if (document.blocks.empty())
        document.blocks.push_back(makeBlock(ParagraphBlock{}));

    // Blank lines at the end after a list stand for empty paragraphs.
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression blank(QStringLiteral("^(?:[ \t]*)$"));
    const QStringList lines = markdown.split(lineBreaks);
    int trailing = 0;
    for (auto it = lines.crbegin(); it != lines.crend() && blank.match(*it).hasMatch(); ++it)
        ++trailing;
    if (trailing > 0 && document.blocks.back().listItem())
        for (int i = 0; i < trailing / 2; ++i)
            document.blocks.push_back(makeBlock(ParagraphBlock{}));
    return document;
}

}  // namespace selvo::body
