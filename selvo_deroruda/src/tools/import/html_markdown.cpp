#include "selvo_deroruda/src/tools/import/html_markdown.h"

#include <gumbo.h>

#include <QString>

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_map>
#include <vector>

namespace selvo::ui::import {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool endsWith(const std::string& s, std::string_view tail)
{
    return s.size() >= tail.size() && std::string_view(s).substr(s.size() - tail.size()) == tail;
}

// The text being written: runs of white space fold into one blank, and blocks
// are kept one blank line apart.
class Out {
public:
    void text(std::string_view value)
    {
        for (char c : value) {
            if (isSpace(c)) {
                if (!m_text.empty() && m_text.back() != ' ' && m_text.back() != '\n')
                    m_text += ' ';
                continue;
            }
            switch (c) {
            case '\\': case '*': case '_': case '`': case '[': case ']': case '<': case '>': case '#':
                m_text += '\\';
                break;
            default:
                break;
            }
            m_text += c;
        }
    }
    void raw(std::string_view value) { m_text += value; }
    void trimEnd()
    {
        while (!m_text.empty() && m_text.back() == ' ')
            m_text.pop_back();
    }
    void block()
    {
        trimEnd();
        if (m_text.empty() || endsWith(m_text, "\n\n"))
            return;
        m_text += endsWith(m_text, "\n") ? "\n" : "\n\n";
    }
    void lineBreak()
    {
        trimEnd();
        m_text += "  \n";
    }
    [[nodiscard]] const std::string& str() const { return m_text; }
    [[nodiscard]] bool endsInSpaceOrEmpty() const
    {
        return m_text.empty() || m_text.back() == ' ' || m_text.back() == '\n';
    }

private:
    std::string m_text;
};

std::string trimmed(std::string_view s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && isSpace(s[a]))
        ++a;
    while (b > a && isSpace(s[b - 1]))
        --b;
    return std::string(s.substr(a, b - a));
}

std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// http(s), mail and relative addresses; never javascript:, data: or any other scheme.
bool isSafeAddress(std::string_view address, bool picture)
{
    std::string compact;
    for (char c : address)
        if (!isSpace(c) && static_cast<unsigned char>(c) >= 0x20)
            compact += c;
    const std::string lower = lowerAscii(compact);
    if (lower.empty())
        return false;
    const std::size_t colon = lower.find(':');
    const std::size_t slash = lower.find_first_of("/?#");
    if (colon == std::string::npos || (slash != std::string::npos && slash < colon))
        return true;  // relative
    const std::string scheme = lower.substr(0, colon);
    return scheme == "http" || scheme == "https" || (!picture && scheme == "mailto");
}

const char* attribute(GumboNode* node, const char* name)
{
    GumboAttribute* found = gumbo_get_attribute(&node->v.element.attributes, name);
    return found ? found->value : nullptr;
}

std::string addressText(const char* address)
{
    std::string out;
    for (const char* p = address; *p; ++p) {
        const char c = *p;
        if (isSpace(c))
            continue;
        if (c == '(' || c == ')' || c == '<' || c == '>')
            out += c == '(' ? "%28" : c == ')' ? "%29" : c == '<' ? "%3C" : "%3E";
        else
            out += c;
    }
    return out;
}

// Markup nested deeper than any shop writes. The parser checks its open
// elements at each tag, so its time grows with the square of the depth, and
// the tree it builds is walked recursively: past this depth, start and end
// tags are left out and their text kept.
constexpr std::size_t kMaxNesting = 128;
// Quotes and lists nested past this are written as plain blocks: each level
// prefixes every line below it.
constexpr int kMaxBlockNesting = 8;

