#pragma once

#include <string>
#include <string_view>

namespace selvo::ui::import {

// Markdown of a shop's HTML description: headings, emphasis, links, pictures,
// lists, quotes and code. Scripts, styles, frames and embedded objects are
// dropped with their content, attributes never reach the output, links and
// pictures keep only http(s), mail and relative addresses, and text that looks
// like Markdown or a tag is escaped.
[[nodiscard]] std::string htmlToMarkdown(std::string_view html);
// The HTML kept as HTML without what could run: scripts, styles, frames and
// embedded objects go with their content, `on*` and style attributes go, and
// links or sources that are not http(s), mail or relative go.
[[nodiscard]] std::string sanitizeHtml(std::string_view html);
// The visible text of a shop's HTML, white space folded (for previews).
[[nodiscard]] std::string htmlToPlainText(std::string_view html);

}  // namespace selvo::ui::import
