#include "selvo_deroruda/widgets/reorder/color_picker.h"

#include <QColorDialog>
#include <QCoroSignal>
#include <QPointer>

#include <array>

namespace selvo::ui {

namespace {

// The Material primary swatches (shade 500) then the accent ones (A200).
constexpr std::array<QRgb, 32> kPickerSwatches = {
    0xFFF44336, 0xFFE91E63, 0xFF9C27B0, 0xFF673AB7, 0xFF3F51B5, 0xFF2196F3, 0xFF03A9F4, 0xFF00BCD4,
    0xFF009688, 0xFF4CAF50, 0xFF8BC34A, 0xFFCDDC39, 0xFFFFEB3B, 0xFFFFC107, 0xFFFF9800, 0xFFFF5722,
    0xFF795548, 0xFF9E9E9E, 0xFF607D8B, 0xFFFF5252, 0xFFFF4081, 0xFFE040FB, 0xFF7C4DFF, 0xFF536DFE,
    0xFF448AFF, 0xFF40C4FF, 0xFF18FFFF, 0xFF64FFDA, 0xFF69F0AE, 0xFFB2FF59, 0xFFFFFF00, 0xFFFFD740,
};

void useMaterialSwatches()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (int i = 0; i < static_cast<int>(kPickerSwatches.size()) && i < 48; ++i)
        QColorDialog::setStandardColor(i, QColor::fromRgba(kPickerSwatches[static_cast<std::size_t>(i)]));
}

}  // namespace

QCoro::Task<QColor> showColorPicker(QWidget* context, QColor start)
{
    useMaterialSwatches();
    QPointer<QColorDialog> dialog = new QColorDialog(start, context->window());
    dialog->setObjectName(QStringLiteral("colorPicker"));
    dialog->setOption(QColorDialog::DontUseNativeDialog, true);
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    // The answer arrives queued: the dialog must outlive the signal, so it goes afterwards.
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return start;
    const QColor chosen = dialog->selectedColor();
    dialog->deleteLater();
    co_return result == QDialog::Accepted && chosen.isValid() ? chosen : start;
}

QColorDialog* openColorPicker(const QWidget* context)
{
    const auto dialogs = context->window()->findChildren<QColorDialog*>(QStringLiteral("colorPicker"));
    for (QColorDialog* dialog : dialogs)
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

}  // namespace selvo::ui