bool isNameChar(char c) { return !isSpace(c) && c != '/' && c != '>'; }

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Tags that never hold others (void) or that close their open sibling
// (optional end tags): neither makes the tree deeper.
bool isFlat(std::string_view name)
{
    static constexpr std::string_view flat[] = {
        "area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image", "img", "input",
        "keygen", "link", "meta", "param", "source", "track", "wbr", "p", "li", "dt", "dd", "option",
        "optgroup", "tr", "td", "th", "thead", "tbody", "tfoot", "caption", "colgroup", "rb", "rt", "rtc", "rp"};
    return std::find(std::begin(flat), std::end(flat), name) != std::end(flat);
}

// Elements whose content is text up to their own end tag.
bool isRawText(std::string_view name)
{
    return name == "script" || name == "style" || name == "textarea" || name == "title" || name == "xmp"
           || name == "iframe" || name == "noembed" || name == "noframes" || name == "noscript" || name == "plaintext";
}

// Where the tag opened at `start` ends (past its ">"), quoted attribute
// values skipped; the end of the text when it never closes.
std::size_t tagEnd(std::string_view html, std::size_t start)
{
    std::size_t i = start + 1;
    while (i < html.size() && html[i] != '>') {
        if (html[i] == '=') {
            ++i;
            while (i < html.size() && isSpace(html[i]))
                ++i;
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                const std::size_t close = html.find(html[i], i + 1);
                i = close == std::string_view::npos ? html.size() : close + 1;
            }
            continue;
        }
        ++i;
    }
    return std::min(html.size(), i + 1);
}

// The HTML with the tags nested past kMaxNesting left out, as an estimate of
// the tree the parser would build (end tags close up to their element; a
// heading, link or button closes one of its own kind); nothing when the
// markup never goes that deep.
std::optional<std::string> boundedNesting(std::string_view html)
{
    std::vector<std::string> open;
    std::unordered_map<std::string, std::size_t> counts;
    std::string out;
    bool cut = false;
    std::size_t copied = 0;  // html before this is in out (once cut)
    const auto drop = [&](std::size_t from, std::size_t to) {
        if (!cut) {
            out.reserve(html.size());
            cut = true;
        }
        out.append(html.substr(copied, from - copied));
        copied = to;
    };
    // Closes the innermost open `name` and what is open inside it: the
    // depth it stood at, 0 when none is open.
    const auto closeTo = [&](const std::string& name) -> std::size_t {
        if (counts[name] == 0)
            return 0;
        while (!open.empty()) {
            const std::size_t depth = open.size();
            const std::string last = std::move(open.back());
            open.pop_back();
            --counts[last];
            if (last == name)
                return depth;
        }
        return 0;
    };
    std::size_t i = 0;
    while ((i = html.find('<', i)) != std::string_view::npos) {
        const std::size_t start = i;
        const char next = i + 1 < html.size() ? html[i + 1] : '\0';
        const bool closing = next == '/';
        const std::size_t nameAt = i + (closing ? 2 : 1);
        if (nameAt >= html.size() || !isLetter(html[nameAt])) {
            if (next == '!' && html.substr(i, 4) == "<!--") {
                const std::size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
            } else if (next == '!' || next == '?' || closing) {
                i = tagEnd(html, i);
            } else {
                // A "<" of the text: written as a character, so that no tag
                // left out can make a new one of the text around it.
                if (cut || open.size() >= kMaxNesting) {
                    drop(i, i + 1);
                    out += "&lt;";
                }
                ++i;
            }
            continue;
        }
        std::size_t nameEnd = nameAt;
        while (nameEnd < html.size() && isNameChar(html[nameEnd]))
            ++nameEnd;
        const std::string name = lowerAscii(html.substr(nameAt, nameEnd - nameAt));
        i = tagEnd(html, i);
        if (isFlat(name))
            continue;
        if (closing) {
            const bool deep = open.size() > kMaxNesting;
            const std::size_t depth = closeTo(name);
            if (depth > kMaxNesting || (depth == 0 && deep))
                drop(start, i);
            continue;
        }
        if (isRawText(name)) {
            // Kept or left out whole: its text is no markup.
            std::size_t end = i;
            const std::string endTag = "</" + name;
            while (end < html.size()) {
                end = html.find("</", end);
                if (end == std::string_view::npos) {
                    end = html.size();
                    break;
                }
                if (lowerAscii(html.substr(end, endTag.size())) == endTag)
                    break;
                end += 2;
            }
            end = end < html.size() ? tagEnd(html, end) : end;
            if (open.size() >= kMaxNesting)
                drop(start, end);
            i = end;
            continue;
        }
        const bool heading = name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
        if (heading && !open.empty() && open.back().size() == 2 && open.back()[0] == 'h' && open.back()[1] >= '1'
            && open.back()[1] <= '6')
            closeTo(open.back());
        else if (name == "a" || name == "nobr" || name == "button")
            closeTo(name);
        open.push_back(name);
        ++counts[name];
        if (open.size() > kMaxNesting)
            drop(start, i);
    }
    if (!cut)
        return std::nullopt;
    out.append(html.substr(copied));
    return out;
}

