#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace selvo::ui {

// A bulk action of the selection bar ("Delete").
template <typename T>
struct ResourceAction final {
    QString label;
    Glyph icon;
    bool isDestructive = false;
    std::function<void(const std::vector<T>&)> onSelected;
};

// What a screen's own picker-based filter gives back: the chip text and the query value.
struct ResourceCustomFilterResult final {
    QString label;
    QString value;
    bool operator==(const ResourceCustomFilterResult&) const = default;
};

// A filter whose value comes from a screen's own picker (a product, a template).
struct ResourceCustomFilterDefinition final {
    QString key;    // the query field it constrains, e.g. product_id
    Wording label;  // in the language shown then
    QString icon;   // an icon name of the filter icon table
    std::function<QCoro::Task<std::optional<ResourceCustomFilterResult>>(QWidget* context)> picker;
};

// The selection handle a selectable item builder receives.
struct ResourceSelectionController final {
    // With `selected` given, selects or unselects; without it, flips.
    std::function<void(const QString& id, std::optional<bool> selected)> toggleSelection;
    std::function<bool(const QString& id)> isSelected;
};

}  // namespace selvo::ui
