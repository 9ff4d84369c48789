// The images step: the reference pictures of the image page as a painted grid
// of tiles (remove, relabel on double click, drag to reorder), an add tile
// (tap: media library, long press or Ctrl+V: clipboard) and the empty state.
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/core/clock.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/landing_wizard/curated_images.h"
#include "selvo_deroruda/src/landing_wizard/image_step_parts.h"
#include "selvo_deroruda/src/landing_wizard/wizard_steps.h"
#include "selvo_deroruda/widgets/for_screen.h"
#include "selvo_deroruda/widgets/form_dialog.h"
#include "selvo_deroruda/widgets/layout_boxes.h"
#include "selvo_deroruda/widgets/selvo_card.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace selvo::ui::landing_wizard {

namespace {

constexpr int kTileGap = 10;
constexpr int kLongPressMs = 500;

const auto& imagesTexts(const QObject* context)
{
    return i18n::translationsOf(context).productLandingPageWizard().stepImages();
}

// Runs `fn` on a later turn of the event loop: the step view that asks is
// rebuilt by it.
void later(WizardContext& wizard, std::function<void()> fn)
{
    QMetaObject::invokeMethod(wizard.widget(), std::move(fn), Qt::QueuedConnection);
}

// The tiles of the curated images and the add tile, in rows of 3 to 7 square
// cells by the width it is given.
class CuratedImageGrid final : public QWidget {
public:
    struct Callbacks {
        std::function<void(int)> remove;
        std::function<void(int, int)> reorder;
        std::function<void(int)> relabel;
        std::function<void()> pick;
        std::function<void()> paste;
    };

