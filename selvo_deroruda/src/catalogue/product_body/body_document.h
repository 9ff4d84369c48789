#pragma once

// The product body as the editor holds it: an ordered list of blocks, each
// with a random UUID v4 id. Paragraphs and list items carry styled text
// (plain text plus style ranges); images carry an address, an alternative
// text and an optional expected size. Free of widgets.

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace selvo::body {

enum class ParagraphType : std::uint8_t { paragraph, heading1, heading2, heading3, heading4, heading5, heading6, blockquote, code };
enum class ListKind : std::uint8_t { ordered, unordered };
enum class InlineStyle : std::uint8_t { code, bold, italics, strikethrough, underline, link };

[[nodiscard]] ParagraphType headingOfLevel(int level);  // 1..6
[[nodiscard]] int headingLevel(ParagraphType type);     // 0 for non-headings

// [start, end) in UTF-16 units of the text; `url` only for links.
struct StyleRange final {
    int start = 0;
    int end = 0;
    InlineStyle style = InlineStyle::bold;
    QString url;
    bool operator==(const StyleRange&) const = default;
};

struct StyledText final {
    QString text;
    std::vector<StyleRange> ranges;

    // Adds `style` over [start, end), merging with touching ranges of the same style (and url).
    void addStyle(int start, int end, InlineStyle style, const QString& url = QString());
    void append(const StyledText& other);
    [[nodiscard]] bool hasStyleAt(int position, InlineStyle style) const;
    bool operator==(const StyledText&) const = default;
};

struct ParagraphBlock final {
    StyledText text;
    ParagraphType type = ParagraphType::paragraph;
    bool operator==(const ParagraphBlock&) const = default;
};

struct ListItemBlock final {
    StyledText text;
    ListKind kind = ListKind::unordered;
    int indent = 0;
    bool operator==(const ListItemBlock&) const = default;
};

struct ImageSize final {
    std::optional<int> width;
    std::optional<int> height;
    bool operator==(const ImageSize&) const = default;
};

struct ImageBlock final {
    QString url;
    QString alt;
    std::optional<ImageSize> size;
    bool operator==(const ImageBlock&) const = default;
};

struct RuleBlock final {
    bool operator==(const RuleBlock&) const = default;
};

using BlockContent = std::variant<ParagraphBlock, ListItemBlock, ImageBlock, RuleBlock>;

struct Block final {
    QString id;
    BlockContent content;

    [[nodiscard]] bool isTextBlock() const;  // paragraph or list item
    [[nodiscard]] const StyledText* text() const;
    [[nodiscard]] const ParagraphBlock* paragraph() const { return std::get_if<ParagraphBlock>(&content); }
    [[nodiscard]] const ListItemBlock* listItem() const { return std::get_if<ListItemBlock>(&content); }
    [[nodiscard]] const ImageBlock* image() const { return std::get_if<ImageBlock>(&content); }
    bool operator==(const Block&) const = default;
};

[[nodiscard]] QString newBlockId();  // random UUID v4, no braces
[[nodiscard]] Block makeBlock(BlockContent content);

struct BodyDocument final {
    std::vector<Block> blocks;

    [[nodiscard]] const Block* find(const QString& id) const;
    [[nodiscard]] int indexOf(const QString& id) const;  // -1 when absent
    bool operator==(const BodyDocument&) const = default;
};

// Compares kinds and contents, ignoring ids.
[[nodiscard]] bool sameContent(const BodyDocument& a, const BodyDocument& b);

struct DocumentPosition final {
    QString blockId;
    int offset = 0;
    bool operator==(const DocumentPosition&) const = default;
};

// Absent (std::nullopt where it is held) means no selection at all.
struct DocumentSelection final {
    DocumentPosition base;
    DocumentPosition extent;
    [[nodiscard]] bool isCollapsed() const { return base == extent; }
    bool operator==(const DocumentSelection&) const = default;
};

// What the floating toolbar enables for a selection.
struct ToolbarEnabling final {
    bool visible = false;  // false without a selection
    bool insertImage = false;
    bool styles = false;  // bold, italics, underline, strikethrough
    bool heading1 = false;
    bool heading2 = false;
    bool paragraph = false;
    bool orderedList = false;
    bool unorderedList = false;
    bool blockquote = false;
    bool horizontalRule = false;
    bool operator==(const ToolbarEnabling&) const = default;
};

[[nodiscard]] ToolbarEnabling toolbarEnabling(const BodyDocument& document, const std::optional<DocumentSelection>& selection);

}  // namespace selvo::body
