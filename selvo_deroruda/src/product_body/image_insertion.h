#pragma once

// Where a chosen image goes in the body document, decided without widgets.

#include "selvo_deroruda/src/product_body/body_document.h"

#include <QString>

#include <optional>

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

}  // namespace selvo::body
