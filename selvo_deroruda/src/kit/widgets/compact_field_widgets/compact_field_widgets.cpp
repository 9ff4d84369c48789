#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/compact_field_widgets.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/kit_style.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

// The shell's label: small, semi-bold, muted, one line cut with an ellipsis.
class ShellLabel final : public QWidget {
public:
    ShellLabel(QString text, QWidget* parent) : QWidget(parent), m_text(std::move(text))
    {
        setObjectName(QStringLiteral("editorFieldLabel"));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics metrics(labelFont());
        return {metrics.horizontalAdvance(m_text), metrics.height() + 2};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(labelFont());
        painter.setPen(RootScope::themeOf(this).colors.onSurfaceVariant);
        const QString shown = elidedInOwnDirection(QFontMetricsF(labelFont()), m_text, width());
        painter.drawText(rect(), int(Qt::AlignVCenter) | int(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft)),
                         shown);
    }

private:
    [[nodiscard]] QFont labelFont() const { return RootScope::themeOf(this).text.labelSmall.withWeight(600).font(); }
    QString m_text;
};

}  // namespace

void applyEditorFieldLook(QWidget* widget)
{
    // The rules are the window's (Theme::styleSheet): one sheet parsed once,
    // not one per field, and in step with a theme switch by themselves.
    static const char* const kLook = "editorField";
    if (widget->property(kLook).toBool())
        return;
    widget->setProperty(kLook, true);
    if (widget->testAttribute(Qt::WA_WState_Polished)) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
}

EditorFieldShell::EditorFieldShell(const QString& label, QWidget* trailing, QWidget* body, QWidget* parent)
    : QWidget(parent), m_label(label), m_trailing(trailing), m_body(body)
{
    setObjectName(QStringLiteral("editorFieldShell"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!label.isEmpty() || trailing) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        if (!label.isEmpty()) {
            m_labelView = new ShellLabel(label, this);
            row->addWidget(m_labelView, 1);
        } else {
            row->addStretch(1);
        }
        if (trailing) {
            trailing->setParent(this);
            row->addSpacing(8);
            row->addWidget(trailing, 0, Qt::AlignVCenter);
        }
        column->addLayout(row);
    }
    if (body) {
        body->setParent(this);
        column->addWidget(body);
    }
    tabAfterField(trailing, body);  // the field's own buttons (a clear ×) after it, though they stand above
}

EditorDropdown::EditorDropdown(std::vector<Item> items, std::optional<QVariant> selected,
                               std::function<void(const QVariant&)> onChanged, QWidget* parent)
    : QComboBox(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("editorDropdown"));
    applyEditorFieldLook(this);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const Item& item : items)
        addItem(item.label, item.value);
    setPlaceholderText(QString());
    setSelected(selected);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_onChanged && index >= 0)
            m_onChanged(itemData(index));
    });
}

void EditorDropdown::setSelected(const std::optional<QVariant>& value)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(value ? findData(*value) : -1);
}

EditorSlider::EditorSlider(double value, double min, double max, std::optional<int> divisions,
                           std::function<void(double)> onChanged, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_min(min), m_max(max), m_divisions(divisions), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("editorSlider"));
    // Integer positions: one per division, or a fine grid for a continuous slider.
    const bool usable = max > min;
    setRange(0, usable ? divisions.value_or(1000) : 0);
    setEnabled(usable);
    setProperty("continuous", !divisions.has_value());
    applyLook(parent);
    setDoubleValue(value);
    connect(this, &QSlider::sliderMoved, this, [this](int at) {
        if (m_onChanged)
            m_onChanged(valueAt(at));
    });
}

