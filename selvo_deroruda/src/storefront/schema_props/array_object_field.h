#pragma once

// A prop that is a list of objects: one collapsible card per item with a
// property field per item field. Add (with the schema defaults), remove,
// reorder by dragging (the handle, or a long press on the header), open and
// close one card or all. Each edit hands a new copy of the whole list to the
// caller; the open flags follow their items through moves and removals.

#include "selvo_deroruda/src/storefront/schema_props/array_item_keys.h"
#include "selvo_deroruda/src/storefront/schema_props/property_field.h"

#include "selvo/core/json.h"

#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;
class QVBoxLayout;

namespace selvo::ui {

class ReorderableColumn;

// The schema defaults of an item: every field of "propsSchema" whose
// "default" is present and not null, in order.
[[nodiscard]] Json arrayItemDefaults(const Json& itemsSchema);
// The item at `index` when it is an object, else the defaults.
[[nodiscard]] Json arrayItemValueAt(const Json& list, std::size_t index, const Json& itemsSchema);
// The list after one field of item `index` became `value` (none removes it).
[[nodiscard]] Json arrayWithItemField(const Json& list, std::size_t index, const Json& itemsSchema,
                                      const std::string& key, const std::optional<Json>& value);
// The list after a drag from `from` to the drop position `to` (counted with
// the item still in its old place).
[[nodiscard]] Json arrayMoved(const Json& list, std::size_t from, std::size_t to);

class ArrayObjectField final : public QWidget {
    Q_OBJECT
public:
    ArrayObjectField(QString label, Json itemsSchema, Json list, std::function<void(Json)> onChanged,
                     PropertyField::RequestAiCode onRequestAiCode, bool compact = false, int depth = 0,
                     QWidget* parent = nullptr);

    [[nodiscard]] const Json& list() const { return m_list; }
    [[nodiscard]] const ArrayItemKeys& keys() const { return m_keys; }
    [[nodiscard]] bool allOpen() const { return m_allOpen; }
    [[nodiscard]] bool isOpen(std::size_t index) const;

    void add();
    void remove(std::size_t index);
    void reorder(std::size_t from, std::size_t dropPosition);
    void setOpen(std::size_t index, bool open);
    void toggleAll();

private:
    void rebuildCards();
    void report();
    [[nodiscard]] QWidget* buildCard(std::size_t index);
    [[nodiscard]] std::optional<std::size_t> indexOfKey(std::uint64_t key) const;

    QString m_label;
    Json m_itemsSchema;
    Json m_list;
    std::function<void(Json)> m_onChanged;
    PropertyField::RequestAiCode m_onRequestAiCode;
    bool m_compact;
    int m_depth;
    bool m_allOpen = true;
    ArrayItemKeys m_keys;
    QToolButton* m_toggleAll = nullptr;
    QWidget* m_cardsBox = nullptr;
    QVBoxLayout* m_cardsLayout = nullptr;
    ReorderableColumn* m_column = nullptr;
};

}  // namespace selvo::ui
