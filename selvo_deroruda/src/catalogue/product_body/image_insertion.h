#pragma once

// Where a chosen image goes in the body document, decided without widgets.

#include "selvo_deroruda/src/catalogue/product_body/body_document.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace selvo::body {

struct ImageInsertion final {
    std::optional<QString> error;  // the red message; the document is unchanged then
    BodyDocument document;
    std::optional<DocumentSelection> selection;  // the composer's selection afterwards
};

// `saved` is the selection when the picker opened, `current` the one now.
// The saved one decides the target block; a caret inside one paragraph
// takes the image at the caret, else it goes after that paragraph; any other
// block gets an empty paragraph and the image at the document's end.
[[nodiscard]] ImageInsertion insertImage(BodyDocument document, const std::optional<DocumentSelection>& saved,
                                         const std::optional<DocumentSelection>& current, const QString& url);

// Several images chosen at once, kept in the order chosen: the first goes
// where insertImage puts it, each next one right after the one before. An
// image that cannot go in leaves its message in `errors` and the rest go on.
struct ImagesInsertion final {
    std::vector<QString> errors;
    BodyDocument document;
    std::optional<DocumentSelection> selection;  // none when no image went in
};
[[nodiscard]] ImagesInsertion insertImages(BodyDocument document, const std::optional<DocumentSelection>& saved,
                                           const std::optional<DocumentSelection>& current, const QStringList& urls);

}  // namespace selvo::body
