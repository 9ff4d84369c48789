#include "selvo_deroruda/src/catalogue/product_body/image_insertion.h"

#include <QUrl>

namespace selvo::body {
namespace {

DocumentSelection caretAt(const QString& blockId, int offset)
{
    return {{blockId, offset}, {blockId, offset}};
}

int textLength(const Block& b)
{
    const StyledText* t = b.text();
    return t ? static_cast<int>(t->text.size()) : 0;
}

// The caret moves into a paragraph when the selection is elsewhere.
std::optional<DocumentSelection> ensureParagraphSelection(BodyDocument& d, const std::optional<DocumentSelection>& s,
                                                          std::optional<DocumentSelection> current)
{
    if (d.blocks.empty())
        return current;
    int target = static_cast<int>(d.blocks.size()) - 1;
    if (s) {
        target = d.indexOf(s->extent.blockId);
        if (target < 0 || d.blocks[static_cast<std::size_t>(target)].paragraph())
            return current;
    }
    const Block& last = d.blocks.back();
    if (last.paragraph())
        return caretAt(last.id, textLength(last));
    Block empty = makeBlock(ParagraphBlock{});
    const QString id = empty.id;
    d.blocks.insert(d.blocks.begin() + target + 1, std::move(empty));
    return caretAt(id, 0);
}

StyledText slice(const StyledText& t, int from, int to)
{
    StyledText out{t.text.mid(from, to - from), {}};
    for (const StyleRange& r : t.ranges) {
        const int s = std::max(r.start, from);
        const int e = std::min(r.end, to);
        if (s < e)
            out.ranges.push_back({s - from, e - from, r.style, r.url});
    }
    return out;
}

bool isImageUrl(const QString& url)
{
    return !url.trimmed().isEmpty() && QUrl(url, QUrl::StrictMode).isValid();
}

}  // namespace

ImageInsertion insertImage(BodyDocument d, const std::optional<DocumentSelection>& saved,
                           const std::optional<DocumentSelection>& currentIn, const QString& url)
{
    ImageInsertion result;
    if (!isImageUrl(url)) {
        result.error = QStringLiteral("Invalid image URL");
        result.document = std::move(d);
        return result;
    }
    const std::optional<DocumentSelection> current = ensureParagraphSelection(d, saved ? saved : currentIn, currentIn);
    const std::optional<DocumentSelection> s = saved ? saved : current;
    if (!s) {
        result.error = QStringLiteral("Could not create a valid selection for image insertion");
        result.document = std::move(d);
        return result;
    }
    Block image = makeBlock(ImageBlock{url, QString(), std::nullopt});
    const QString imageId = image.id;
    const int at = d.indexOf(s->extent.blockId);
    if (at >= 0 && d.blocks[static_cast<std::size_t>(at)].paragraph()) {
        const bool caretInOneParagraph = current && current->isCollapsed() && d.find(current->extent.blockId)
                                         && d.find(current->extent.blockId)->paragraph();
        if (caretInOneParagraph) {
            const int index = d.indexOf(current->extent.blockId);
            Block& p = d.blocks[static_cast<std::size_t>(index)];
            const int n = textLength(p);
            const int k = std::clamp(current->extent.offset, 0, n);
            if (k == 0 && n > 0) {
                d.blocks.insert(d.blocks.begin() + index, std::move(image));
            } else if (k >= n) {
                d.blocks.insert(d.blocks.begin() + index + 1, std::move(image));
            } else {
                auto& para = std::get<ParagraphBlock>(p.content);
                Block tail = makeBlock(ParagraphBlock{slice(para.text, k, n), para.type});
                para.text = slice(para.text, 0, k);
                d.blocks.insert(d.blocks.begin() + index + 1, std::move(image));
                d.blocks.insert(d.blocks.begin() + index + 2, std::move(tail));
            }
        } else {
            d.blocks.insert(d.blocks.begin() + at + 1, std::move(image));
        }
    } else {
        if (d.blocks.empty()) {
            result.error = QStringLiteral("Could not find a valid position to insert the image");
            result.document = std::move(d);
            return result;
        }
        d.blocks.push_back(makeBlock(ParagraphBlock{}));
        d.blocks.push_back(std::move(image));
    }
    result.document = std::move(d);
    result.selection = caretAt(imageId, 1);
    return result;
}

ImagesInsertion insertImages(BodyDocument document, const std::optional<DocumentSelection>& saved,
                             const std::optional<DocumentSelection>& current, const QStringList& urls)
{
    ImagesInsertion result;
    result.document = std::move(document);
    for (const QString& url : urls) {
        const int previous = result.selection ? result.document.indexOf(result.selection->extent.blockId) : -1;
        if (previous < 0) {
            ImageInsertion one = insertImage(std::move(result.document), saved, current, url);
            result.document = std::move(one.document);
            if (one.error)
                result.errors.push_back(*one.error);
            else
                result.selection = one.selection;
            continue;
        }
        if (!isImageUrl(url)) {
            result.errors.push_back(QStringLiteral("Invalid image URL"));
            continue;
        }
        Block image = makeBlock(ImageBlock{url, QString(), std::nullopt});
        result.selection = caretAt(image.id, 1);
        result.document.blocks.insert(result.document.blocks.begin() + previous + 1, std::move(image));
    }
    return result;
}

}  // namespace selvo::body
