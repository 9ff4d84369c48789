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
#include <QResizeEvent>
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

namespace {
long long cardsMade = 0;
}

long long ComponentCard::madeCount()
{
    return cardsMade;
}

ComponentCard::ComponentCard(ComponentCardFields fields, QWidget* parent) : QWidget(parent), m_fields(std::move(fields))
{
    ++cardsMade;
    setObjectName(QStringLiteral("componentCard"));
    setAttribute(Qt::WA_StyledBackground, false);
    const Theme& theme = RootScope::themeOf(parent ? parent : this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    m_row = new QHBoxLayout;
    m_row->setSpacing(m_fields.compact ? 0 : 4);
    column->addLayout(m_row);
    if (m_fields.prefix)
        m_row->addWidget(m_fields.prefix);
    if (m_fields.leading)
        m_row->addWidget(m_fields.leading);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("componentCardName"));
    const TextStyle style = m_fields.compact ? theme.text.bodySmall.withWeight(500) : theme.text.labelMedium.withWeight(600);
    m_name->setFont(style.font());
    m_name->setContentsMargins(m_fields.compact ? 8 : 4, 0, m_fields.compact ? 8 : 4, 0);
    m_name->setMinimumWidth(20);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_row->addWidget(m_name, 1);
    if (m_fields.child)
        column->addWidget(m_fields.child);
    placePictures();
    placeButtons();
    retranslate();
}

void ComponentCard::setFields(ComponentCardFields fields)
{
    fields.controller = m_fields.controller;
    fields.compact = m_fields.compact;
    fields.leading = m_fields.leading;
    fields.prefix = m_fields.prefix;
    fields.child = m_fields.child;
    const bool repaint = fields.isSelected != m_fields.isSelected;
    const bool renamed = fields.name != m_fields.name || fields.title != m_fields.title;
    m_fields = std::move(fields);
    placePictures();
    placeButtons();
    if (renamed)
        retranslate();
    if (repaint)
        update();
}

void ComponentCard::placePictures()
{
    if (m_shownUrl == m_fields.imageUrl && (m_thumb || m_fields.leading))
        return;
    m_shownUrl = m_fields.imageUrl;
    delete m_preview;
    m_preview = nullptr;
    delete m_thumb;
    m_thumb = nullptr;
    const int iconSize = m_fields.compact ? 16 : 18;
    if (m_fields.imageUrl) {
        // The preview across the card's width.
        m_preview = new CardPicture(*m_fields.imageUrl, QSize(0, m_fields.compact ? 48 : 72), this);
        m_preview->setObjectName(QStringLiteral("componentCardPreview"));
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_preview);
    }
    if (m_fields.leading)
        return;
    m_thumb = m_fields.imageUrl
                  ? static_cast<QWidget*>(new CardPicture(*m_fields.imageUrl,
                                                          m_fields.compact ? QSize(32, 32) : QSize(48, 60), this))
                  : dragHandle(iconSize, this);
    m_row->insertWidget(m_fields.prefix ? 1 : 0, m_thumb);
}

void ComponentCard::placeButtons()
{
    const Theme& theme = RootScope::themeOf(parentWidget() ? parentWidget() : this);
    const int iconSize = m_fields.compact ? 16 : 18;
    // Made the first time they are wanted, hidden while not; each runs the card's current action.
    if (m_fields.onAiEdit && !m_aiEdit) {
        m_aiEdit = iconButton("componentCardAiEdit", "auto_awesome", theme.colors.tertiary, iconSize, m_fields.compact, this);
        connect(m_aiEdit, &QToolButton::clicked, this, [this] {
            if (const std::function<void()> edit = m_fields.onAiEdit)
                edit();
        });
        m_row->insertWidget(m_row->indexOf(m_name) + 1, m_aiEdit);
        m_aiEdit->setToolTip(RootScope::translationsOf(this).templateEditor().aiEdit());
    }
    if (m_aiEdit)
        m_aiEdit->setVisible(bool(m_fields.onAiEdit));
    const bool duplicates = m_fields.onDuplicate && m_fields.onCopyToPage;
    if (duplicates && !m_duplicate) {
        m_duplicate = new DuplicateMenuAnchor(m_fields.controller, {}, {}, iconSize, m_fields.compact, this);
        m_row->insertWidget(m_row->indexOf(m_aiEdit ? static_cast<QWidget*>(m_aiEdit) : m_name) + 1, m_duplicate);
    }
    if (m_duplicate) {
        m_duplicate->setActions(m_fields.onDuplicate, m_fields.onCopyToPage);
        m_duplicate->setVisible(duplicates);
    }
    if (m_fields.onDelete && !m_delete) {
        m_delete = iconButton("componentCardDelete", m_fields.compact ? "close" : "delete", theme.colors.error, iconSize,
                              m_fields.compact, this);
        // A copy: deleting changes the canvas around this card.
        connect(m_delete, &QToolButton::clicked, this, [this] {
            if (const std::function<void()> remove = m_fields.onDelete)
                remove();
        });
        m_row->addWidget(m_delete);
        m_delete->setToolTip(RootScope::translationsOf(this).templateEditor().deleteComponent());
    }
    if (m_delete)
        m_delete->setVisible(bool(m_fields.onDelete));
}

