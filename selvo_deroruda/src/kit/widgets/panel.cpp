#include "selvo_deroruda/src/kit/widgets/panel.h"

#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

bool isCompact(const QWidget* context)
{
    return context->window()->width() < kCompactWidth;
}

bool usesSidePanel(const QWidget* context, PanelMode mode)
{
    return !isCompact(context) && mode != PanelMode::sheet;
}

Route* openPanel(QWidget* context, QWidget* content, PanelOptions options)
{
    OverlayHost* host = OverlayHost::rootOf(context);
    const PanelMode mode = options.mode;
    const auto choose = [mode](QSize window) {
        return window.width() >= kCompactWidth && mode != PanelMode::sheet ? Presentation::sidePanel
                                                                           : Presentation::sheet;
    };
    const Presentation initial = usesSidePanel(context, mode) ? Presentation::sidePanel : Presentation::sheet;
    Route::Options ro;
    ro.barrierDismissible = options.barrierDismissible;
    if (initial == Presentation::sidePanel) {
        ro.barrierColor = options.barrierColor.isValid() ? options.barrierColor : QColor(0, 0, 0, 138);
        ro.enter = ro.exit = options.useDrawerSlideAnimation ? milliseconds(300) : milliseconds(0);
    } else {
        ro.enter = milliseconds(250);
        ro.exit = milliseconds(200);
    }
    ro.curve = Curve::easeOutCubic;
    // The window may cross the compact width while the panel is up: the route
    // and the content's frame follow it.
    auto* route = new AdaptiveRoute(ro, content, initial, choose);
    const auto name = [route](Presentation now) {
        route->setObjectName(now == Presentation::sidePanel ? QStringLiteral("sidePanelRoute")
                                                            : QStringLiteral("bottomSheetRoute"));
    };
    name(initial);
    QObject::connect(route, &AdaptiveRoute::presentationChanged, route, name);
    route->open(host);
    return route;
}