void EditorSlider::applyLook(const QObject* themeSource)
{
    const Theme& theme = RootScope::themeOf(themeSource ? themeSource : this);
    const QString fill = cssRgba(theme.colors.primary);
    const QString disabled = cssRgba(withOpacity(theme.colors.onSurface, 0.38));
    setStyleSheet(QStringLiteral("QSlider { margin: 0; }"
                                 "QSlider::groove:horizontal { height: 2px; background: %1; border: none; }"
                                 "QSlider::handle:horizontal { background: %2; width: 14px; height: 14px;"
                                 " margin: -6px 0; border-radius: 7px; }"
                                 "QSlider::handle:horizontal:disabled { background: %3; }")
                      .arg(cssRgba(theme.colors.surfaceContainerHighest), fill, disabled) +
                  sliderFillRules(layoutDirection(), QStringLiteral("background: %1;").arg(fill),
                                  QStringLiteral("background: %1;").arg(disabled)));
}

void EditorSlider::changeEvent(QEvent* event)
{
    QSlider::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        applyLook(nullptr);
}

double EditorSlider::valueAt(int position) const
{
    if (maximum() <= 0)
        return m_min;
    return m_min + (m_max - m_min) * position / maximum();
}

double EditorSlider::doubleValue() const { return valueAt(value()); }

void EditorSlider::setDoubleValue(double value)
{
    if (maximum() <= 0)
        return;
    const double clamped = std::clamp(value, m_min, m_max);
    const QSignalBlocker quiet(this);
    setValue(int(std::llround((clamped - m_min) / (m_max - m_min) * maximum())));
}

EditorSwitch::EditorSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent) : QCheckBox(parent)
{
    setObjectName(QStringLiteral("editorSwitch"));
    setProperty("focusRadius", 10.0);  // the kit's focus mark around the pill
    setChecked(value);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QCheckBox::toggled, this, [onChanged = std::move(onChanged)](bool on) {
        if (onChanged)
            onChanged(on);
    });
}

QSize EditorSwitch::sizeHint() const { return {36, 20}; }

bool EditorSwitch::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void EditorSwitch::paintEvent(QPaintEvent*)
{
    const ColorScheme& c = RootScope::themeOf(this).colors;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    paintSwitch(painter, track, isChecked(), isEnabled(), QGuiApplication::layoutDirection(), c);  // the reader's side
}

EditorColorButton::EditorColorButton(QColor colour, const QString& label, std::function<void()> onTap, QWidget* parent)
    : QPushButton(label, parent), m_colour(std::move(colour))
{
    setObjectName(QStringLiteral("editorColorButton"));
    setProperty("focusRadius", 6.0);  // the kit's focus mark in its shape
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

void EditorColorButton::setColour(const QColor& colour, const QString& label)
{
    m_colour = colour;
    setText(label);
    update();
}

QSize EditorColorButton::sizeHint() const
{
    QFont font = this->font();
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    return {8 + 18 + 8 + metrics.horizontalAdvance(text()) + 8, std::max(18, metrics.height()) + 12};
}

void EditorColorButton::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setPen(Qt::NoPen);
    QColor fill = withOpacity(theme.colors.surfaceContainerHighest, 0.5);
    if (underMouse() || isDown())
        fill = withOpacity(theme.colors.surfaceContainerHighest, 0.9);
    painter.setBrush(fill);
    painter.drawRoundedRect(area, 6, 6);
    const QRectF inner = QRectF(rect()).adjusted(8, 6, -8, -6);
    QRectF swatch(inner.left(), inner.center().y() - 9, 18, 18);
    swatch = mirrored(swatch, inner, layoutDirection());
    // A checkerboard under see-through colours.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(swatch, 4, 4);
    painter.setBrush(m_colour);
    painter.setPen(QPen(withOpacity(theme.colors.outline, 0.6), 0.5));
    painter.drawRoundedRect(swatch, 4, 4);
    QFont font = this->font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(theme.colors.onSurface);
    const QRectF textRect = mirrored(QRectF(inner.left() + 26, inner.top(), inner.width() - 26, inner.height()), inner,
                                     layoutDirection());
    QTextOption option(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft) | Qt::AlignVCenter);
    option.setTextDirection(Qt::LeftToRight);  // "#AARRGGBB" reads the same in every language
    option.setWrapMode(QTextOption::NoWrap);
    painter.drawText(textRect, elidedInOwnDirection(QFontMetricsF(font), text(), int(textRect.width())), option);
}

}  // namespace selvo::ui
