#include "selvo_deroruda/src/catalogue/product_body/body_document.h"
#include "selvo_deroruda/src/catalogue/product_body/markdown_reader.h"
#include "selvo_deroruda/src/catalogue/product_body/markdown_writer.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace selvo::body {
namespace {

// A compact text form of a document: one token per block.
QString shapeOf(const BodyDocument& d)
{
    QStringList out;
    for (const Block& b : d.blocks) {
        if (const auto* p = b.paragraph()) {
            static const char* names[] = {"P", "H1", "H2", "H3", "H4", "H5", "H6", "Q", "CODE"};
            out << QStringLiteral("%1 \"%2\"").arg(QLatin1String(names[static_cast<int>(p->type)]), p->text.text);
        } else if (const auto* li = b.listItem()) {
            out << QStringLiteral("%1%2 \"%3\"")
                       .arg(li->kind == ListKind::ordered ? QStringLiteral("OL") : QStringLiteral("UL"))
                       .arg(li->indent)
                       .arg(li->text.text);
        } else if (const auto* img = b.image()) {
            QString size;
            if (img->size)
                size = QStringLiteral(" %1x%2").arg(img->size->width ? QString::number(*img->size->width) : QStringLiteral("-"),
                                                    img->size->height ? QString::number(*img->size->height) : QStringLiteral("-"));
            out << QStringLiteral("IMG \"%1\" %2%3").arg(img->alt, img->url, size);
        } else {
            out << QStringLiteral("HR");
        }
    }
    return out.join(QStringLiteral(" | "));
}

struct ReadCase final {
    const char* markdown;
    const char* shape;
};

TEST(MarkdownReader, BlockShapes)
{
    const ReadCase cases[] = {
        {"", "P \"\""},
        {"\n  \n\t\n", "P \"\""},
        {"![Red shoe](a.png)", "IMG \"Red shoe\" a.png"},
        {"![Red shoe](a.png =300x200)", "IMG \"Red shoe\" a.png 300x200"},
        {"![Red shoe](a.png =300x)", "IMG \"Red shoe\" a.png 300x-"},
        {"![s](a.png =x40)", "IMG \"s\" a.png -x40"},
        // Images inside text stand as blocks of their own, nothing is dropped.
        {"Look ![a](u)", "P \"Look \" | IMG \"a\" u"},
        {"![a](u) more", "IMG \"a\" u | P \" more\""},
        {"Text\n![a](u)", "P \"Text\n\" | IMG \"a\" u"},
        {"![a](u)\n![b](v)", "IMG \"a\" u | IMG \"b\" v"},
        {"- a\n  - b", "UL0 \"a\" | UL1 \"b\""},
        {"1. a", "OL0 \"a\""},
        {"- a\n\n  second\n- b", "UL0 \"a\" | UL0 \"second\" | UL0 \"b\""},
        {"- # Title", "UL0 \"Title\""},
        {"- [ ] task", "UL0 \"[ ] task\""},
        {"> a\n>\n> b", "Q \"ab\""},
        {"# One\n## Two\n###### Six", "H1 \"One\" | H2 \"Two\" | H6 \"Six\""},
        {"Setext\n===", "H1 \"Setext\""},
        {"a\n\n---\n\nb", "P \"a\" | HR | P \"b\""},
        {"```\nx < y\n```", "CODE \"x < y\""},
        {"```\n```", "CODE \"\""},
        {"    indented", "CODE \"indented\""},
        {"<div>raw</div>\n\nafter", "P \"after\""},
        {"| a | b |\n|---|---|", "P \"| a | b |\n|---|---|\""},
        // Blank lines after a trailing list stand for empty paragraphs.
        {"- a\n\n\n\n", "UL0 \"a\" | P \"\" | P \"\""},
        {"- a\n\n\n", "UL0 \"a\" | P \"\""},
        {"para\n\n\n\n", "P \"para\""},
        // Line breaks, soft or hard, stay line feeds.
        {"a\nb", "P \"a\nb\""},
        {"a  \nb", "P \"a\nb\""},
        {"a\\\nb", "P \"a\nb\""},
        // Decoded text.
        {"Tom & Jerry", "P \"Tom & Jerry\""},
        {"&amp; &lt;b&gt; &quot;q&quot; &eacute; &#233; &#x41;", "P \"& <b> \"q\" \u00e9 \u00e9 A\""},
        {"&nosuch;", "P \"&nosuch;\""},
        // References stay literal; definitions give no block.
        {"[shop][1]\n\n[1]: https://x.test", "P \"[shop][1]\""},
        {"a <span>b</span>", "P \"a <span>b</span>\""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.markdown);
        EXPECT_EQ(shapeOf(readMarkdown(QString::fromUtf8(c.markdown))), QString::fromUtf8(c.shape));
    }
}

// A body written elsewhere can nest quotes and lists by the thousand: it
// reads (the reader and the editor recurse per level) with its text kept.
TEST(MarkdownReader, DeepNestingReadsWithItsText)
{
    QString deepList;
    for (int i = 0; i < 3000; ++i)
        deepList += QString(2 * i, QLatin1Char(' ')) + QStringLiteral("- a%1\n").arg(i);
    struct Case {
        QString markdown;
        QString kept;
    } cases[] = {
        {QString(200000, QLatin1Char('>')) + QStringLiteral(" deep"), QStringLiteral("deep")},
        {QStringLiteral("> ").repeated(5000) + QStringLiteral("said\n\nafter"), QStringLiteral("after")},
        {deepList, QStringLiteral("a2999")},
    };
    for (const Case& c : cases) {
        const QString shape = shapeOf(readMarkdown(c.markdown));
        EXPECT_TRUE(shape.contains(c.kept)) << shape.left(200).toStdString();
        EXPECT_LE(shape.size(), 2 * c.markdown.size()) << c.markdown.left(40).toStdString();
    }
}

TEST(MarkdownReader, InlineStyles)
{
    struct Case final {
        const char* markdown;
        const char* text;
        std::vector<StyleRange> ranges;
    };
    using S = InlineStyle;
    const Case cases[] = {
        {"***abc***", "abc", {{0, 3, S::italics, {}}, {0, 3, S::bold, {}}}},
        {"a __b__ _c_", "a b c", {{2, 3, S::bold, {}}, {4, 5, S::italics, {}}}},
        {"`x*y`", "x*y", {{0, 3, S::code, {}}}},
        {"[**text**](url)", "text", {{0, 4, S::link, QStringLiteral("url")}, {0, 4, S::bold, {}}}},
        {"<https://a.test>", "https://a.test", {{0, 14, S::link, QStringLiteral("https://a.test")}}},
        {"~gone~ and ~~two~~", "gone and two", {{0, 4, S::strikethrough, {}}, {9, 12, S::strikethrough, {}}}},
        {"\u00acu\u00ac \u00ac**b**\u00ac", "u b", {{0, 1, S::underline, {}}, {2, 3, S::bold, {}}, {2, 3, S::underline, {}}}},
        {"lone \u00ac mark", "lone \u00ac mark", {}},
        {"\\*not\\*", "*not*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markdown);
        const BodyDocument d = readMarkdown(QString::fromUtf8(c.markdown));
        ASSERT_EQ(d.blocks.size(), 1u);
        const StyledText& t = d.blocks[0].paragraph()->text;
        EXPECT_EQ(t.text, QString::fromUtf8(c.text));
        auto sorted = [](std::vector<StyleRange> v) {
            std::sort(v.begin(), v.end(), [](const StyleRange& a, const StyleRange& b) {
                return std::tie(a.start, a.end, a.style) < std::tie(b.start, b.end, b.style);
            });
            return v;
        };
        EXPECT_EQ(sorted(t.ranges), sorted(c.ranges));
    }
}

TEST(MarkdownReader, BlocksGetDistinctVersion4Ids)
{
    const BodyDocument d = readMarkdown(QStringLiteral("a\n\nb\n\n![x](u)"));
    static const QRegularExpression v4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    ASSERT_EQ(d.blocks.size(), 3u);
    for (const Block& b : d.blocks)
        EXPECT_TRUE(v4.match(b.id).hasMatch()) << b.id.toStdString();
    EXPECT_NE(d.blocks[0].id, d.blocks[1].id);
}

StyledText styled(const char* text, std::vector<StyleRange> ranges = {})
{
    return StyledText{QString::fromUtf8(text), std::move(ranges)};
}

TEST(MarkdownWriter, Documents)
{
    using S = InlineStyle;
    struct Case final {
        std::vector<BlockContent> blocks;
        const char* markdown;
    };
    const Case cases[] = {
        {{ParagraphBlock{styled("abc", {{0, 3, S::bold, {}}, {0, 3, S::italics, {}}})}}, "***abc***"},
        {{ParagraphBlock{styled("text", {{0, 4, S::link, QStringLiteral("url")}, {0, 4, S::bold, {}}})}}, "[**text**](url)"},
        {{ParagraphBlock{styled("a b", {{0, 1, S::code, {}}, {2, 3, S::strikethrough, {}}, {2, 3, S::underline, {}}})}},
         "`a` ~\u00acb\u00ac~"},
        {{ListItemBlock{styled("a"), ListKind::unordered, 0}, ListItemBlock{styled("b"), ListKind::unordered, 1},
          ParagraphBlock{styled("c")}},
         "  * a\n    * b\n\nc"},
        {{ListItemBlock{styled("a"), ListKind::ordered, 0}, ListItemBlock{styled("b"), ListKind::unordered, 0}},
         "  1. a\n\n  * b"},
        {{ParagraphBlock{styled("a\nb")}}, "a  \nb"},
        {{ParagraphBlock{styled("T"), ParagraphType::heading2}, ParagraphBlock{styled("q"), ParagraphType::blockquote},
          ParagraphBlock{styled("x < y"), ParagraphType::code}, RuleBlock{}},
         "## T\n\n> q\n\n```\nx < y\n```\n\n---"},
        {{ParagraphBlock{styled("a")}, ImageBlock{QStringLiteral("u"), QStringLiteral("alt"), ImageSize{300, 200}}},
         "a\n\n![alt](u)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markdown);
        BodyDocument d;
        for (const BlockContent& b : c.blocks)
            d.blocks.push_back(makeBlock(b));
        EXPECT_EQ(writeMarkdown(d), QString::fromUtf8(c.markdown));
    }
}

TEST(MarkdownWriter, PageMarkdownPutsImagesOnLinesOfTheirOwn)
{
    BodyDocument d{{makeBlock(ParagraphBlock{styled("abc")}), makeBlock(ImageBlock{QStringLiteral("u"), {}, {}})}};
    EXPECT_EQ(bodyMarkdownOf(d), QStringLiteral("abc\n\n\n![](u)\n"));
    EXPECT_TRUE(sameContent(readMarkdown(bodyMarkdownOf(d)), d));
}

// What the editor writes reads back to the same document, and writing that
// again gives the same text: nothing grows or shrinks per round trip.
TEST(MarkdownRoundTrip, StableThroughWriteAndRead)
{
    const char* bodies[] = {
        "# Title\n\nSome **bold** and *it* and ~s~ and \u00acu\u00ac.\n\n- a\n  - b\n\n1. c",
        "a\nb",
        "Tom & Jerry <3 \"q\"",
        "```\nint x = 1;\n\n```",
        "text\n\n![a](https://x.test/a.png)\n\n> quote",  // the writer never writes a size
        "- last item\n\n\n\n",
        "[**link**](https://x.test) `code`\n\n---\n\nend",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        const BodyDocument first = readMarkdown(QString::fromUtf8(body));
        const QString written = bodyMarkdownOf(first);
        const BodyDocument second = readMarkdown(written);
        EXPECT_TRUE(sameContent(first, second)) << shapeOf(first).toStdString() << "\n" << shapeOf(second).toStdString();
        EXPECT_EQ(bodyMarkdownOf(second), written);
    }
    // A NUL reads as U+FFFD in code too, and white space alone as an empty
    // paragraph: what is stored of them stores the same again.
    for (const QString& body : {QString::fromUtf8("\t\0", 2), QString::fromUtf8("```\na\0b\n```", 11), QStringLiteral("[]()\t")}) {
        SCOPED_TRACE(body.toStdString());
        const QString written = bodyMarkdownOf(readMarkdown(body));
        EXPECT_FALSE(written.contains(QChar(0)));
        EXPECT_EQ(bodyMarkdownOf(readMarkdown(written)), written);
    }
}

TEST(Toolbar, EnablingFollowsTheSelection)
{
    const BodyDocument d{{
        Block{QStringLiteral("p"), ParagraphBlock{styled("abc")}},
        Block{QStringLiteral("e"), ParagraphBlock{}},
        Block{QStringLiteral("h"), ParagraphBlock{styled("H"), ParagraphType::heading1}},
        Block{QStringLiteral("l"), ListItemBlock{styled("x"), ListKind::ordered, 0}},
        Block{QStringLiteral("i"), ImageBlock{QStringLiteral("u"), {}, {}}},
    }};
    auto at = [](const char* base, const char* extent) {
        return DocumentSelection{{QString::fromLatin1(base), 0}, {QString::fromLatin1(extent), 0}};
    };
    EXPECT_EQ(toolbarEnabling(d, std::nullopt), ToolbarEnabling{});

    ToolbarEnabling twoBlocks{.visible = true, .insertImage = true, .styles = true};
    EXPECT_EQ(toolbarEnabling(d, at("p", "e")), twoBlocks);

    const ToolbarEnabling empty = toolbarEnabling(d, at("e", "e"));
    EXPECT_TRUE(empty.horizontalRule);
    EXPECT_FALSE(toolbarEnabling(d, at("p", "p")).horizontalRule);

    const ToolbarEnabling heading = toolbarEnabling(d, at("h", "h"));
    EXPECT_FALSE(heading.heading1);
    EXPECT_TRUE(heading.heading2);
    EXPECT_TRUE(heading.paragraph);

    const ToolbarEnabling list = toolbarEnabling(d, at("l", "l"));
    EXPECT_FALSE(list.orderedList);
    EXPECT_TRUE(list.unorderedList);
    EXPECT_FALSE(list.horizontalRule);

    const ToolbarEnabling image = toolbarEnabling(d, at("i", "i"));
    EXPECT_TRUE(image.insertImage);
    EXPECT_FALSE(image.styles);
    EXPECT_FALSE(image.heading1);
}

}  // namespace
}  // namespace selvo::body