    CuratedImageGrid(std::vector<Attachment> images, Callbacks callbacks, QWidget* parent)
        : QWidget(parent), m_images(std::move(images)), m_callbacks(std::move(callbacks))
    {
        setObjectName(QStringLiteral("curatedImageGrid"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setMouseTracking(true);
        for (const Attachment& image : m_images) {
            if (isPendingImageUrl(image.value)) {
                auto* spinner = new CircularProgress(this);
                spinner->setObjectName(QStringLiteral("pendingImageSpinner"));
                spinner->setFixedSize(24, 24);
                m_spinners.push_back(spinner);
            } else {
                m_spinners.push_back(nullptr);
                requestStepImage(this, QString::fromStdString(image.value));
            }
        }
    }

    [[nodiscard]] int count() const { return int(m_images.size()); }
    [[nodiscard]] int columns() const { return columnsFor(width()); }
    // Cell `index` (the add tile is at count()), mirrored right to left.
    [[nodiscard]] QRectF cellRect(int index) const
    {
        const int cols = columns();
        const double cell = cellSize(width());
        const QRectF plain((index % cols) * (cell + kTileGap), (index / cols) * (cell + kTileGap), cell, cell);
        return mirrored(plain, QRectF(0, 0, width(), height()), layoutDirection());
    }
    [[nodiscard]] QRectF removeButtonRect(int index) const
    {
        const QRectF cell = cellRect(index);
        return {cell.right() - 4 - 24, cell.top() + 4, 24, 24};
    }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const int cols = columnsFor(width);
        const int rows = (count() + 1 + cols - 1) / cols;
        return int(std::ceil(rows * cellSize(width) + (rows - 1) * kTileGap));
    }
    [[nodiscard]] QSize sizeHint() const override { return {600, heightForWidth(600)}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        for (int i = 0; i < count(); ++i)
            if (m_spinners[std::size_t(i)])
                m_spinners[std::size_t(i)]->move(cellRect(i).center().toPoint() - QPoint(12, 12));
        updateGeometry();
    }

    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        const ColorScheme& c = theme.colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < count(); ++i)
            if (!(m_dragging && i == m_pressed))
                paintTile(p, cellRect(i), i, theme);
        const QRectF add = cellRect(count()).adjusted(0.75, 0.75, -0.75, -0.75);
        p.setPen(QPen(c.outlineVariant, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedRect(add, 14));
        QFont small = theme.text.labelMedium.font();
        const QRectF glyph(add.center().x() - 14, add.center().y() - 26, 28, 28);
        paintGlyph(p, glyph, icons::rounded("add_photo_alternate"), c.primary, 28);
        p.setFont(small);
        p.setPen(c.onSurfaceVariant);
        p.drawText(QRectF(add.left() + 4, glyph.bottom() + 4, add.width() - 8, 32), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   imagesTexts(this).addImages());
        if (m_dragging && m_pressed >= 0) {
            const double cell = cellSize(width());
            const QRectF moving(m_dragAt.x() - cell / 2, m_dragAt.y() - cell / 2, cell, cell);
            p.setOpacity(0.85);
            paintTile(p, moving, m_pressed, theme);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_pressed = indexAt(event->position());
        m_pressAt = event->position();
        m_longPressed = false;
        if (m_pressed == count()) {
            QPointer<CuratedImageGrid> guard(this);
            m_longPress = RootScope::clockOf(this)->start(milliseconds(kLongPressMs), false, this, [guard] {
                if (!guard)
                    return;
                guard->m_longPressed = true;
                if (guard->m_callbacks.paste)
                    guard->m_callbacks.paste();
            });
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || m_pressed < 0)
            return;
        const bool movable = m_pressed < count() && !isPendingImageUrl(m_images[std::size_t(m_pressed)].value);
        if (!m_dragging && movable
            && (event->position() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            m_longPress.reset();
        }
        if (m_dragging) {
            m_dragAt = event->position();
            update();
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_longPress.reset();
        const int pressed = std::exchange(m_pressed, -1);
        if (event->button() != Qt::LeftButton || pressed < 0)
            return;
        if (std::exchange(m_dragging, false)) {
            update();
            const int target = std::clamp(indexAt(event->position()), 0, count() - 1);
            if (target != pressed && m_callbacks.reorder)
                m_callbacks.reorder(pressed, target > pressed ? target + 1 : target);
            return;
        }
        if (indexAt(event->position()) != pressed)
            return;
        if (pressed == count()) {
            if (!m_longPressed && m_callbacks.pick)
                m_callbacks.pick();
            return;
        }
        const bool pending = isPendingImageUrl(m_images[std::size_t(pressed)].value);
        if (!pending && removeButtonRect(pressed).contains(event->position()) && m_callbacks.remove)
            m_callbacks.remove(pressed);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        const int index = indexAt(event->position());
        if (index >= 0 && index < count() && !isPendingImageUrl(m_images[std::size_t(index)].value)
            && !removeButtonRect(index).contains(event->position()) && m_callbacks.relabel)
            m_callbacks.relabel(index);
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int index = indexAt(help->pos());
            if (index >= 0 && index < count() && m_images[std::size_t(index)].label)
                QToolTip::showText(help->globalPos(), QString::fromStdString(*m_images[std::size_t(index)].label), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    static int columnsFor(int width)
    {
        return forScreen<int>(width, {.sm = 3, .md = 4, .lg = 5, .xl = 6, .xxl = 7}).value_or(3);
    }
    static double cellSize(int width)
    {
        const int cols = columnsFor(width);
        return std::max(1.0, (width - (cols - 1) * kTileGap) / double(cols));
    }
    [[nodiscard]] int indexAt(const QPointF& point) const
    {
        for (int i = 0; i <= count(); ++i)
            if (cellRect(i).contains(point))
                return i;
        return -1;
    }

    void paintTile(QPainter& p, const QRectF& cell, int index, const Theme& theme) const
    {
        const ColorScheme& c = theme.colors;
        const Attachment& image = m_images[std::size_t(index)];
        const bool pending = isPendingImageUrl(image.value);
        p.save();
        p.setClipPath(roundedRect(cell, 14));
        p.fillRect(cell, c.surfaceContainerHigh);
        if (!pending) {
            switch (paintStepImage(p, cell, this, QString::fromStdString(image.value))) {
            case StepImage::loading: p.fillRect(cell, c.surfaceContainerHighest); break;
            case StepImage::failed:
                paintGlyph(p, cell, icons::rounded("broken_image"), c.onSurfaceVariant, 28);
                break;
            case StepImage::shown: break;
            }
        }
        p.restore();
        const QColor veil(0, 0, 0, 140);
        // Remove button (inactive while the upload runs).
        const QRectF close(cell.right() - 28, cell.top() + 4, 24, 24);
        p.setPen(Qt::NoPen);
        p.setBrush(pending ? QColor(0, 0, 0, 70) : veil);
        p.drawEllipse(close);
        paintGlyph(p, close, icons::rounded("close"), pending ? QColor(255, 255, 255, 120) : Qt::white, 14);
        // Position badge.
        QFont badgeFont = theme.text.labelSmall.withWeight(700).font();
        p.setFont(badgeFont);
        const QString badge = QStringLiteral("#%1").arg(index + 1);
        const double badgeWidth = QFontMetricsF(badgeFont).horizontalAdvance(badge) + 12;
        const QRectF badgeBox(cell.left() + 4, cell.bottom() - 4 - 20, badgeWidth, 20);
        p.setBrush(veil);
        p.drawPath(roundedRect(badgeBox, 8));
        p.setPen(Qt::white);
        p.drawText(badgeBox, Qt::AlignCenter, badge);
    }

    std::vector<Attachment> m_images;
    Callbacks m_callbacks;
    std::vector<CircularProgress*> m_spinners;
    std::unique_ptr<ClockTimer> m_longPress;
    int m_pressed = -1;
    QPointF m_pressAt;
    QPointF m_dragAt;
    bool m_dragging = false;
    bool m_longPressed = false;
};

QPushButton* iconButton(const QString& text, const char* icon, const char* variant, const QString& name, QWidget* parent)
{
    const ColorScheme& c = RootScope::themeOf(parent).colors;
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("variant", variant);
    button->setIcon(glyphIcon(icons::rounded(icon), QLatin1String(variant) == QLatin1String("filled") ? c.onPrimary : c.primary, 18));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget* emptyState(WizardContext& wizard, QWidget* parent)
{
    const auto& t = imagesTexts(parent);
    const Theme& theme = RootScope::themeOf(parent);
    auto* card = new SelvoCard(parent);
    card->setObjectName(QStringLiteral("imagePickerEmptyState"));
    QVBoxLayout* column = card->contentLayout();
    column->setContentsMargins(24, 28, 24, 24);
    column->setSpacing(10);
    auto* icon = new QLabel(card);
    icon->setPixmap(glyphIcon(icons::rounded("add_photo_alternate"), theme.colors.primary, 48).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel* title = boldLabel(t.addImage(), card);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel* hint = secondaryLabel(t.pickAtLeastOnePhotoSo(), card, true);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    column->addSpacing(6);
    QPushButton* pick = iconButton(t.addFromLibrary(), "photo_library", "filled", QStringLiteral("addFromLibrary"), card);
    QPushButton* paste = iconButton(t.pasteFromClipboard(), "content_paste", "text", QStringLiteral("pasteFromClipboard"), card);
    WizardContext* w = &wizard;
    QObject::connect(pick, &QPushButton::clicked, card, [w] { (void)pickCuratedImagesFromLibrary(*w); });
    QObject::connect(paste, &QPushButton::clicked, card, [w] { (void)pasteCuratedImageFromClipboard(*w); });
    column->addWidget(pick, 0, Qt::AlignHCenter);
    column->addWidget(paste, 0, Qt::AlignHCenter);
    return card;
}

QCoro::Task<> openRelabelDialog(WizardContext& wizard, int position)
{
    QWidget* context = wizard.widget();
    const auto& images = wizard.state().curatedImages;
    if (position < 0 || position >= int(images.size()))
        co_return;
    const std::string url = images[std::size_t(position)].value;
    const auto& t = imagesTexts(context);
    auto* field = new QLineEdit(QString::fromStdString(images[std::size_t(position)].label.value_or(std::string())));
    field->setObjectName(QStringLiteral("imageLabelField"));
    field->setPlaceholderText(t.imageLabelHint());
    field->setMinimumWidth(320);
    FormDialog::Options options;
    options.title = t.imageLabel();
    options.fields = field;
    options.showCancelButton = true;
    options.submitLabel = i18n::translationsOf(context).g().save();
    QPointer<QLineEdit> input(field);
    options.onSubmit = [input]() -> QCoro::Task<std::any> { co_return std::any(input ? input->text() : QString()); };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("imageLabelDialog"));
    QPointer<FormDialog> dialogGuard(dialog);
    QObject::connect(field, &QLineEdit::returnPressed, dialog, [dialogGuard] {
        if (dialogGuard)
            dialogGuard->submit();
    });
    QPointer<QWidget> guard(context);
    auto pending = showFormDialog<QString>(context, dialog);
    field->setFocus();
    const std::optional<QString> text = co_await std::move(pending);
    if (!guard || !text)
        co_return;
    // The list may have changed while the dialog was open: find the picture again.
    const auto& now = wizard.state().curatedImages;
    for (int i = 0; i < int(now.size()); ++i)
        if (now[std::size_t(i)].value == url) {
            relabelCuratedImage(wizard, i, *text);
            co_return;
        }
}

}  // namespace

QWidget* buildImagesStep(WizardContext& wizard, QWidget* parent)
{
    const auto& t = imagesTexts(parent);
    QVBoxLayout* column = nullptr;
    QWidget* view = centredStepView(parent, 720, 12, &column, QStringLiteral("imagesStep"));
    QWidget* box = column->parentWidget();
    column->addWidget(boldLabel(t.pickYourImages(), box, true));
    column->addWidget(secondaryLabel(t.theseArePhotosAiWillUse(), box));
    column->addSpacing(4);
    WizardContext* w = &wizard;
    const auto& images = wizard.state().curatedImages;
    if (images.empty()) {
        column->addWidget(emptyState(wizard, box));
    } else {
        CuratedImageGrid::Callbacks callbacks;
        callbacks.remove = [w](int i) { later(*w, [w, i] { removeCuratedImage(*w, i); }); };
        callbacks.reorder = [w](int from, int to) { later(*w, [w, from, to] { reorderCuratedImage(*w, from, to); }); };
        callbacks.relabel = [w](int i) { later(*w, [w, i] { (void)openRelabelDialog(*w, i); }); };
        callbacks.pick = [w] { later(*w, [w] { (void)pickCuratedImagesFromLibrary(*w); }); };
        callbacks.paste = [w] { later(*w, [w] { (void)pasteCuratedImageFromClipboard(*w); }); };
        column->addWidget(new CuratedImageGrid(images, std::move(callbacks), box));
        column->addWidget(secondaryLabel(t.firstImageIsMainProductPhoto(), box, true));
    }
    column->addStretch(1);
    auto* paste = new QShortcut(QKeySequence::Paste, view);
    paste->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(paste, &QShortcut::activated, view, [w] { later(*w, [w] { (void)pasteCuratedImageFromClipboard(*w); }); });
    return view;
}

}  // namespace selvo::ui::landing_wizard