void layOutPanelFrame(QWidget* owner, QWidget* frame, bool side, int width, QWidget* chip, QWidget* handle)
{
    delete owner->layout();  // its items only: the widgets stay children of the owner
    if (chip)
        chip->setVisible(side);
    if (handle)
        handle->setVisible(!side);
    if (side) {
        auto* row = new QHBoxLayout(owner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        if (chip) {
            auto* chipColumn = new QVBoxLayout;
            chipColumn->setContentsMargins(0, 12, 0, 0);
            chipColumn->addWidget(chip);
            chipColumn->addStretch(1);
            row->addLayout(chipColumn);
        }
        auto* frameBox = new QVBoxLayout;
        frameBox->setContentsMargins(12, 12, 12, 12);
        frameBox->addWidget(frame);
        row->addLayout(frameBox);
        frame->setFixedWidth(width);
    } else {
        auto* column = new QVBoxLayout(owner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (handle)
            column->addWidget(handle);
        auto* frameBox = new QVBoxLayout;
        frameBox->setContentsMargins(12, 0, 12, 12);
        frameBox->addWidget(frame);
        column->addLayout(frameBox);
        frame->setMinimumWidth(0);
        frame->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    owner->updateGeometry();
}

bool shownAsSidePanel(const QWidget* content, PanelMode mode)
{
    if (const auto* adaptive = qobject_cast<const AdaptiveRoute*>(Route::of(content)))
        return adaptive->presentation() == Presentation::sidePanel;
    return usesSidePanel(content, mode);
}

ButtomSheetHandler::ButtomSheetHandler(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bottomSheetHandle"));
    setFixedHeight(24);
}

void ButtomSheetHandler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(QRectF((width() - 50) / 2.0, 10, 50, 4), 20), QColor(0x9E9E9E));
}

namespace {

// The close button's tip follows the language.
class CloseButton final : public QToolButton {
protected:
    void changeEvent(QEvent* event) override
    {
        QToolButton::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            setToolTip(RootScope::textsOf(this).close);
    }
};

QToolButton* closeChipButton(QWidget* owner, std::function<void()> onClose)
{
    auto* button = new CloseButton;
    button->setObjectName(QStringLiteral("panelCloseButton"));
    button->setToolTip(RootScope::textsOf(owner).close);
    button->setIcon(glyphIcon(icons::close(), RootScope::themeOf(owner).colors.onSurface, 20));
    button->setIconSize(QSize(20, 20));
    QObject::connect(button, &QToolButton::clicked, owner, [owner, onClose = std::move(onClose)] {
        if (onClose) {
            onClose();
        } else if (Route* route = Route::of(owner)) {
            route->requestDismiss();
        }
    });
    return button;
}

}  // namespace

StandardPanelContent::StandardPanelContent(QWidget* child, Options options)
    : m_child(child), m_options(std::move(options))
{
    setObjectName(QStringLiteral("standardPanelContent"));
    m_child->setParent(this);
}

bool StandardPanelContent::event(QEvent* e)
{
    if (e->type() == QEvent::Polish && !m_built && isPlacedInWindow(this))
        build();
    if (e->type() == QEvent::MouseButtonPress && !m_options.solid) {
        if (QWidget* f = focusWidget())
            f->clearFocus();
    }
    return QWidget::event(e);
}

namespace {

// Whether `child` lays out a scroll area of its own (a list, a text editor; a
// combo box's list, in a pop-up window of its own, is none).
bool scrollsItsBody(const QWidget* child)
{
    if (qobject_cast<const QAbstractScrollArea*>(child))
        return true;
    for (const QAbstractScrollArea* area : child->findChildren<QAbstractScrollArea*>())
        if (area->window() == child->window())
            return true;
    return false;
}

}  // namespace

void StandardPanelContent::build()
{
    m_built = true;
    m_side = usesSidePanel(this, m_options.mode);
    if (Route* route = Route::of(this)) {
        if (m_options.onClose)  // Escape closes as the close chip does
            route->setEscapeHandler(m_options.onClose);
        if (auto* adaptive = qobject_cast<AdaptiveRoute*>(route)) {
            m_side = adaptive->presentation() == Presentation::sidePanel;
            connect(adaptive, &AdaptiveRoute::presentationChanged, this,
                    [this](Presentation now) { dress(now == Presentation::sidePanel); });
        }
    }
    const Theme& theme = RootScope::themeOf(this);

    SelvoCard::Options frameOptions;
    frameOptions.radius = kBorderRadius;
    frameOptions.clip = true;
    if (m_options.frosted && !m_options.solid) {
        // Nothing blurs the page behind the frame, so its fill stays opaque:
        // a translucent one lets the page show through the fields.
        frameOptions.blur = 5;
        frameOptions.blurAlpha = 255;
    } else {
        frameOptions.color = theme.colors.surface;
        frameOptions.side = QColor(Qt::transparent);
    }
    auto* frame = new SelvoCard(frameOptions);
    frame->setObjectName(QStringLiteral("panelFrame"));
    frame->setParent(this);
    m_frame = frame;
    auto* body = frame->contentLayout();
    body->setContentsMargins(0, 0, 0, 0);
    // A child that does not scroll its own body scrolls in one where the room
    // is lower than it (a sheet in a low window) instead of being squeezed.
    QWidget* shown = m_child;
    if (!scrollsItsBody(m_child)) {
        // In the frame before it takes the child, which it shows and so polishes:
        // a child finds what lies above it (its state holders) as it polishes.
        m_scroll = new VerticalScrollArea(frame);
        m_scroll->setObjectName(QStringLiteral("panelBodyScroll"));
        const bool fills = m_child->autoFillBackground();
        m_scroll->setWidget(m_child);
        // The frame paints the ground, as it did under the child alone.
        m_scroll->viewport()->setAutoFillBackground(false);
        m_child->setAutoFillBackground(fills);
        relayoutWithScrollContent(this, m_scroll);
        shown = m_scroll;
    }
    body->addWidget(shown, m_options.expandChild ? 1 : 0);
    if (!m_options.actions.isEmpty()) {
        if (!m_options.expandChild)
            body->addStretch(1);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(8);
        row->addStretch(1);
        for (QWidget* action : m_options.actions)
            row->addWidget(action);
        body->addLayout(row);
    }
    dress(m_side);
    if (m_options.askBeforeLeavingEdits)
        askBeforeLeavingTypedEdits(this);
}

// The frame as a side panel (the close chip beside it, a fixed width) or as a
// bottom sheet (the drag handle above it).
void StandardPanelContent::dress(bool side)
{
    m_side = side;
    if (side && m_options.showCloseButton && !m_chip)
        m_chip = makeCloseChip();
    if (!side && !m_handle)
        m_handle = new ButtomSheetHandler(this);
    layOutPanelFrame(this, m_frame, side, m_options.width.value_or(400), m_options.showCloseButton ? m_chip : nullptr,
                     m_handle);
    if (side && m_chip)
        followPanelsAbove(m_chip);
}

QWidget* StandardPanelContent::makeCloseChip()
{
    const Theme& theme = RootScope::themeOf(this);
    SelvoCard::Options chipOptions;
    if (m_options.solid) {
        chipOptions.color = theme.colors.surface;
        chipOptions.radius = 28;
        chipOptions.clip = true;
    } else {
        chipOptions.blur = 10;
    }
    auto* chip = new SelvoCard(chipOptions);
    chip->setParent(this);
    chip->setObjectName(QStringLiteral("panelCloseChip"));
    chip->contentLayout()->addWidget(closeChipButton(this, m_options.onClose));
    chip->setFixedSize(38, 38);
    QSizePolicy policy = chip->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    chip->setSizePolicy(policy);
    if (OverlayHost* host = OverlayHost::of(this))
        connect(host, &OverlayHost::entriesChanged, chip, [this, chip] { followPanelsAbove(chip); });
    return chip;
}

// A side panel opened over this one shows its own close chip at nearly the
// same place: this one's hides meanwhile, keeping its room.
void StandardPanelContent::followPanelsAbove(QWidget* chip)
{
    OverlayHost* host = OverlayHost::of(this);
    if (!host || !m_side)
        return;
    const Route* own = Route::of(this);
    const QList<Route*> routes = host->routes();
    const qsizetype at = own ? routes.indexOf(const_cast<Route*>(own)) : -1;
    bool covered = false;
    for (qsizetype i = at + 1; at >= 0 && i < routes.size(); ++i)
        covered = covered || isSidePanel(routes[i]);
    chip->setVisible(!covered);
}

QSize StandardPanelContent::sizeHint() const
{
    if (!m_built && isPlacedInWindow(this))
        const_cast<StandardPanelContent*>(this)->build();
    if (m_side)
        return {m_options.width.value_or(400) + 24 + (m_options.showCloseButton ? 38 : 0), window()->height()};
    return QWidget::sizeHint();
}

int StandardPanelContent::heightForWidth(int width) const
{
    if (!m_built && isPlacedInWindow(this))
        const_cast<StandardPanelContent*>(this)->build();
    const int natural = layout() ? layout()->totalHeightForWidth(width) : QWidget::sizeHint().height();
    int natural2 = std::max(natural, layout() ? layout()->totalSizeHint().height() : 0);
    if (m_scroll)
        natural2 = std::max(natural2, heightHoldingScrollContent(this, m_scroll));
    return std::min(natural2, int(window()->height() * 0.8));
}

// --- integration information panel ---

PanelContent::PanelContent(Options options) : m_options(std::move(options))
{
    setObjectName(QStringLiteral("panelContent"));
    const Theme& theme = RootScope::themeOf(nullptr);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget;
    auto* col = new QVBoxLayout(m_column);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->addWidget(closeChipButton(this, {}));
    top->addStretch(1);
    if (m_options.isActive) {
        auto* badge = new QLabel;
        badge->setObjectName(QStringLiteral("activeBadge"));
        badge->setStyleSheet(QStringLiteral("QLabel { color: #388E3C; background: rgba(76,175,80,38); border-radius: 6px;"
                                            " padding: 2px 8px; font-size: 12px; font-weight: 600; }"));
        top->addWidget(badge);
    } else if (m_options.trailingIcon) {
        top->addWidget(new GlyphView(*m_options.trailingIcon, theme.colors.onSurfaceVariant, 20));
    }
    col->addLayout(top);
    col->addSpacing(16);
    if (m_options.leading) {
        m_options.leading->setFixedSize(64, 64);
        col->addWidget(m_options.leading, 0, Qt::AlignHCenter);
    }
    col->addSpacing(16);
    auto* title = new QLabel;
    showWording(title, m_options.title);
    title->setObjectName(QStringLiteral("panelTitle"));
    title->setFont(theme.text.headlineSmall.withWeight(600).font());
    title->setWordWrap(true);
    col->addWidget(title);
    col->addSpacing(8);
    auto* subtitle = new QLabel;
    showWording(subtitle, m_options.subtitle);
    subtitle->setObjectName(QStringLiteral("panelSubtitle"));
    subtitle->setWordWrap(true);
    subtitle->setFont(theme.text.bodyMedium.font());
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    col->addWidget(subtitle);
    if (!m_options.actions.isEmpty()) {
        col->addSpacing(16);
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, 8, 8);
        int index = 0;
        for (const PanelAction& action : m_options.actions) {
            auto* chip = new QPushButton;
            showWording(chip, action.label);
            chip->setObjectName(QStringLiteral("panelAction%1").arg(index++));
            chip->setProperty("variant", QStringLiteral("outlined"));
            const QColor iconColor = action.isDestructive ? QColor(0xD32F2F) : theme.colors.onSurface;
            chip->setIcon(glyphIcon(action.icon, iconColor, 16));
            if (action.isDestructive)
                chip->setStyleSheet(QStringLiteral("QPushButton { color: #D32F2F; background: rgba(244,67,54,25);"
                                                   " border: 1px solid rgba(244,67,54,76); }"));
            connect(chip, &QPushButton::clicked, this, [fn = action.onPressed] {
                if (fn)
                    fn();
            });
            flow->addWidget(chip);
        }
        col->addWidget(chips);
    }
    outer->addWidget(m_column);
    outer->addStretch(1);
}

void PanelContent::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showBadge();
}

void PanelContent::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        showBadge();
}

void PanelContent::showBadge()
{
    if (auto* badge = findChild<QLabel*>(QStringLiteral("activeBadge")))
        badge->setText(RootScope::textsOf(this).active);
}

QSize PanelContent::sizeHint() const
{
    if (!isCompact(this))
        return {480, window()->height()};
    return QWidget::sizeHint();
}

int PanelContent::heightForWidth(int width) const
{
    return std::min(m_column->layout()->totalHeightForWidth(width), int(window()->height() * 0.9));
}

void PanelContent::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isCompact(this)) {
        p.fillRect(rect(), theme.colors.surface);
        const bool rtl = isRightToLeft();
        const int x = rtl ? width() - 1 : 0;  // the edge that faces the page
        p.setPen(withOpacity(theme.dividerColor, 0.1));
        p.drawLine(x, 0, x, height());
    } else {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 20), 20, 20);
        p.fillPath(path, theme.colors.surface);
    }
}

}  // namespace selvo::ui
