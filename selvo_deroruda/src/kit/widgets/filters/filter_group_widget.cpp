#include "selvo_deroruda/src/kit/widgets/filters/filter_group_widget.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_filter_builder.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_condition_widget.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// The join icon of a header; follows the group's join.
class JoinIcon final : public QWidget {
public:
    JoinIcon(const FilterGroup* group, QWidget* parent) : QWidget(parent), m_group(group) { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const Theme& theme = RootScope::themeOf(this);
        const QColor color = m_group->isAnd ? theme.colors.primary : theme.colors.secondary;
        paintGlyph(p, rect(), joinGlyph(m_group->isAnd), color, 20, isRightToLeft());
    }

private:
    const FilterGroup* m_group;
};

// A nested group: its header and its editor in an outlined card.
class NestedGroupCard final : public QWidget {
public:
    NestedGroupCard(FilterGroup* group, const FilterBuilderConfig* config, int depth, QWidget* parent)
        : QWidget(parent)
        , m_header(new FilterGroupHeader(group, true, this))
        , m_editor(new FilterGroupWidget(group, config, depth, this))
    {
        setObjectName(QStringLiteral("nestedGroupCard"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(1, 1, 1, 8);
        column->setSpacing(8);
        column->addWidget(m_header);
        auto* body = new QVBoxLayout;
        body->setContentsMargins(10, 0, 10, 0);
        body->addWidget(m_editor);
        column->addLayout(body);
        connect(m_header, &FilterGroupHeader::joinChanged, this, [this] { update(); });
    }
    [[nodiscard]] FilterGroupHeader* header() const { return m_header; }
    [[nodiscard]] FilterGroupWidget* editor() const { return m_editor; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme& theme = RootScope::themeOf(this);
        const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14);
        p.fillPath(shape, withOpacity(theme.colors.surface, 0.6));
        QColor line = m_header->tint();
        line.setAlphaF(std::min(1.0, line.alphaF() * 2.5));
        p.setPen(QPen(line, 1));
        p.drawPath(shape);
    }

private:
    FilterGroupHeader* m_header;
    FilterGroupWidget* m_editor;
};

}  // namespace

FilterGroupHeader::FilterGroupHeader(FilterGroup* group, bool nested, QWidget* parent)
    : QWidget(parent)
    , m_group(group)
    , m_nested(nested)
{
    setObjectName(nested ? QStringLiteral("nestedGroupHeader") : QStringLiteral("filterGroupHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, nested ? 6 : 12, 8);
    row->setSpacing(8);
    m_icon = new JoinIcon(group, this);
    row->addWidget(m_icon);
    m_title = new QLabel(this);
    m_title->setObjectName(nested ? QStringLiteral("nestedGroupJoin") : QStringLiteral("mainConditionLabel"));
    m_title->setFont(RootScope::themeOf(this).text.titleSmall.withWeight(700).font());
    row->addWidget(m_title);
    row->addStretch(1);
    m_switch = new JoinSwitch(group->isAnd, [this](bool isAnd) { setJoin(isAnd); }, this);
    row->addWidget(m_switch);
    if (nested) {
        m_delete = new QToolButton(this);
        m_delete->setObjectName(QStringLiteral("deleteGroupButton"));
        m_delete->setIcon(glyphIcon(icons::rounded("delete"), RootScope::themeOf(this).colors.error, 20));
        m_delete->setIconSize(QSize(20, 20));
        connect(m_delete, &QToolButton::clicked, this, &FilterGroupHeader::deleteRequested);
        row->addWidget(m_delete);
    }
    applyTexts();
}

QColor FilterGroupHeader::tint() const
{
    const Theme& theme = RootScope::themeOf(this);
    return withOpacity(m_group->isAnd ? theme.colors.primaryContainer : theme.colors.secondaryContainer, 0.3);
}

void FilterGroupHeader::setJoin(bool isAnd)
{
    m_group->isAnd = isAnd;
    applyTexts();
    m_icon->update();
    update();
    emit joinChanged();
}

void FilterGroupHeader::applyTexts()
{
    const auto& t = builderTranslations(this).filterBuilder();
    m_title->setText(!m_nested ? t.mainCondition() : m_group->isAnd ? t.andLabel() : t.orLabel());
    m_switch->setLabels(t.andLabel(), t.orLabel());
    if (m_delete)
        m_delete->setToolTip(t.deleteGroup());
}

void FilterGroupHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(QRectF(rect()), 12), tint());
}

void FilterGroupHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        applyTexts();
}

FilterGroupWidget::FilterGroupWidget(FilterGroup* group, const FilterBuilderConfig* config, int depth,
                                     QWidget* parent)
    : QWidget(parent)
    , m_group(group)
    , m_config(config)
    , m_depth(depth)
{
    setObjectName(QStringLiteral("filterGroup"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    const QColor primary = RootScope::themeOf(this).colors.primary;
    m_addCondition = new QPushButton(this);
    m_addCondition->setObjectName(QStringLiteral("addConditionButton"));
    m_addCondition->setProperty("variant", QStringLiteral("text"));
    m_addCondition->setIcon(glyphIcon(icons::rounded("add"), primary, 18));
    buttons->addWidget(m_addCondition);
    // Groups nest while the limit allows (0: no limit).
    if (m_config->maxDepth == 0 || m_config->maxDepth > m_depth) {
        m_addGroup = new QPushButton(this);
        m_addGroup->setObjectName(QStringLiteral("addGroupButton"));
        m_addGroup->setProperty("variant", QStringLiteral("text"));
        m_addGroup->setIcon(glyphIcon(icons::rounded("library_add"), primary, 18));
        buttons->addWidget(m_addGroup);
    }
    buttons->addStretch(1);
    m_column->addLayout(buttons);

    connect(m_addCondition, &QPushButton::clicked, this, [this] {
        if (!m_group)
            return;
        m_group->filters.emplace_back();
        rebuild();
        emit changed();
    });
    if (m_addGroup)
        connect(m_addGroup, &QPushButton::clicked, this, [this] {
            if (!m_group)
                return;
            m_group->groups.emplace_back();
            rebuild();
            emit changed();
        });
    applyTexts();
    rebuild();
}

void FilterGroupWidget::detach()
{
    m_group = nullptr;
    for (FilterConditionWidget* row : findChildren<FilterConditionWidget*>())
        row->detach();
    for (FilterGroupWidget* nested : findChildren<FilterGroupWidget*>())
        nested->m_group = nullptr;
}

void FilterGroupWidget::rebuild()
{
    // The rows of the old content point into lists that just changed.
    if (m_content) {
        for (FilterConditionWidget* row : m_content->findChildren<FilterConditionWidget*>())
            row->detach();
        for (FilterGroupWidget* nested : m_content->findChildren<FilterGroupWidget*>())
            nested->detach();
        m_content->hide();
        m_content->deleteLater();  // a button inside it may be the sender
        m_content = nullptr;
    }
    if (!m_group)
        return;
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (std::size_t i = 0; i < m_group->filters.size(); ++i) {
        auto* row = new FilterConditionWidget(&m_group->filters[i], m_config, m_content);
        column->addWidget(row);
        connect(row, &FilterConditionWidget::changed, this, &FilterGroupWidget::changed);
        connect(row, &FilterConditionWidget::removeRequested, this, [this, i] {
            if (!m_group || i >= m_group->filters.size())
                return;
            m_group->filters.erase(m_group->filters.begin() + std::ptrdiff_t(i));
            rebuild();
            emit changed();
        });
    }
    for (std::size_t i = 0; i < m_group->groups.size(); ++i) {
        auto* card = new NestedGroupCard(&m_group->groups[i], m_config, m_depth + 1, m_content);
        column->addWidget(card);
        connect(card->editor(), &FilterGroupWidget::changed, this, &FilterGroupWidget::changed);
        connect(card->header(), &FilterGroupHeader::joinChanged, this, &FilterGroupWidget::changed);
        connect(card->header(), &FilterGroupHeader::deleteRequested, this, [this, i] {
            if (!m_group || i >= m_group->groups.size())
                return;
            m_group->groups.erase(m_group->groups.begin() + std::ptrdiff_t(i));
            rebuild();
            emit changed();
        });
    }
    m_content->setVisible(!m_group->isEmpty());
    m_column->insertWidget(0, m_content);
}

void FilterGroupWidget::applyTexts()
{
    const auto& t = builderTranslations(this).filterBuilder();
    m_addCondition->setText(t.addCondition());
    if (m_addGroup)
        m_addGroup->setText(t.addGroup());
}

void FilterGroupWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        applyTexts();
}

}  // namespace selvo::ui
