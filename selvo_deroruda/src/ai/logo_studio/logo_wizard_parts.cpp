#include "selvo_deroruda/src/ai/logo_studio/logo_wizard_parts.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_brief.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::logo_studio {

// --- style card ---

LogoStylePickCard::LogoStylePickCard(QString label, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_label(std::move(label)), m_selected(selected), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(72);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_label);
    setProperty("focusRadius", 16);
    chooseOnKeys(this, m_onTap, [this] { return m_selected; });
}

void LogoStylePickCard::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void LogoStylePickCard::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = m_selected ? 2 : 1;
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const QColor fill = m_selected ? withOpacity(theme.colors.primaryContainer, 0.55)
                                   : withOpacity(theme.colors.surfaceContainerHigh, 0.6);
    painter.setPen(QPen(m_selected ? theme.colors.primary : theme.colors.outlineVariant, border));
    painter.setBrush(fill);
    painter.drawPath(roundedRect(box, 16));
    QFont font = theme.text.titleMedium.withWeight(m_selected ? 700 : 500).font();
    painter.setFont(font);
    painter.setPen(m_selected ? theme.colors.onPrimaryContainer : theme.colors.onSurface);
    drawWrappedText(painter, box.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_label);
}

void LogoStylePickCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int height = std::max(72, heightForWidth(width()));
    if (height != this->height())
        setFixedHeight(height);  // 1.4 times as wide as high
}

void LogoStylePickCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// --- step icon and progress ---

LogoStudioStepIcon::LogoStudioStepIcon(QWidget* parent) : QWidget(parent)
{
    setFixedSize(48, 48);
}

void LogoStudioStepIcon::setStep(Glyph glyph, QColor accent)
{
    m_glyph = glyph;
    m_accent = accent;
    update();
}

void LogoStudioStepIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wash(0, 0, width(), height());
    wash.setColorAt(0, withOpacity(m_accent, 0.18));
    wash.setColorAt(1, withOpacity(m_accent, 0.06));
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    painter.drawEllipse(rect());
    paintGlyph(painter, QRectF(rect()), m_glyph, m_accent, 24);
}

LogoStepProgress::LogoStepProgress(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LogoStepProgress::setProgress(int current, int count)
{
    m_count = std::max(1, count);
    if (current == m_current)
        return;
    if (!m_move) {
        m_move = new Animation(RootScope::clockOf(this), std::chrono::milliseconds(300), Curve::easeInOut, this);
        connect(m_move, &Animation::changed, this, qOverload<>(&QWidget::update));
    }
    m_from = m_current;
    m_current = current;
    m_move->setRaw(0);
    m_move->forward();
    update();
}

void LogoStepProgress::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double gap = 8;
    const double bar = (width() - gap * (m_count - 1)) / m_count;
    const QRectF outer(rect());
    const double t = m_move ? m_move->value() : 1.0;
    const QColor done = theme.colors.primary;
    const QColor later = withOpacity(theme.colors.outline, 0.22);
    for (int i = 0; i < m_count; ++i) {
        const double h = (i == m_from ? 6 : 4) * (1 - t) + (i == m_current ? 6 : 4) * t;
        const QRectF slot(i * (bar + gap), (height() - h) / 2, bar, h);
        painter.setBrush(lerp(i <= m_from ? done : later, i <= m_current ? done : later, t));
        painter.drawPath(roundedRect(mirrored(slot, outer, layoutDirection()), h / 2));
    }
}

// --- page veil ---

