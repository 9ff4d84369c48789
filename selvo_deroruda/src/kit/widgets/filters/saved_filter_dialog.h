#pragma once

#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_config.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace selvo::ui {

class FilterBuilder;

// The editor of one saved advanced filter over the caller's fields: a dialog
// on windows 500 wide or more, a draggable bottom sheet below. It stores
// nothing; the caller keeps its list.
class SavedFilterDialog final {
public:
    static constexpr int kDialogFrom = 500;

    // The new or edited filter (an edit keeps its id), or nothing when closed
    // without saving.
    [[nodiscard]] static QCoro::Task<std::optional<SavedFilter>> show(QWidget* context,
                                                                      std::vector<FilterFieldConfig> fields,
                                                                      std::optional<SavedFilter> filterToEdit);

    // The builder's starting group: the stored "filtering" object, or an empty
    // "and" group when there is none.
    [[nodiscard]] static FilterGroup loadFilterFromJson(const Json& queryJson);

    // Save: the failure text, or the result.
    struct Saved {
        std::optional<SavedFilter> filter;
        QString failure;
    };
    [[nodiscard]] static Saved save(const FilterBuilder* builder, const std::optional<SavedFilter>& editing);
};

}  // namespace selvo::ui