// The parsed tree of an outside text, nesting bounded; `html` outlives it.
// Parse errors are not kept: each would hold a copy of the open elements.
class ParsedHtml {
public:
    explicit ParsedHtml(std::string_view html) : m_bounded(boundedNesting(html))
    {
        const std::string_view text = m_bounded ? std::string_view(*m_bounded) : html;
        GumboOptions options = kGumboDefaultOptions;
        options.max_errors = 0;
        m_output = gumbo_parse_with_options(&options, text.data(), text.size());
    }
    ParsedHtml(const ParsedHtml&) = delete;
    ParsedHtml& operator=(const ParsedHtml&) = delete;
    ~ParsedHtml() { gumbo_destroy_output(&kGumboDefaultOptions, m_output); }
    [[nodiscard]] GumboNode* root() const { return m_output->root; }

private:
    std::optional<std::string> m_bounded;  // the nodes' source positions point into it, or into html
    GumboOutput* m_output = nullptr;
};

struct Converter {
    int blockDepth = 0;  // quotes and lists
    bool inHeading = false;

    void children(GumboNode* node, Out& out)
    {
        const GumboVector& list = node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children
                                                                    : node->v.element.children;
        for (unsigned i = 0; i < list.length; ++i)
            convert(static_cast<GumboNode*>(list.data[i]), out);
    }

    std::string inner(GumboNode* node)
    {
        Out sub;
        children(node, sub);
        return sub.str();
    }

    // Emphasis and code: the marks hug the text, blanks stay outside.
    void wrapped(GumboNode* node, Out& out, std::string_view mark)
    {
        const std::string content = inner(node);
        const std::string core = trimmed(content);
        if (core.empty()) {
            if (!content.empty())
                out.text(" ");
            return;
        }
        if (isSpace(content.front()))
            out.text(" ");
        out.raw(mark);
        out.raw(core);
        out.raw(mark);
        if (isSpace(content.back()))
            out.text(" ");
    }

