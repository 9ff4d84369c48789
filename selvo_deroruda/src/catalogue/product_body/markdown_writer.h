#pragma once

// Writes a BodyDocument back to the Markdown the product body stores.

#include "selvo_deroruda/src/catalogue/product_body/body_document.h"

#include <QString>

namespace selvo::body {

// The document writer: blocks in order, one line feed before every block
// after the first; images never carry a size.
[[nodiscard]] QString writeMarkdown(const BodyDocument& document);

[[nodiscard]] QString writeInlineText(const StyledText& text);

// What the body page stores after every change: the written document with
// each image put on a line of its own between line feeds.
[[nodiscard]] QString bodyMarkdownOf(const BodyDocument& document);

}  // namespace selvo::body
