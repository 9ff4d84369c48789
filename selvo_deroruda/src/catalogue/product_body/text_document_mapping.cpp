#include "selvo_deroruda/src/catalogue/product_body/text_document_mapping.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace selvo::body {
namespace {

class BlockIdData final : public QTextBlockUserData {
public:
    explicit BlockIdData(QString id) : id(std::move(id)) {}
    QString id;
};

void setBlockId(const QTextBlock& block, const QString& id)
{
    QTextBlock b = block;
    b.setUserData(new BlockIdData(id));
}

QTextCharFormat charFormatOf(const StyledText& t, int pos)
{
    QTextCharFormat f;
    for (const StyleRange& r : t.ranges) {
        if (pos < r.start || pos >= r.end)
            continue;
        switch (r.style) {
        case InlineStyle::bold: f.setFontWeight(QFont::Bold); break;
        case InlineStyle::italics: f.setFontItalic(true); break;
        case InlineStyle::underline: f.setFontUnderline(true); break;
        case InlineStyle::strikethrough: f.setFontStrikeOut(true); break;
        case InlineStyle::code:
            f.setProperty(kCodeProperty, true);
            f.setFontFamilies({QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
            break;
        case InlineStyle::link:  // underlined for the eye; read back as the link only
            f.setAnchor(true);
            f.setAnchorHref(r.url);
            f.setFontUnderline(true);
            f.setForeground(QColor(0x15, 0x65, 0xC0));
            break;
        }
    }
    return f;
}

void insertStyled(QTextCursor& c, const StyledText& t, const QTextCharFormat& base)
{
    if (t.ranges.empty()) {
        c.insertText(t.text, base);
        return;
    }
    // Runs of equal formats.
    const int n = static_cast<int>(t.text.size());
    int start = 0;
    while (start < n) {
        QTextCharFormat f = base;
        const QTextCharFormat own = charFormatOf(t, start);
        f.merge(own);
        int end = start + 1;
        while (end < n && charFormatOf(t, end) == own)
            ++end;
        c.insertText(t.text.mid(start, end - start), f);
        start = end;
    }
}

QTextBlockFormat blockFormatOf(const Block& b)
{
    QTextBlockFormat f;
    f.setProperty(kBlockKindProperty, static_cast<int>(BodyBlockKind::paragraph));
    f.setBottomMargin(6);
    if (const auto* p = b.paragraph()) {
        if (const int level = headingLevel(p->type)) {
            f.setHeadingLevel(level);
        } else if (p->type == ParagraphType::blockquote) {
            applyQuoteShape(f);
        } else if (p->type == ParagraphType::code) {
            f.setProperty(kBlockKindProperty, static_cast<int>(BodyBlockKind::code));
            f.setNonBreakableLines(true);
        }
    } else if (b.image()) {
        f.setProperty(kBlockKindProperty, static_cast<int>(BodyBlockKind::image));
        f.setAlignment(Qt::AlignHCenter);
        f.setTopMargin(8);
        f.setBottomMargin(8);
    } else if (std::holds_alternative<RuleBlock>(b.content)) {
        applyRuleShape(f);
    }
    return f;
}

QTextCharFormat blockCharFormat(const Block& b, const QColor& headingColor)
{
    QTextCharFormat f;
    if (const auto* p = b.paragraph()) {
        if (const int level = headingLevel(p->type)) {
            f = headingCharFormat(level, headingColor);
        } else if (p->type == ParagraphType::code) {
            f.setFontFamilies({QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
        }
    }
    return f;
}

StyledText styledTextOf(const QTextBlock& block, bool skipObjects)
{
    StyledText t;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid())
            continue;
        QString s = frag.text();
        if (skipObjects)
            s.remove(QChar::ObjectReplacementCharacter);
        s.replace(QChar::LineSeparator, QLatin1Char('\n'));
        if (s.isEmpty())
            continue;
        const QTextCharFormat f = frag.charFormat();
        const int start = static_cast<int>(t.text.size());
        t.text += s;
        const int end = static_cast<int>(t.text.size());
        const bool heading = block.blockFormat().headingLevel() > 0;
        if (f.fontWeight() >= QFont::DemiBold && !heading)
            t.addStyle(start, end, InlineStyle::bold);
        if (f.fontItalic())
            t.addStyle(start, end, InlineStyle::italics);
        if (f.fontUnderline() && !f.isAnchor())
            t.addStyle(start, end, InlineStyle::underline);
        if (f.fontStrikeOut())
            t.addStyle(start, end, InlineStyle::strikethrough);
        if (f.boolProperty(kCodeProperty))
            t.addStyle(start, end, InlineStyle::code);
        if (f.isAnchor() && !f.anchorHref().isEmpty())
            t.addStyle(start, end, InlineStyle::link, f.anchorHref());
    }
    return t;
}

}  // namespace

QTextCharFormat headingCharFormat(int level, const QColor& headingColor)
{
    QTextCharFormat f;
    if (level <= 0)
        return f;
    f.setProperty(QTextFormat::FontSizeAdjustment, std::max(0, 3 - level));
    f.setFontWeight(QFont::Bold);
    if (level <= 2 && headingColor.isValid())
        f.setForeground(headingColor);
    return f;
}

void applyQuoteShape(QTextBlockFormat& f)
{
    f.setProperty(kBlockKindProperty, static_cast<int>(BodyBlockKind::blockquote));
    f.setLeftMargin(16);
    f.setRightMargin(16);
    f.setBackground(QColor(0, 0, 0, 14));
}

void applyRuleShape(QTextBlockFormat& f)
{
    f.setHeadingLevel(0);
    f.setProperty(kBlockKindProperty, static_cast<int>(BodyBlockKind::rule));
    f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    f.setTopMargin(8);
    f.setBottomMargin(8);
}

QString blockIdOf(const QTextBlock& block)
{
    const auto* data = dynamic_cast<const BlockIdData*>(block.userData());
    return data ? data->id : QString();
}

QTextBlock textBlockOf(const QTextDocument& document, const QString& id)
{
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        if (blockIdOf(b) == id)
            return b;
    return {};
}

void insertBlocks(QTextCursor& c, const BodyDocument& document, const QColor& headingColor)
{
    QTextList* list = nullptr;
    const ListItemBlock* listShape = nullptr;
    bool first = c.atBlockStart() && c.block().length() <= 1;
    for (const Block& b : document.blocks) {
        if (!first)
            c.insertBlock();
        first = false;
        QTextBlockFormat bf = blockFormatOf(b);
        c.setBlockFormat(bf);
        c.setBlockCharFormat(blockCharFormat(b, headingColor));
        if (const auto* li = b.listItem()) {
            if (list && listShape && listShape->kind == li->kind && listShape->indent == li->indent) {
                list->add(c.block());
            } else {
                QTextListFormat lf;
                lf.setStyle(li->kind == ListKind::ordered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
                lf.setIndent(li->indent + 1);
                list = c.createList(lf);
            }
            listShape = li;
            StyledText t = li->text;
            t.text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            insertStyled(c, t, blockCharFormat(b, headingColor));
        } else {
            list = nullptr;
            listShape = nullptr;
            if (const auto* p = b.paragraph()) {
                if (p->type == ParagraphType::code) {
                    QTextCharFormat code = blockCharFormat(b, headingColor);
                    code.setProperty(kCodeProperty, true);
                    QString text = p->text.text;
                    c.insertText(text.replace(QLatin1Char('\n'), QChar::LineSeparator), code);
                } else {
                    StyledText t = p->text;
                    t.text.replace(QLatin1Char('\n'), QChar::LineSeparator);
                    insertStyled(c, t, blockCharFormat(b, headingColor));
                }
            } else if (const auto* img = b.image()) {
                QTextCharFormat f;
                f.setObjectType(kImageObjectType);
                f.setProperty(kImageUrlProperty, img->url);
                f.setProperty(kImageAltProperty, img->alt);
                f.setProperty(kImageIdProperty, b.id);
                if (img->size && img->size->width)
                    f.setProperty(kImageWidthProperty, *img->size->width);
                if (img->size && img->size->height)
                    f.setProperty(kImageHeightProperty, *img->size->height);
                c.insertText(QString(QChar::ObjectReplacementCharacter), f);
            }
        }
        setBlockId(c.block(), b.id);
    }
}

void fillTextDocument(QTextDocument& target, const BodyDocument& document, const QColor& headingColor)
{
    target.clear();
    QTextCursor c(&target);
    insertBlocks(c, document, headingColor);
}

BodyDocument readTextDocument(const QTextDocument& source)
{
    BodyDocument d;
    QSet<QString> seen;
    for (QTextBlock b = source.begin(); b.isValid(); b = b.next()) {
        QString id = blockIdOf(b);
        if (id.isEmpty() || seen.contains(id)) {
            id = newBlockId();
            setBlockId(b, id);
        }
        seen.insert(id);
        const QTextBlockFormat bf = b.blockFormat();
        const auto kind = static_cast<BodyBlockKind>(bf.intProperty(kBlockKindProperty));
        if (kind == BodyBlockKind::rule) {
            d.blocks.push_back(Block{id, RuleBlock{}});
            continue;
        }
        // Images: each object character is an image block; text beside it a paragraph.
        std::vector<Block> images;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.objectType() != kImageObjectType)
                continue;
            for (QChar ch : it.fragment().text()) {
                if (ch != QChar::ObjectReplacementCharacter)
                    continue;
                ImageBlock img{f.stringProperty(kImageUrlProperty), f.stringProperty(kImageAltProperty), std::nullopt};
                if (f.hasProperty(kImageWidthProperty) || f.hasProperty(kImageHeightProperty)) {
                    img.size = ImageSize{};
                    if (f.hasProperty(kImageWidthProperty))
                        img.size->width = f.intProperty(kImageWidthProperty);
                    if (f.hasProperty(kImageHeightProperty))
                        img.size->height = f.intProperty(kImageHeightProperty);
                }
                // The object keeps its id through undo, which block data does not.
                QString imageId = f.stringProperty(kImageIdProperty);
                if (imageId.isEmpty() || (seen.contains(imageId) && imageId != id))
                    imageId = images.empty() ? id : newBlockId();
                if (images.empty() && imageId != id) {
                    seen.remove(id);
                    setBlockId(b, imageId);
                }
                seen.insert(imageId);
                images.push_back(Block{imageId, std::move(img)});
            }
        }
        const StyledText text = styledTextOf(b, true);
        if (!images.empty()) {
            if (!text.text.isEmpty())
                d.blocks.push_back(makeBlock(ParagraphBlock{text}));
            for (Block& img : images)
                d.blocks.push_back(std::move(img));
            continue;
        }
        if (QTextList* list = b.textList()) {
            const QTextListFormat lf = list->format();
            const bool ordered = lf.style() == QTextListFormat::ListDecimal || lf.style() == QTextListFormat::ListLowerAlpha ||
                                 lf.style() == QTextListFormat::ListUpperAlpha || lf.style() == QTextListFormat::ListLowerRoman ||
                                 lf.style() == QTextListFormat::ListUpperRoman;
            d.blocks.push_back(Block{id, ListItemBlock{text, ordered ? ListKind::ordered : ListKind::unordered,
                                                       std::max(0, lf.indent() - 1)}});
            continue;
        }
        ParagraphBlock p{text, ParagraphType::paragraph};
        if (bf.headingLevel() > 0)
            p.type = headingOfLevel(bf.headingLevel());
        else if (kind == BodyBlockKind::blockquote)
            p.type = ParagraphType::blockquote;
        else if (kind == BodyBlockKind::code) {
            p.type = ParagraphType::code;
            p.text.ranges.clear();
        }
        d.blocks.push_back(Block{id, std::move(p)});
    }
    if (d.blocks.empty())
        d.blocks.push_back(makeBlock(ParagraphBlock{}));
    return d;
}

}  // namespace selvo::body
