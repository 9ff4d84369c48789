#pragma once

// Reads a product body written in Markdown into a BodyDocument. Never fails:
// unrecognised text becomes paragraph text, and an empty input gives one
// empty paragraph.

#include "selvo_deroruda/src/catalogue/product_body/body_document.h"

#include <QString>

#include <optional>

namespace selvo::body {

[[nodiscard]] BodyDocument readMarkdown(const QString& markdown);

// "![alt](url)" or "![alt](url =WxH)" standing alone (either number may be
// left out); nothing when the text is anything else.
[[nodiscard]] std::optional<ImageBlock> parseBlockImage(const QString& text);

}  // namespace selvo::body
