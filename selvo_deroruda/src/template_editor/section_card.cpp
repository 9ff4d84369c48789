#include "selvo_deroruda/src/template_editor/section_card.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_editor/drop_targets.h"
#include "selvo_deroruda/widgets/layout_boxes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

QToolButton* headerButton(const char* name, const char* glyph, const QColor& color, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(icons::rounded(glyph), color, 20));
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

SectionCardWidget::SectionCardWidget(CanvasContext context, int layoutIndex, std::string sectionKey, QString title,
                                     std::optional<QString> subtitle, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_layoutIndex(layoutIndex), m_sectionKey(std::move(sectionKey))
{
    setObjectName(QStringLiteral("sectionCard-") + QString::fromStdString(m_sectionKey));
    const Theme& theme = RootScope::themeOf(parent ? parent : this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 10);
    column->setSpacing(6);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("sectionCardHeader"));
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleLabel = new StartLabel(title, m_header);
    titleLabel->setObjectName(QStringLiteral("sectionCardTitle"));
    titleLabel->setFont(theme.text.titleSmall.withWeight(600).font());
    texts->addWidget(titleLabel);
    if (subtitle) {
        auto* subtitleLabel = new StartLabel(*subtitle, m_header);
        subtitleLabel->setObjectName(QStringLiteral("sectionCardSubtitle"));
        subtitleLabel->setFont(theme.text.bodySmall.font());
        subtitleLabel->setForegroundRole(QPalette::PlaceholderText);
        texts->addWidget(subtitleLabel);
    }
    header->addLayout(texts, 1);
    m_ai = headerButton("sectionCardAi", "auto_awesome", theme.colors.tertiary, m_header);
    connect(m_ai, &QToolButton::clicked, this, [this] {
        if (const std::function<void()> action = m_aiAction)
            action();
    });
    header->addWidget(m_ai);
    m_add = headerButton("sectionCardAdd", "add", theme.colors.primary, m_header);
    connect(m_add, &QToolButton::clicked, this, [this] { openAdd(std::nullopt); });
    header->addWidget(m_add);
    column->addWidget(m_header);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("sectionCardBody"));
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    m_top = new SectionDropTarget(m_layoutIndex, m_sectionKey, 0, m_body);
    body->addWidget(m_top);
    m_entries = new QVBoxLayout;
    m_entries->setSpacing(8);
    body->addLayout(m_entries);
    m_spacer = new QWidget(m_body);
    m_spacer->setFixedHeight(3);
    body->addWidget(m_spacer);
    m_end = new SectionEndDropTarget(m_layoutIndex, m_sectionKey, 0, m_body);
    body->addWidget(m_end);
    m_empty = new EmptySectionDropTarget(m_layoutIndex, m_sectionKey, m_body);
    m_empty->setTapAction([this] { openAdd(0); });
    body->addWidget(m_empty);
    column->addWidget(m_body);
    setComponentCount(0, false);
    retranslate();
}

void SectionCardWidget::setComponentCount(int count, bool hasData)
{
    m_body->setVisible(hasData);
    const bool any = count > 0;
    m_top->setVisible(any);
    m_spacer->setVisible(any);
    m_end->setVisible(any);
    m_empty->setVisible(!any);
    template_doc::DropTargetInfo endInfo = m_end->targetInfo();
    endInfo.sectionInsertIndex = count;
    m_end->setTargetInfo(endInfo);
    m_end->setTapAction([this, count] { openAdd(count); });
}

void SectionCardWidget::openAdd(std::optional<int> insertIndex)
{
    if (!m_context.controller)
        return;
    openAddComponentPanel(*m_context.controller,
                          {.layoutIndex = m_layoutIndex, .sectionId = m_sectionKey, .sectionInsertIndex = insertIndex},
                          m_context.openPanel);
}

void SectionCardWidget::retranslate()
{
    const auto& t = RootScope::translationsOf(this).templateEditor();
    m_add->setToolTip(t.addComponent());
    m_ai->setToolTip(QStringLiteral("Generate component with AI (add at top)"));
}

void SectionCardWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void SectionCardWidget::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = squircle(QRectF(rect()).adjusted(2, 1, -2, -3), kCardBorderRadius);
    paintShadow(p, shape, 2, theme.colors.shadow);
    p.fillPath(shape, theme.cardColor);
    p.setPen(QPen(withOpacity(theme.dividerColor, 0.3), 1));
    p.drawPath(shape);
}

void SectionCardWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint()))
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void SectionCardWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap on the header, off its buttons, selects the section.
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !m_header->geometry().contains(at) || !m_context.controller)
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    m_context.controller->selectSection(m_layoutIndex, m_sectionKey);
}

}  // namespace selvo::ui