    void prefixed(const std::string& content, Out& out, std::string_view first, std::string_view rest)
    {
        std::size_t start = 0;
        bool firstLine = true;
        const std::string text = trimmed(content);
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string_view line = std::string_view(text).substr(start, end - start);
            out.raw(firstLine ? first : rest);
            out.raw(line);
            out.raw("\n");
            firstLine = false;
            start = end + 1;
        }
    }

    void list(GumboNode* node, Out& out, bool ordered)
    {
        out.block();
        if (blockDepth >= kMaxBlockNesting) {
            children(node, out);
            out.block();
            return;
        }
        ++blockDepth;
        int number = 1;
        const GumboVector& items = node->v.element.children;
        for (unsigned i = 0; i < items.length; ++i) {
            auto* item = static_cast<GumboNode*>(items.data[i]);
            if (item->type != GUMBO_NODE_ELEMENT)
                continue;
            if (item->v.element.tag != GUMBO_TAG_LI) {
                convert(item, out);
                continue;
            }
            const std::string marker = ordered ? std::to_string(number++) + ".  " : std::string("*   ");
            std::string content = inner(item);
            while (endsWith(content, "\n"))
                content.pop_back();
            prefixed(content, out, marker, std::string(marker.size(), ' '));
        }
        --blockDepth;
        out.block();
    }

    void convert(GumboNode* node, Out& out)
    {
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            out.text(node->v.text.text);
            return;
        case GUMBO_NODE_COMMENT:
            return;
        case GUMBO_NODE_DOCUMENT:
            children(node, out);
            return;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            break;
        }
        if (node->type == GUMBO_NODE_TEMPLATE)
            return;
        switch (node->v.element.tag) {
        case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE: case GUMBO_TAG_IFRAME: case GUMBO_TAG_OBJECT:
        case GUMBO_TAG_EMBED: case GUMBO_TAG_NOSCRIPT: case GUMBO_TAG_HEAD: case GUMBO_TAG_TITLE:
        case GUMBO_TAG_FRAME: case GUMBO_TAG_FRAMESET: case GUMBO_TAG_APPLET: case GUMBO_TAG_SVG:
        case GUMBO_TAG_MATH: case GUMBO_TAG_FORM: case GUMBO_TAG_INPUT: case GUMBO_TAG_BUTTON:
        case GUMBO_TAG_SELECT: case GUMBO_TAG_TEXTAREA: case GUMBO_TAG_AUDIO: case GUMBO_TAG_VIDEO:
        case GUMBO_TAG_CANVAS: case GUMBO_TAG_BASE: case GUMBO_TAG_LINK: case GUMBO_TAG_META:
            return;
        case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3:
        case GUMBO_TAG_H4: case GUMBO_TAG_H5: case GUMBO_TAG_H6: {
            if (inHeading) {  // a title's words, not a title of its own
                children(node, out);
                return;
            }
            const int level = 1 + int(node->v.element.tag) - int(GUMBO_TAG_H1);
            inHeading = true;
            std::string text = trimmed(inner(node));
            inHeading = false;
            std::replace(text.begin(), text.end(), '\n', ' ');
            out.block();
            if (!text.empty()) {
                if (level <= 2) {  // setext: the title underlined
                    out.raw(text);
                    out.raw("\n");
                    out.raw(std::string(std::size_t(std::max<qsizetype>(1, QString::fromStdString(text).size())),
                                        level == 1 ? '=' : '-'));
                } else {
                    out.raw(std::string(std::size_t(level), '#') + " ");
                    out.raw(text);
                }
            }
            out.block();
            return;
        }
        case GUMBO_TAG_B: case GUMBO_TAG_STRONG:
            wrapped(node, out, "**");
            return;
        case GUMBO_TAG_I: case GUMBO_TAG_EM:
            wrapped(node, out, "_");
            return;
        case GUMBO_TAG_CODE: case GUMBO_TAG_KBD: case GUMBO_TAG_SAMP:
            wrapped(node, out, "`");
            return;
        case GUMBO_TAG_BR:
            out.lineBreak();
            return;
        case GUMBO_TAG_HR:
            out.block();
            out.raw("* * *");
            out.block();
            return;
        case GUMBO_TAG_PRE: {
            std::string code;
            collectText(node, code);
            while (endsWith(code, "\n"))
                code.pop_back();
            out.block();
            prefixed(code, out, "    ", "    ");  // an indented code block
            out.block();
            return;
        }
        case GUMBO_TAG_BLOCKQUOTE: {
            if (blockDepth >= kMaxBlockNesting) {  // a plain block
                out.block();
                children(node, out);
                out.block();
                return;
            }
            ++blockDepth;
            const std::string content = inner(node);
            --blockDepth;
            out.block();
            if (!trimmed(content).empty())
                prefixed(content, out, "> ", "> ");
            out.block();
            return;
        }
        case GUMBO_TAG_UL:
            list(node, out, false);
            return;
        case GUMBO_TAG_OL:
            list(node, out, true);
            return;
        case GUMBO_TAG_A: {
            const char* href = attribute(node, "href");
            const std::string text = trimmed(inner(node));
            if (!href || !isSafeAddress(href, false) || text.empty()) {
                if (!text.empty())
                    out.raw(text);
                return;
            }
            out.raw("[" + text + "](" + addressText(href) + ")");
            return;
        }
        case GUMBO_TAG_IMG: {
            const char* src = attribute(node, "src");
            if (!src || !isSafeAddress(src, true))
                return;
            Out alt;
            if (const char* value = attribute(node, "alt"))
                alt.text(value);
            out.raw("![" + trimmed(alt.str()) + "](" + addressText(src) + ")");
            return;
        }
        case GUMBO_TAG_TR:
            out.block();
            children(node, out);
            out.block();
            return;
        case GUMBO_TAG_TD: case GUMBO_TAG_TH:
            if (!out.endsInSpaceOrEmpty())
                out.raw(" | ");
            children(node, out);
            return;
        case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_SECTION: case GUMBO_TAG_ARTICLE:
        case GUMBO_TAG_HEADER: case GUMBO_TAG_FOOTER: case GUMBO_TAG_ASIDE: case GUMBO_TAG_NAV:
        case GUMBO_TAG_MAIN: case GUMBO_TAG_FIGURE: case GUMBO_TAG_FIGCAPTION: case GUMBO_TAG_TABLE:
        case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_DD: case GUMBO_TAG_ADDRESS:
        case GUMBO_TAG_LI:
            out.block();
            children(node, out);
            out.block();
            return;
        default:
            children(node, out);
            return;
        }
    }

    void collectText(GumboNode* node, std::string& out)
    {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
            out += node->v.text.text;
            return;
        }
        if (node->type != GUMBO_NODE_ELEMENT)
            return;
        if (node->v.element.tag == GUMBO_TAG_BR) {
            out += '\n';
            return;
        }
        const GumboVector& list = node->v.element.children;
        for (unsigned i = 0; i < list.length; ++i)
            collectText(static_cast<GumboNode*>(list.data[i]), out);
    }
};

