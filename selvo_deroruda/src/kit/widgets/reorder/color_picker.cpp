#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"

#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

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

// Qt's own texts carry mnemonics ("&Hue:"). In Arabic the mark splits the
// word, which then paints unjoined and wider than the label measured it:
// clipped at its start. The picker's texts go without them.
void dropMnemonics(const QColorDialog* dialog)
{
    const auto plain = [](const QString& text) {
        QString out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('&') && i + 1 < text.size())
                ++i;  // the mark, or the first of "&&"
            out += text[i];
        }
        return out;
    };
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text().contains(QLatin1Char('&')))
            label->setText(plain(label->text()));
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text().contains(QLatin1Char('&')))
            button->setText(plain(button->text()));
}

// The dialog puts its texts back on a language change: they go again after.
class MnemonicsDrop final : public QObject {
public:
    explicit MnemonicsDrop(QColorDialog* dialog) : QObject(dialog), m_dialog(dialog)
    {
        dropMnemonics(dialog);
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_dialog && event->type() == QEvent::LanguageChange)
            QMetaObject::invokeMethod(
                this, [this] { dropMnemonics(m_dialog); }, Qt::QueuedConnection);
        return false;
    }

private:
    QColorDialog* m_dialog;
};

// In a narrow window the picker keeps what fits a column: the swatches above
// the colour's values (hue, saturation, value, red, green, blue, its hex),
// without the custom colours, the screen picker and the colour field, which
// stood side by side some 570 px wide. Qt's dialog lays out a row of two
// columns: the swatches with those extras, then the field over the values.
constexpr int kPickerSideBySide = 640;

}  // namespace

bool isSwatchGrid(const QObject* widget)
{
    // Qt 6.8 names the class inside its private namespace, Debian's 6.4 does not.
    const QByteArrayView name(widget->metaObject()->className());
    return name == "QWellArray" || name == "QtPrivate::QWellArray";
}

namespace {

// Shows or hides the widgets of `layout`, those of its inner layouts too.
void showLaidOut(QLayout* layout, bool shown)
{
    for (int at = 0; at < layout->count(); ++at) {
        QLayoutItem* item = layout->itemAt(at);
        if (QWidget* widget = item->widget())
            widget->setVisible(shown);
        else if (QLayout* inner = item->layout())
            showLaidOut(inner, shown);
    }
}

// The layout of `layout` (or one inside it) that holds `widget`.
QLayout* layoutHolding(QLayout* layout, const QWidget* widget)
{
    for (int at = 0; layout && at < layout->count(); ++at) {
        QLayoutItem* item = layout->itemAt(at);
        if (item->widget() == widget)
            return layout;
        if (QLayout* found = layoutHolding(item->layout(), widget))
            return found;
    }
    return nullptr;
}

// Qt's swatch grids paint right to left from their cells' width, not their
// own: a grid the layout widened painted columns past its last one at its
// right edge (garbage cells), cut by the card. Each keeps its cells' width, at
// the start edge.
void keepSwatchGridsToTheirCells(QColorDialog* dialog)
{
    for (QWidget* grid : dialog->findChildren<QWidget*>())
        if (isSwatchGrid(grid)) {
            grid->setFixedWidth(grid->sizeHint().width());
            if (QLayout* holder = layoutHolding(dialog->layout(), grid))
                holder->setAlignment(grid, Qt::AlignLeading | Qt::AlignVCenter);
        }
}

// OK and Cancel dressed as the kit's dialog buttons: Cancel a text button, OK
// filled and pressed by Enter (KitStyle leaves out the stock icons and puts OK last).
void dressAnswerButtons(const QColorDialog* dialog)
{
    for (const QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons()) {
            const QDialogButtonBox::ButtonRole role = box->buttonRole(button);
            if (role == QDialogButtonBox::AcceptRole) {
                button->setProperty("variant", QStringLiteral("filled"));
                markMainAction(button);
            } else if (role == QDialogButtonBox::RejectRole) {
                button->setProperty("variant", QStringLiteral("text"));
            }
        }
}

void fitPickerToWindow(QColorDialog* dialog, bool narrow)
{
    auto* main = qobject_cast<QBoxLayout*>(dialog->layout());
    auto* row = main && main->count() > 0 ? qobject_cast<QBoxLayout*>(main->itemAt(0)->layout()) : nullptr;
    if (!row || row->count() < 2)
        return;
    row->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The basic swatches and their title stay; found by kind, as Qt's versions
    // order the column's other widgets (the screen picker) apart.
    if (QLayout* swatches = row->itemAt(0)->layout()) {
        int basic = -1;
        for (int at = 0; at < swatches->count() && basic < 0; ++at)
            if (QWidget* widget = swatches->itemAt(at)->widget(); widget && isSwatchGrid(widget))
                basic = at;
        for (int at = 0; at < swatches->count(); ++at) {
            QWidget* widget = swatches->itemAt(at)->widget();
            const bool kept = at == basic || (at == basic - 1 && qobject_cast<QLabel*>(widget));
            if (widget && !kept)
                widget->setVisible(!narrow);
        }
    }
    if (QLayout* values = row->itemAt(1)->layout(); values && values->count() > 0)
        if (QLayout* field = values->itemAt(0)->layout())
            showLaidOut(field, !narrow);
}

}  // namespace