void ComponentCard::retranslate()
{
    const auto& t = RootScope::translationsOf(this).templateEditor();
    const QString shown = displayName();
    m_name->setText(m_name->fontMetrics().elidedText(shown, Qt::ElideRight, std::max(m_name->width() - 16, 40)));
    m_name->setToolTip(shown);
    if (m_aiEdit)
        m_aiEdit->setToolTip(t.aiEdit());
    if (m_delete)
        m_delete->setToolTip(t.deleteComponent());
}

void ComponentCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The name is cut to the width it has.
    const QString shown = displayName();
    m_name->setText(m_name->fontMetrics().elidedText(shown, Qt::ElideRight, std::max(m_name->width() - 16, 40)));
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
    // The entries are made when the menu opens: one empty holder until then.
    auto* holder = new QWidget;
    holder->setFixedSize(0, 0);
    auto* menu = new Menu(m_button, holder, m_menu, this);
    menu->setContentBuilder([this](QWidget*, QWidget* content) {
        QWidget* built = buildContent();
        built->layout()->addWidget(content);
        return built;
    });
    menu->setAlignment(MenuAlignment::bottomRight);
    row->addWidget(menu);
}

void DuplicateMenuAnchor::setActions(std::function<void()> onDuplicateInPlace,
                                     std::function<void(const std::string&, const std::string&)> onCopyToPage)
{
    m_inPlace = std::move(onDuplicateInPlace);
    m_copyToPage = std::move(onCopyToPage);
}

QWidget* DuplicateMenuAnchor::buildContent()
{
    const auto& t = RootScope::translationsOf(this).templateEditor();
    const Theme& theme = RootScope::themeOf(this);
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
                if (run)
                    run();
            });
        else
            button->setEnabled(false);
        column->addWidget(button);
        return button;
    };
    entry(t.inPlace(), QStringLiteral("duplicateInPlace"), [this] {
        if (const std::function<void()> inPlace = m_inPlace)
            inPlace();
    });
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
                  [this, pageId, key = target.sectionKey] {
                      if (const auto copy = m_copyToPage)
                          copy(pageId, key);
                  });
    }
    return content;
}

CatalogueCardFrame::CatalogueCardFrame(QString objectName, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
}

void CatalogueCardFrame::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
    p.fillPath(shape, theme.colors.surfaceContainer);
    p.setPen(QPen(withOpacity(theme.dividerColor, 0.2), 1));
    p.drawPath(shape);
}

void CatalogueCardFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return QWidget::mouseReleaseEvent(event);
    const std::function<void()> tap = m_onTap;  // the tap may delete the card
    if (tap)
        tap();
}

void addCatalogueNames(QBoxLayout* column, const QString& name, const QString& id, QWidget* card)
{
    const Theme& theme = RootScope::themeOf(card);
    auto* nameLabel = new StartLabel(name, card);
    nameLabel->setFont(theme.text.bodyMedium.withSize(13).withWeight(600).font());
    nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(nameLabel);
    auto* idLabel = new StartLabel(id, card);
    idLabel->setFont(theme.text.bodySmall.font());
    idLabel->setForegroundRole(QPalette::PlaceholderText);
    idLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(idLabel);
}

}  // namespace selvo::ui
