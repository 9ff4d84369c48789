#include "selvo_deroruda/src/template_editor/component_card.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/platform/image_cache.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_editor/canvas_rules.h"
#include "selvo_deroruda/widgets/layout_boxes.h"
#include "selvo_deroruda/widgets/menu/menu.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

using template_doc::TemplateComponent;
using template_doc::TemplateEditorController;

QString text(const std::string& value) { return QString::fromStdString(value); }

QToolButton* iconButton(const char* objectName, const char* glyph, const QColor& color, int iconSize, bool compact,
                        QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(icons::rounded(glyph), color, iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    if (compact)
        button->setMinimumSize(32, 32);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget* dragHandle(int iconSize, QWidget* parent)
{
    auto* handle = new QLabel(parent);
    handle->setObjectName(QStringLiteral("componentCardHandle"));
    handle->setFixedWidth(30);
    handle->setAlignment(Qt::AlignCenter);
    handle->setPixmap(glyphIcon(icons::rounded("drag_indicator"), RootScope::themeOf(parent).colors.onSurfaceVariant, iconSize)
                          .pixmap(iconSize, iconSize));
    return handle;
}

}  // namespace

CardPicture::CardPicture(QString url, QSize size, QWidget* parent) : QWidget(parent), m_url(std::move(url))
{
    setObjectName(QStringLiteral("componentCardPicture"));
    // A width of 0 stretches across the card.
    if (size.width() > 0)
        setFixedSize(size);
    else
        setFixedHeight(size.height());
    ImageCache* cache = ImageCache::of(this);
    connect(cache, &ImageCache::loaded, this, [this](const QString& loaded) {
        if (loaded == m_url)
            update();
    });
    cache->load(m_url);
}

void CardPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRect(QRectF(rect()), 6);
    p.fillPath(shape, RootScope::themeOf(this).colors.surfaceContainerHighest);
    if (const std::optional<QImage> image = ImageCache::of(this)->image(m_url, size())) {
        p.setClipPath(shape);
        p.drawImage(rect(), *image);
    }
}

QString cardDisplayName(const std::optional<QString>& title, const QString& name)
{
    const QString trimmed = title ? title->trimmed() : QString();
    return trimmed.isEmpty() ? name : trimmed;
}

QString cardName(const TemplateEditorController& controller, const TemplateComponent& node)
{
    const Json definition = controller.componentSchemasJson()[node.type];
    const Json name = definition.isObject() ? definition["name"] : Json();
    return name.isString() && !name.value().get<std::string>().empty() ? text(name.value().get<std::string>())
                                                                       : text(node.type);
}

std::optional<QString> cardImageUrl(const TemplateEditorController& controller, const TemplateComponent& node)
{
    Json url;
    if (node.type == "image")
        url = node.props["src"];
    else if (const Json definition = controller.componentSchemasJson()[node.type]; definition.isObject())
        url = definition["imageUrl"];
    if (!url.isString() || !canvas::isLoadablePictureUrl(url.value().get<std::string>()))
        return std::nullopt;
    return text(url.value().get<std::string>());
}

ComponentCard::ComponentCard(ComponentCardFields fields, QWidget* parent) : QWidget(parent), m_fields(std::move(fields))
{
    setObjectName(QStringLiteral("componentCard"));
    setAttribute(Qt::WA_StyledBackground, false);
    const Theme& theme = RootScope::themeOf(parent ? parent : this);
    const int iconSize = m_fields.compact ? 16 : 18;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    if (m_fields.imageUrl) {
        // The preview across the card's width.
        auto* preview = new CardPicture(*m_fields.imageUrl, QSize(0, m_fields.compact ? 48 : 72), this);
        preview->setObjectName(QStringLiteral("componentCardPreview"));
        column->addWidget(preview);
    }

    auto* row = new QHBoxLayout;
    row->setSpacing(m_fields.compact ? 0 : 4);
    column->addLayout(row);
    if (m_fields.prefix)
        row->addWidget(m_fields.prefix);
    if (m_fields.leading)
        row->addWidget(m_fields.leading);
    else if (m_fields.imageUrl)
        row->addWidget(new CardPicture(*m_fields.imageUrl, m_fields.compact ? QSize(32, 32) : QSize(48, 60), this));
    else
        row->addWidget(dragHandle(iconSize, this));

    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("componentCardName"));
    const TextStyle style = m_fields.compact ? theme.text.bodySmall.withWeight(500) : theme.text.labelMedium.withWeight(600);
    m_name->setFont(style.font());
    m_name->setContentsMargins(m_fields.compact ? 8 : 4, 0, m_fields.compact ? 8 : 4, 0);
    m_name->setMinimumWidth(20);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_name, 1);

    if (m_fields.onAiEdit) {
        m_aiEdit = iconButton("componentCardAiEdit", "auto_awesome", theme.colors.tertiary, iconSize, m_fields.compact, this);
        connect(m_aiEdit, &QToolButton::clicked, this, [this] { m_fields.onAiEdit(); });
        row->addWidget(m_aiEdit);
    }
    if (m_fields.onDuplicate && m_fields.onCopyToPage)
        row->addWidget(new DuplicateMenuAnchor(m_fields.controller,
                                               m_fields.onDuplicate, m_fields.onCopyToPage, iconSize, m_fields.compact,
                                               this));
    if (m_fields.onDelete) {
        m_delete = iconButton("componentCardDelete", m_fields.compact ? "close" : "delete", theme.colors.error, iconSize,
                              m_fields.compact, this);
        // A copy: deleting rebuilds the canvas around this card.
        connect(m_delete, &QToolButton::clicked, this, [action = m_fields.onDelete] { action(); });
        row->addWidget(m_delete);
    }
    if (m_fields.child)
        column->addWidget(m_fields.child);
    retranslate();
}

