#pragma once

#include "selvo_deroruda/src/shared/resources/resource_types.h"

#include <QListView>

#include <memory>

namespace selvo::ui {

class ResourceControllerBase;

// The plain paging list: one painted row per item (its text form, "ID: " and
// the id, a chevron) and, while more pages exist, a last row whose painting
// asks for the next page.
class ResourceDefaultList final : public QListView {
    Q_OBJECT
public:
    ResourceDefaultList(ResourceControllerBase* controller, QWidget* parent = nullptr);
    // Re-reads the rows after the controller changed; the current row, the
    // selection and the scroll stay.
    void reload();
    [[nodiscard]] int rowCount() const;
    // Rows get a checkbox at their start; clicking it toggles the row's id.
    void setSelection(ResourceSelectionController selection);

private:
    std::shared_ptr<std::optional<ResourceSelectionController>> m_selection;
};

}  // namespace selvo::ui