// Three or more line breaks become two; blank space around the whole goes.
std::string tidy(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    int breaks = 0;
    for (char c : text) {
        if (c == '\n') {
            if (++breaks > 2)
                continue;
            while (!out.empty() && out.back() == ' ' && !endsWith(out, "  "))
                out.pop_back();
        } else {
            breaks = 0;
        }
        out += c;
    }
    // Blank lines around the whole go; an indented first line keeps its indent.
    std::size_t start = 0;
    while (start < out.size() && out[start] == '\n')
        ++start;
    std::size_t end = out.size();
    while (end > start && isSpace(out[end - 1]))
        --end;
    return out.substr(start, end - start);
}

void plainText(GumboNode* node, std::string& out)
{
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
        for (const char* p = node->v.text.text; *p; ++p) {
            if (isSpace(*p)) {
                if (!out.empty() && out.back() != ' ')
                    out += ' ';
            } else {
                out += *p;
            }
        }
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    switch (node->v.element.tag) {
    case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE: case GUMBO_TAG_IFRAME: case GUMBO_TAG_OBJECT: case GUMBO_TAG_EMBED:
    case GUMBO_TAG_NOSCRIPT: case GUMBO_TAG_HEAD: case GUMBO_TAG_TEMPLATE: case GUMBO_TAG_SVG:
        return;
    default:
        break;
    }
    const GumboVector& list = node->v.element.children;
    for (unsigned i = 0; i < list.length; ++i) {
        plainText(static_cast<GumboNode*>(list.data[i]), out);
    }
    if (!out.empty() && out.back() != ' ')
        switch (node->v.element.tag) {
        case GUMBO_TAG_P: case GUMBO_TAG_LI: case GUMBO_TAG_DIV: case GUMBO_TAG_BR: case GUMBO_TAG_TR:
        case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4:
            out += ' ';
            break;
        default:
            break;
        }
}

