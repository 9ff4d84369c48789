#pragma once

// The document outline as an item model: pages, their sections, and each
// section's component tree. The shown page comes first and is marked.

#include "selvo_deroruda/src/template_doc/template_data.h"

#include <QStandardItemModel>

namespace selvo::ui {

class TemplateOutlineModel final : public QStandardItemModel {
    Q_OBJECT
public:
    using QStandardItemModel::QStandardItemModel;

    // Rebuilds the rows from `data`; `currentPage` is listed first, in bold.
    // Empty sections show `emptySectionText`.
    void setDocument(const template_doc::TemplateData& data, const std::string& currentPage,
                     const QString& emptySectionText);
};

// One component's row text: its title and type, the AI placeholder with its status.
[[nodiscard]] QString componentRowText(const template_doc::TemplateComponent& node);

}  // namespace selvo::ui
