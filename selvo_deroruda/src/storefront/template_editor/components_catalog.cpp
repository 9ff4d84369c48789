#include "selvo_deroruda/src/storefront/template_editor/components_catalog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_rules.h"
#include "selvo_deroruda/src/storefront/template_editor/component_card.h"
#include "selvo_deroruda/src/storefront/template_editor/draggable_widget.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_rules.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

QString catalogueText(const std::string& value) { return QString::fromStdString(value); }

// One catalogue card: the picture (at most 200 high) over a row with an icon box, the name and the id.
class CatalogueCard final : public CatalogueCardFrame {
public:
    CatalogueCard(const canvas::CatalogueEntry& entry, std::function<void()> onTap, QWidget* parent)
        : CatalogueCardFrame(QStringLiteral("catalogueCard-") + catalogueText(entry.id), std::move(onTap), parent)
    {
        const Theme& theme = RootScope::themeOf(parent);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(6, 6, 6, 6);
        if (entry.imageUrl && canvas::isLoadablePictureUrl(*entry.imageUrl))
            column->addWidget(new CardPicture(catalogueText(*entry.imageUrl), QSize(0, 96), this));
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel(this);
        icon->setFixedSize(48, 48);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(glyphIcon(icons::rounded("widgets"), theme.colors.primary, 22).pixmap(22, 22));
        row->addWidget(icon);
        auto* names = new QVBoxLayout;
        names->setSpacing(0);
        addCatalogueNames(names, catalogueText(entry.name), catalogueText(entry.id), this);
        row->addLayout(names, 1);
        column->addLayout(row);
    }
};

// A category's header: its icon and Pascal-case title; a tap opens or closes the group.
class GroupHeader final : public QWidget {
public:
    GroupHeader(const QString& title, bool open, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        tapOnKeys(this, m_onTap);
        const Theme& theme = RootScope::themeOf(parent);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 6, 8, 6);
        auto* icon = new QLabel(this);
        icon->setPixmap(glyphIcon(icons::rounded("category"), theme.colors.primary, 18).pixmap(18, 18));
        row->addWidget(icon);
        auto* label = new StartLabel(title, this);
        label->setObjectName(QStringLiteral("catalogueGroupTitle"));
        label->setFont(theme.text.titleSmall.withWeight(600).font());
        row->addWidget(label, 1);
        auto* arrow = new QLabel(this);
        arrow->setPixmap(glyphIcon(icons::rounded(open ? "expand_less" : "expand_more"), theme.colors.onSurfaceVariant, 18)
                             .pixmap(18, 18));
        row->addWidget(arrow);
    }
    [[nodiscard]] QString title() const { return findChild<QLabel*>(QStringLiteral("catalogueGroupTitle"))->text(); }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        const std::function<void()> tap = m_onTap;
        tap();
    }

private:
    std::function<void()> m_onTap;
};

}  // namespace

ComponentsCatalog::ComponentsCatalog(template_doc::TemplateEditorController* controller, QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      // A card being dragged is never rebuilt under the drag.
      m_refresh(new template_doc::DragSafeRefresh([this] { rebuild(); }, this)),
      m_search(new QLineEdit(this)),
      m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("componentsCatalog"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_search->setObjectName(QStringLiteral("componentsCatalogSearch"));
    setFieldKind(m_search, FieldKind::finder);
    m_search->setClearButtonEnabled(true);
    addLeadingIcon(m_search, glyphIcon(icons::rounded("search"), RootScope::themeOf(parent ? parent : this).colors.onSurfaceVariant, 18));
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
    m_column->addWidget(m_search);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setForegroundRole(QPalette::Mid);
    m_column->addWidget(divider);
    if (m_controller)
        m_refresh->follow(m_controller);
    m_column->addStretch(1);
    changeEvent(nullptr);
    rebuild();
}

void ComponentsCatalog::changeEvent(QEvent* event)
{
    if (event)
        QWidget::changeEvent(event);
    if (!event || event->type() == QEvent::LanguageChange)
        m_search->setPlaceholderText(RootScope::translationsOf(this).templateEditor().searchComponents());
}

void ComponentsCatalog::setGroupOpen(const std::string& category, bool open)
{
    if (open)
        m_open.insert(category);
    else
        m_open.erase(category);
    rebuild();
}

void ComponentsCatalog::addToSelectedSection(const std::string& componentId)
{
    if (!m_controller)
        return;
    const template_doc::TemplateSelection& selection = m_controller->selection();
    if (!selection.layout || !selection.section)
        return;
    m_controller->addComponentToSection(componentId, *selection.layout, *selection.section);
}

void ComponentsCatalog::rebuild()
{
    std::vector<canvas::CatalogueGroup> shown =
        m_controller ? canvas::catalogueGroups(m_controller->schema(), m_search->text().toStdString())
                     : std::vector<canvas::CatalogueGroup>{};
    if (m_groups && m_shown && m_shown->first == shown && m_shown->second == m_open)
        return;
    m_shown.emplace(shown, m_open);
    // Retired once the new groups stand (a group's own header may be what asked
    // for this): its focus goes to the header of the same name.
    QWidget* old = m_groups;
    m_groups = new QWidget(this);
    m_groups->setObjectName(QStringLiteral("componentsCatalogGroups"));
    auto* groups = new QVBoxLayout(m_groups);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(4);
    m_column->insertWidget(2, m_groups);
    addGroups(groups, shown);
    if (old)
        retireWidget(old);
}

void ComponentsCatalog::addGroups(QVBoxLayout* groups, const std::vector<canvas::CatalogueGroup>& shown)
{
    if (!m_controller)
        return;
    for (const canvas::CatalogueGroup& group : shown) {
        const bool open = m_open.contains(group.category);
        auto* header = new GroupHeader(catalogueText(template_editor::pascalCase(group.category)), open,
                                       [this, category = group.category, open] { setGroupOpen(category, !open); }, m_groups);
        header->setObjectName(QStringLiteral("catalogueGroup-") + catalogueText(group.category));
        groups->addWidget(header);
        if (!open)
            continue;
        QList<QWidget*> cards;
        for (const canvas::CatalogueEntry& entry : group.entries) {
            auto* card = new CatalogueCard(entry, [this, id = entry.id] { addToSelectedSection(id); }, m_groups);
            cards.push_back(new LibraryComponentDraggable(entry.id, card, m_groups));
        }
        groups->addWidget(new FlexGrid(2, 8, cards, std::nullopt, std::nullopt, m_groups));
    }
}

}  // namespace selvo::ui
