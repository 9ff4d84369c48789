#include "selvo_deroruda/src/kit/widgets/filters/filter_bar_parts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_filter_builder.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace selvo::ui {

FilterBarLayout::FilterBarLayout(QWidget* parent)
    : QScrollArea(parent), m_content(new QWidget), m_row(new QHBoxLayout(m_content))
{
    setObjectName(QStringLiteral("filterBarLayout"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_content->setObjectName(QStringLiteral("filterBarRow"));
    m_row->setContentsMargins(0, 0, 0, 0);
    setWidget(m_content);
    relayout();
}

void FilterBarLayout::setNarrow(bool narrow)
{
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    relayout();
}

void FilterBarLayout::setChildren(QList<Child> children)
{
    m_children = std::move(children);
    relayout();
}

void FilterBarLayout::relayout()
{
    while (QLayoutItem* item = m_row->takeAt(0))
        delete item;  // the widgets stay with their owner
    m_row->setSpacing(m_narrow ? 0 : kSpacing);
    // The narrow gap sits on the chip's right side in either direction.
    const bool gapFirst = isRightToLeft();
    for (const Child& child : std::as_const(m_children)) {
        const bool gap = m_narrow && child.hostChip;
        if (gap && gapFirst)
            m_row->addSpacing(kNarrowChipGap);
        m_row->addWidget(child.widget, 0, Qt::AlignVCenter);
        if (gap && !gapFirst)
            m_row->addSpacing(kNarrowChipGap);
    }
    m_row->addStretch(1);
    m_row->activate();
    fitHeight();
}

void FilterBarLayout::fitHeight()
{
    const QSize content = m_content->sizeHint();
    const bool scrolls = content.width() > viewport()->width();
    const int bar = scrolls ? horizontalScrollBar()->sizeHint().height() : 0;
    setFixedHeight(content.height() + bar);
}

QSize FilterBarLayout::sizeHint() const
{
    return {m_content->sizeHint().width(), height()};
}

QSize FilterBarLayout::minimumSizeHint() const
{
    return {0, height()};
}

void FilterBarLayout::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        relayout();
}

void FilterBarLayout::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    fitHeight();
}

SelectAllCheckbox::Value SelectAllCheckbox::valueFor(bool allSelected, std::optional<int> itemCount)
{
    const bool counted = itemCount.has_value() && *itemCount > 0;
    return {allSelected && (!itemCount || counted), counted};
}

SelectAllCheckbox::SelectAllCheckbox(QWidget* parent) : QCheckBox(parent)
{
    setObjectName(QStringLiteral("selectAllCheckbox"));
    connect(this, &QCheckBox::clicked, this, [this] { emit changedTo(checkState() == Qt::Checked); });
}

void SelectAllCheckbox::setState(bool allSelected, std::optional<int> itemCount)
{
    const Value value = valueFor(allSelected, itemCount);
    setTristate(value.tristate);
    setCheckState(value.ticked ? Qt::Checked : Qt::Unchecked);
}

void SelectAllCheckbox::nextCheckState()
{
    if (!isTristate()) {
        QCheckBox::nextCheckState();
        return;
    }
    switch (checkState()) {
    case Qt::Unchecked:
        setCheckState(Qt::Checked);
        break;
    case Qt::Checked:
        setCheckState(Qt::PartiallyChecked);
        break;
    case Qt::PartiallyChecked:
        setCheckState(Qt::Unchecked);
        break;
    }
}

SavedFilterChip::SavedFilterChip(const QString& name, bool active, bool narrow, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(name))
    , m_close(new FilterIconButton(filter_icons::close(), {}, 16, 22))
    , m_active(active)
{
    setFixedHeight(38);
    setCursor(Qt::PointingHandCursor);
    m_label->setObjectName(QStringLiteral("savedFilterChipText"));
    QFont font = m_label->font();
    font.setPixelSize(narrow ? 12 : 14);
    m_label->setFont(font);
    m_close->setObjectName(QStringLiteral("savedFilterChipClose"));
    showTip(m_close, [active](const i18n::Translations& t) {
        return active ? t.filterBuilder().bar().deactivate() : t.filterBuilder().bar().remove();
    }, parent);
    m_close->setGlyph(filter_icons::close(), [this](const ColorScheme&) { return textColor(); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 6, 0);
    row->setSpacing(4);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    connect(m_close, &QAbstractButton::clicked, this, &SavedFilterChip::closeClicked);
    applyTextColor();
}

QColor SavedFilterChip::fillColor() const
{
    const ColorScheme& c = RootScope::themeOf(this).colors;
    return m_active ? c.primaryContainer : withOpacity(c.primaryContainer, 0.2);
}

QColor SavedFilterChip::textColor() const
{
    const ColorScheme& c = RootScope::themeOf(this).colors;
    return m_active ? c.onPrimaryContainer : withOpacity(c.onSurface, 0.8);
}

void SavedFilterChip::applyTextColor()
{
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, textColor());
    m_label->setPalette(pal);
}

void SavedFilterChip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange)
        applyTextColor();
}

void SavedFilterChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(QRectF(rect()), 12), fillColor());
}

void SavedFilterChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

}  // namespace selvo::ui