QCoro::Task<std::optional<QColor>> showColorPicker(QWidget* context, QColor start, QString title)
{
    useMaterialSwatches();
    const Theme& theme = RootScope::themeOf(context);
    // The picker sits in a card of the window's overlay, above its barrier:
    // a window of its own has no frame (or title) where no window manager runs.
    auto* frame = new SelvoCard(SelvoCard::Options{theme.colors.surfaceContainerHigh, 28, QColor(Qt::transparent)});
    frame->setObjectName(QStringLiteral("colorPickerFrame"));
    auto* column = frame->contentLayout();
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title);
        heading->setObjectName(QStringLiteral("colorPickerTitle"));
        heading->setFont(theme.text.titleLarge.font());
        heading->setWordWrap(true);
        column->addWidget(heading);
    }
    auto* dialog = new QColorDialog(start);
    dialog->setWindowFlags(Qt::Widget);
    dialog->setObjectName(QStringLiteral("colorPicker"));
    dialog->setOption(QColorDialog::DontUseNativeDialog, true);
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    dialog->setSizeGripEnabled(false);
    new MnemonicsDrop(dialog);
    keepSwatchGridsToTheirCells(dialog);
    dressAnswerButtons(dialog);
    column->addWidget(dialog);
    new WindowResizeWatch(frame, [frame, dialog] { fitPickerToWindow(dialog, frame->window()->width() < kPickerSideBySide); });
    fitPickerToWindow(dialog, context->window()->width() < kPickerSideBySide);
    auto* route = new DialogRoute(Route::Options{}, frame);
    route->setObjectName(QStringLiteral("colorPickerRoute"));
    // A pick belongs to the control it was opened for: with it gone there is nowhere to write it.
    dismissWhenGone(route, context);
    QObject::connect(dialog, &QDialog::finished, route, [route, dialog](int result) {
        const QColor chosen = dialog->selectedColor();
        if (result == QDialog::Accepted && chosen.isValid())
            route->close(chosen);
        else
            route->dismiss();
    });
    route->open(OverlayHost::of(context));
    dialog->show();
    auto answer = route->result<QColor>();
    std::optional<QColor> chosen = co_await std::move(answer);
    // The picker shows no alpha and answers opaque: the start's alpha stays.
    if (chosen && start.isValid())
        chosen->setAlpha(start.alpha());
    if (chosen && chosen->rgba() == start.rgba())
        chosen.reset();
    co_return chosen;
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
