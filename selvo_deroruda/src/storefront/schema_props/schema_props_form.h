#pragma once

#include "selvo/core/json.h"

#include <QWidget>

#include <functional>

namespace selvo::ui {

// A form generated from a props schema: one property input per entry, the
// simple ones first, then objects and arrays, each group in schema order.
// It keeps no values: the caller holds them and builds the form again.
// Entries that are not objects are left out.
class SchemaPropsForm final : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QString& key, const Json& value)>;  // null: removed
    SchemaPropsForm(Json schema, Json values, OnChanged onChanged, QWidget* parent = nullptr);

    // The property keys in the order shown.
    [[nodiscard]] static QStringList shownOrder(const Json& schema);
};

}  // namespace selvo::ui
