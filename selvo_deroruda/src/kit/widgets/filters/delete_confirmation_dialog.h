#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace selvo::ui {

// Asks before a saved filter is deleted.
class DeleteConfirmationDialog final {
public:
    static inline const QString title = QStringLiteral("حذف الفلتر");
    static inline const QString cancelText = QStringLiteral("إلغاء");
    static inline const QString confirmText = QStringLiteral("حذف");

    // Opens the dialog over the nearest overlay: true for delete, false for
    // cancel, nothing when dismissed or when `context` is deleted.
    static QCoro::Task<std::optional<bool>> show(QWidget* context, QString message);

    // The same dialog with the caller's title and button texts.
    struct Texts {
        QString title, cancel, confirm;
    };
    static QCoro::Task<std::optional<bool>> show(QWidget* context, QString message, Texts texts);
};

}  // namespace selvo::ui