void ComponentCard::retranslate()
{
    const auto& t = RootScope::translationsOf(this).templateEditor();
    const QString shown = displayName();
    m_name->setText(m_name->fontMetrics().elidedText(shown, Qt::ElideRight, std::max(m_name->width(), 160)));
    m_name->setToolTip(shown);
    if (m_aiEdit)
        m_aiEdit->setToolTip(t.aiEdit());
    if (m_delete)
        m_delete->setToolTip(t.deleteComponent());
}

bool ComponentCard::event(QEvent* event)
{
    // Built before it is placed, it reads the window's texts once it is.
    if (event->type() == QEvent::Polish)
        retranslate();
    return QWidget::event(event);
}

void ComponentCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void ComponentCard::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_fields.compact ? 8 : 12);
    p.fillPath(shape, m_fields.isSelected ? theme.colors.primaryContainer : theme.colors.surfaceContainer);
    p.setPen(QPen(m_fields.isSelected ? theme.colors.primary : withOpacity(theme.dividerColor, 0.2), 1));
    p.drawPath(shape);
}

void ComponentCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !m_fields.onTap)
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    const std::function<void()> tap = m_fields.onTap;
    tap();
}

DuplicateMenuAnchor::DuplicateMenuAnchor(TemplateEditorController* controller, std::function<void()> onDuplicateInPlace,
                                         std::function<void(const std::string&, const std::string&)> onCopyToPage,
                                         int iconSize, bool compact, QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_inPlace(std::move(onDuplicateInPlace)),
      m_copyToPage(std::move(onCopyToPage)),
      m_menu(new MenuController(this)),
      m_button(iconButton("componentCardDuplicate", "content_copy", RootScope::themeOf(parent).colors.onSurfaceVariant,
                          iconSize, compact, nullptr))
{
    setObjectName(QStringLiteral("duplicateMenuAnchor"));
    m_button->setToolTip(RootScope::translationsOf(parent).templateEditor().duplicate());
    connect(m_button, &QToolButton::clicked, m_menu, &MenuController::toggle);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* menu = new Menu(m_button, buildContent(), m_menu, this);
    menu->setAlignment(MenuAlignment::bottomRight);
    row->addWidget(menu);
}

QWidget* DuplicateMenuAnchor::buildContent()
{
    const auto& t = RootScope::translationsOf(parentWidget()).templateEditor();
    const Theme& theme = RootScope::themeOf(parentWidget());
    auto* content = new QFrame;
    content->setObjectName(QStringLiteral("duplicateMenu"));
    content->setAutoFillBackground(true);
    content->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    const auto entry = [&](const QString& label, const QString& name, std::function<void()> run) {
        auto* button = new QPushButton(label, content);
        button->setObjectName(name);
        button->setProperty("variant", QStringLiteral("text"));
        if (run)
            connect(button, &QPushButton::clicked, this, [this, run = std::move(run)] {
                m_menu->close();
                run();
            });
        else
            button->setEnabled(false);
        column->addWidget(button);
        return button;
    };
    entry(t.inPlace(), QStringLiteral("duplicateInPlace"), m_inPlace);
    auto* heading = new StartLabel(t.toPage(), content);
    heading->setObjectName(QStringLiteral("duplicateToPage"));
    heading->setFont(theme.text.labelSmall.font());
    heading->setContentsMargins(8, 6, 8, 2);
    column->addWidget(heading);
    const std::vector<std::string> pages = m_controller ? m_controller->otherPageIdsForDuplicate() : std::vector<std::string>{};
    if (pages.empty())
        entry(t.noOtherPages(), QStringLiteral("duplicateNoOtherPages"), nullptr);
    for (const std::string& pageId : pages) {
        const auto* pageSchema = m_controller->schema().pages.find(pageId);
        auto* pageLabel = new StartLabel(pageSchema && !pageSchema->name.empty() ? text(pageSchema->name) : text(pageId), content);
        pageLabel->setObjectName(QStringLiteral("duplicatePage-") + text(pageId));
        pageLabel->setFont(theme.text.labelMedium.withWeight(600).font());
        pageLabel->setContentsMargins(8, 4, 8, 0);
        column->addWidget(pageLabel);
        for (const template_doc::SectionTarget& target : m_controller->sectionTargetsForPage(pageId))
            entry(QStringLiteral("    ") + text(target.label), QStringLiteral("duplicateTo-") + text(pageId + "." + target.sectionKey),
                  [copy = m_copyToPage, pageId, key = target.sectionKey] { copy(pageId, key); });
    }
    return content;
}

}  // namespace selvo::ui
