#pragma once

// The body document shown in a QTextDocument and read back from it. Each
// document block is one text block; list items sit in QTextLists, images are
// object characters painted by BodyImageObject, a rule is an empty block with
// a horizontal ruler. Block ids ride along as block user data.

#include "selvo_deroruda/src/catalogue/product_body/body_document.h"

#include <QTextFormat>

class QColor;
class QTextBlock;
class QTextCharFormat;
class QTextBlockFormat;
class QTextCursor;
class QTextDocument;

namespace selvo::body {

enum BodyFormatProperty {
    kBlockKindProperty = QTextFormat::UserProperty + 491,  // BodyBlockKind on the block format
    kCodeProperty,                                         // bool on a char format: inline code
    kImageUrlProperty,                                     // the image object's address
    kImageAltProperty,
    kImageWidthProperty,   // int, absent when not given
    kImageHeightProperty,
    kImageIdProperty,      // the image block's id, copied on the object
};

enum class BodyBlockKind { paragraph = 0, blockquote, code, image, rule };

inline constexpr int kImageObjectType = QTextFormat::UserObject + 49;

// The block shapes of a quote and of a horizontal rule.
void applyQuoteShape(QTextBlockFormat& format);
void applyRuleShape(QTextBlockFormat& format);

// Replaces the whole content of `target` with `document` (one undo step when
// `cursor` is given and inside an edit block).
// Headings 1 and 2 are shown in `headingColor`.
void fillTextDocument(QTextDocument& target, const BodyDocument& document, const QColor& headingColor = {});
void insertBlocks(QTextCursor& cursor, const BodyDocument& document, const QColor& headingColor = {});
// The characters' look of a heading of `level` (bold, larger; 0 for none).
[[nodiscard]] QTextCharFormat headingCharFormat(int level, const QColor& headingColor);

// Reads the document back. Blocks that carry no id (new ones, split ones)
// get a fresh one, kept on the block so that the next read gives the same.
[[nodiscard]] BodyDocument readTextDocument(const QTextDocument& source);

[[nodiscard]] QString blockIdOf(const QTextBlock& block);
// The text block of `id`; an invalid block when none has it.
[[nodiscard]] QTextBlock textBlockOf(const QTextDocument& document, const QString& id);

}  // namespace selvo::body
