#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace selvo::ui {

// Asks before a saved filter is deleted.
class DeleteConfirmationDialog final {
public:
    // Opens the dialog over the nearest overlay: true for delete, false for
    // cancel, nothing when dismissed or when `context` is deleted. Enter
    // presses only the button the focus was put on.
    static QCoro::Task<std::optional<bool>> show(QWidget* context, Wording message);

    // The same dialog with the caller's title and button texts; every text
    // reads again when the language changes while it is open.
    struct Texts {
        Wording title, cancel, confirm;
    };
    static QCoro::Task<std::optional<bool>> show(QWidget* context, Wording message, Texts texts);
};

}  // namespace selvo::ui