PageVeil::PageVeil(QWidget* over, QPixmap picture, int slide, std::chrono::milliseconds duration)
    : QWidget(over), m_picture(std::move(picture)), m_slide(slide)
{
    setObjectName(QStringLiteral("logoPageVeil"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(over->rect());
    m_run = new Animation(RootScope::clockOf(over), duration, Curve::easeInOutCubic, this);
    connect(m_run, &Animation::changed, this, qOverload<>(&QWidget::update));
    connect(m_run, &Animation::completed, this, &QObject::deleteLater);
    raise();
    show();
    m_run->forward();
}

void PageVeil::paintEvent(QPaintEvent*)
{
    const double t = m_run->value();
    QPainter painter(this);
    painter.setOpacity(1 - t);
    const double direction = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    painter.drawPixmap(QPointF(-m_slide * direction * 40 * t, 0), m_picture);
}

// --- generating placeholder ---

LogoGeneratingPlaceholder::LogoGeneratingPlaceholder(QString label, std::chrono::milliseconds period, QWidget* parent)
    : QWidget(parent), m_period(period)
{
    setObjectName(QStringLiteral("logoGeneratingPlaceholder"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 28, 24, 28);
    column->setSpacing(16);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addStretch();
    auto* spinner = new SelvoAnimatedLogo(this);
    spinner->setFixedSize(28, 28);
    row->addWidget(spinner);
    m_label = new QLabel(std::move(label), this);
    m_label->setObjectName(QStringLiteral("logoGeneratingLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    row->addWidget(m_label);
    row->addStretch();
    column->addLayout(row);
    column->addSpacing(52);  // the sparkle is painted here
    setMinimumHeight(160);
}

void LogoGeneratingPlaceholder::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const Theme& theme = RootScope::themeOf(this);
    QFont font = theme.text.titleSmall.withWeight(500).font();
    m_label->setFont(font);
    if (m_pulse)
        return;
    m_pulse = new Animation(RootScope::clockOf(this), m_period, Curve::easeInOut, this);
    connect(m_pulse, &Animation::changed, this, qOverload<>(&QWidget::update));
    m_pulse->loop(this, {.bounce = true});
}

void LogoGeneratingPlaceholder::setLabel(const QString& label)
{
    m_label->setText(label);
}

QString LogoGeneratingPlaceholder::label() const
{
    return m_label->text();
}

double LogoGeneratingPlaceholder::pulse() const
{
    return m_pulse ? m_pulse->value() : 0;
}

void LogoGeneratingPlaceholder::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    const double v = pulse();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(14, 14, -14, -14);
    const QPainterPath shape = roundedRect(card, 12);
    const QColor tertiary = theme.colors.tertiary.isValid() ? theme.colors.tertiary : theme.colors.secondary;
    paintShadow(painter, shape, 6, withOpacity(tertiary, 0.3 * (0.35 + 0.5 * v)));
    // The glow: a few widening outlines fading out.
    const double spread = 2 + 2 * v;
    const double blur = 20 + 12 * v;
    const QColor glow = withOpacity(theme.colors.primary, 0.6 * (0.35 + 0.5 * v));
    for (int i = 1; i <= 5; ++i) {
        const double grow = spread + blur * i / 10.0;
        QColor ring = glow;
        ring.setAlphaF(glow.alphaF() * (1.0 - i / 6.0) * 0.35);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedRect(card.adjusted(-grow / 2, -grow / 2, grow / 2, grow / 2), 12 + grow / 2));
    }
    painter.setPen(QPen(withOpacity(theme.colors.primary, 0.3 + 0.2 * v), 1.5));
    painter.setBrush(withOpacity(theme.colors.surfaceContainerHighest, 0.5));
    painter.drawPath(shape);
    // The sparkle under the label.
    const double size = 40 * (0.9 + 0.1 * v);
    const QPointF centre(card.center().x(), card.bottom() - 16 - 20);
    painter.setOpacity(0.35 + 0.45 * v);
    paintGlyph(painter, QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size), icons::rounded("auto_awesome"),
               theme.colors.primary, size);
}

// --- brand colour chip ---

LogoBrandColorChip::LogoBrandColorChip(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("logoBrandColorChip"));
    setCursor(m_options.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(8);
    row->addSpacing(48);  // the swatch is painted here, at the reading start
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_label = new QLabel(this);
    showWording(m_label, m_options.label, parent);
    m_hex = new QLabel(colorToHex(m_options.color), this);
    m_hex->setObjectName(QStringLiteral("colorHexText"));
    m_hex->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_hex->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    texts->addWidget(m_label);
    texts->addWidget(m_hex);
    row->addLayout(texts, 1);
    m_edit = new QToolButton(this);
    m_edit->setObjectName(QStringLiteral("colorHexEdit"));
    showTip(m_edit, m_options.hexTooltip, parent);
    m_edit->setAutoRaise(true);
    m_edit->setIcon(glyphIcon(icons::rounded("edit"), RootScope::themeOf(parent).colors.onSurfaceVariant, 20));
    connect(m_edit, &QToolButton::clicked, this, [this] { showHexEditDialog(); });
    row->addWidget(m_edit);
    setMinimumHeight(52);
    setProperty("focusRadius", 14);
    if (m_options.enabled)
        tapOnKeys(this, [this] { pickColor(); });  // a Tab stop before its edit button; Space and Enter pick
    else
        m_label->setEnabled(false);
}

void LogoBrandColorChip::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF swatch = mirrored(QRectF(4, (height() - 44) / 2.0, 44, 44), QRectF(rect()), layoutDirection());
    // A checker under the colour shows its transparency.
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colors.surfaceContainerHighest);
    painter.drawPath(roundedRect(swatch, 10));
    painter.setBrush(QColor::fromRgba(m_options.color));
    painter.setPen(QPen(theme.colors.outlineVariant, 1));
    painter.drawPath(roundedRect(swatch, 10));
}

void LogoBrandColorChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_options.enabled && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        pickColor();
}

QCoro::Task<> LogoBrandColorChip::pickColor()
{
    QPointer<LogoBrandColorChip> guard(this);
    auto onChanged = m_options.onChanged;
    auto picking = showColorPicker(this, QColor::fromRgba(m_options.color));
    const std::optional<QColor> chosen = co_await std::move(picking);
    if (!guard || !onChanged || !chosen)
        co_return;
    onChanged(chosen->rgba());
}

namespace {

// The hex dialog's field: Enter applies like the Apply button.
class HexDialog final : public QWidget {
public:
    HexDialog(const LogoBrandColorChip::Options& options, const QWidget* textsFrom, std::function<void(QRgb)> onApply)
    {
        setObjectName(QStringLiteral("logoHexDialog"));
        auto* frame = new SelvoCard(SelvoCard::Options{RootScope::themeOf(this).colors.surfaceContainerHigh, 28,
                                                       QColor(Qt::transparent)},
                                    this);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(frame);
        auto* column = frame->contentLayout();
        column->setContentsMargins(24, 24, 24, 20);
        column->setSpacing(16);
        auto* title = new QLabel;
        showWording(title, options.label, textsFrom);
        title->setObjectName(QStringLiteral("hexDialogTitle"));
        column->addWidget(title);
        m_field = new QLineEdit(colorToHex(options.color));
        m_field->setObjectName(QStringLiteral("hexDialogField"));
        showInLanguage(m_field, textsFrom, [field = m_field, hint = options.hexHint](const i18n::Translations& t) {
            field->setPlaceholderText(hint.in(t));
        });
        m_field->setLayoutDirection(Qt::LeftToRight);
        m_field->setMinimumWidth(280);
        column->addWidget(m_field);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        auto* cancel = new QPushButton;
        showWording(cancel, options.cancelLabel, textsFrom);
        cancel->setObjectName(QStringLiteral("hexDialogCancel"));
        cancel->setProperty("variant", QStringLiteral("text"));
        auto* apply = new QPushButton;
        showWording(apply, options.applyLabel, textsFrom);
        apply->setObjectName(QStringLiteral("hexDialogApply"));
        apply->setProperty("variant", QStringLiteral("filled"));
        buttons->addWidget(cancel);
        buttons->addWidget(apply);
        column->addLayout(buttons);
        QObject::connect(cancel, &QPushButton::clicked, this, [this] {
            if (Route* route = Route::of(this))
                route->dismiss();
        });
        const auto submit = [this, onApply] {
            const std::optional<QRgb> color = hexDialogColor(m_field->text());
            if (!color)
                return;  // wrong length: the dialog stays open
            onApply(*color);
            if (Route* route = Route::of(this))
                route->close(*color);
        };
        QObject::connect(apply, &QPushButton::clicked, this, submit);
        QObject::connect(m_field, &QLineEdit::returnPressed, this, submit);
        m_field->setFocus();
    }
    QLineEdit* field() const { return m_field; }

private:
    QLineEdit* m_field;
};

}  // namespace

Route* LogoBrandColorChip::showHexEditDialog()
{
    QPointer<LogoBrandColorChip> guard(this);
    auto onChanged = m_options.onChanged;
    auto* dialog = new HexDialog(m_options, this, [guard, onChanged](QRgb color) {
        if (guard && onChanged)
            onChanged(color);
    });
    auto* route = new DialogRoute(Route::Options{}, dialog);
    route->setObjectName(QStringLiteral("logoHexDialogRoute"));
    route->open(OverlayHost::of(this));
    dialog->field()->setFocus();
    dialog->field()->selectAll();
    return route;
}

}  // namespace selvo::ui::logo_studio
