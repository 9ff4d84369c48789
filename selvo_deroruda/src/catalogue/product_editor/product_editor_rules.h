#pragma once

// The product editor's pure rules: number fields, the main photo, the slug,
// safe addresses and upload folders, and the form's field rules.

#include "selvo/core/model/number.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace selvo::ui::product_editor {

// A number field's text: a whole number when it is one, else a decimal; none
// when it is empty or not a number (blanks around it are allowed).
[[nodiscard]] std::optional<Number> parseFormNumber(const QString& text);
// The decimal text a number field shows ("" for none).
[[nodiscard]] QString numberText(const std::optional<Number>& value);
// price - discount (no discount: the price), whole when both are whole.
[[nodiscard]] Number priceAfterDiscount(const Number& price, const std::optional<Number>& discount);

// The main photo a save sends: the chosen one while it is still in the media,
// the first image when none is chosen, else none.
[[nodiscard]] std::optional<std::string> mainPhotoUrl(const std::optional<std::string>& chosen,
                                                      const std::vector<std::string>& media);

// The permalink bar's "Save": the typed text trimmed and lower-cased, then
// slugified; `fallback` when nothing was typed.
[[nodiscard]] QString slugFromBar(const QString& typed, const QString& fallback);

// Image addresses the editor keeps: https, or http on the loopback host (the
// stand-in server). Anything else (file:, data:, javascript:, ...) is refused.
[[nodiscard]] bool isAllowedMediaUrl(const QString& url);
// "products/<id>"; none when the id could climb out of the folder ("/", "\", "..").
[[nodiscard]] std::optional<QString> productUploadFolder(const QString& productId);

// The grid's cells are the add cell (0) then the images: moving cell `from`
// to the place of cell `to` reorders the images; the add cell stays first.
[[nodiscard]] std::vector<std::string> moveMediaCell(const std::vector<std::string>& media, int from, int to);
// Columns of the media grid for a window width: 3 below 500, 4 below 960, else 5.
[[nodiscard]] int mediaColumnsFor(int windowWidth);

// The form's field rules are the kit's.
using ui::FieldRule;
using ui::FieldRules;
using ui::firstFailure;

}  // namespace selvo::ui::product_editor