void escaped(std::string& out, std::string_view text, bool attribute)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (attribute) {
                out += "&quot;";
                break;
            }
            [[fallthrough]];
        default: out += c;
        }
    }
}

bool isDropped(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE: case GUMBO_TAG_IFRAME: case GUMBO_TAG_OBJECT: case GUMBO_TAG_EMBED:
    case GUMBO_TAG_NOSCRIPT: case GUMBO_TAG_HEAD: case GUMBO_TAG_TITLE: case GUMBO_TAG_FRAME: case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_APPLET: case GUMBO_TAG_SVG: case GUMBO_TAG_MATH: case GUMBO_TAG_FORM: case GUMBO_TAG_INPUT:
    case GUMBO_TAG_BUTTON: case GUMBO_TAG_SELECT: case GUMBO_TAG_TEXTAREA: case GUMBO_TAG_BASE: case GUMBO_TAG_LINK:
    case GUMBO_TAG_META: case GUMBO_TAG_TEMPLATE: case GUMBO_TAG_UNKNOWN:
        return true;
    default:
        return false;
    }
}

void cleanHtml(GumboNode* node, std::string& out)
{
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
        escaped(out, node->v.text.text, false);
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const GumboTag tag = node->v.element.tag;
    const bool wrapper = tag == GUMBO_TAG_HTML || tag == GUMBO_TAG_BODY;
    if (isDropped(tag))
        return;
    const char* name = gumbo_normalized_tagname(tag);
    if (!wrapper) {
        out += '<';
        out += name;
        const GumboVector& attributes = node->v.element.attributes;
        for (unsigned i = 0; i < attributes.length; ++i) {
            const auto* a = static_cast<GumboAttribute*>(attributes.data[i]);
            const std::string key = lowerAscii(a->name);
            // Only plain names are written: the parser keeps quotes and "<" in names.
            const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':';
            });
            if (!plain || key.rfind("on", 0) == 0 || key == "style" || key == "srcdoc" || key == "formaction")
                continue;
            if ((key == "href" || key == "src" || key == "action" || key == "xlink:href" || key == "poster")
                && !isSafeAddress(a->value, key != "href"))
                continue;
            if (key == "srcset")
                continue;
            out += ' ';
            out += key;
            out += "=\"";
            escaped(out, a->value, true);
            out += '"';
        }
        out += '>';
    }
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        cleanHtml(static_cast<GumboNode*>(children.data[i]), out);
    const bool isVoid = tag == GUMBO_TAG_BR || tag == GUMBO_TAG_HR || tag == GUMBO_TAG_IMG || tag == GUMBO_TAG_WBR
                        || tag == GUMBO_TAG_COL || tag == GUMBO_TAG_AREA || tag == GUMBO_TAG_SOURCE || tag == GUMBO_TAG_TRACK;
    if (!wrapper && !isVoid) {
        out += "</";
        out += name;
        out += '>';
    }
}

}  // namespace

std::string sanitizeHtml(std::string_view html)
{
    if (html.empty())
        return {};
    const ParsedHtml parsed(html);
    std::string out;
    cleanHtml(parsed.root(), out);
    return out;
}

std::string htmlToPlainText(std::string_view html)
{
    if (html.empty())
        return {};
    const ParsedHtml parsed(html);
    std::string out;
    plainText(parsed.root(), out);
    return trimmed(out);
}

std::string htmlToMarkdown(std::string_view html)
{
    if (html.empty())
        return {};
    const ParsedHtml parsed(html);
    Out out;
    Converter converter;
    converter.convert(parsed.root(), out);
    return tidy(out.str());
}

}  // namespace selvo::ui::import
