#include "selvo_deroruda/src/catalogue/product_variants/product_variants_wizard.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/catalogue/product_variants/attribute_panel.h"
#include "selvo_deroruda/src/catalogue/product_variants/variant_parts.h"
#include "selvo_deroruda/src/catalogue/product_variants/variant_tree.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::variants {

namespace {

struct TypeBadgeLook {
    QColor color;
    Glyph glyph;
};

TypeBadgeLook typeBadgeLook(VariantOptionType type)
{
    switch (type) {
    case VariantOptionType::image:
        return {QColor(0x43, 0xA0, 0x47), typeGlyph(type)};
    case VariantOptionType::color:
        return {QColor(0x8E, 0x24, 0xAA), typeGlyph(type)};
    case VariantOptionType::text:
        break;
    }
    return {QColor(0x1E, 0x88, 0xE5), typeGlyph(type)};
}

// The merchant's name for the attribute in its own direction, then its counts in
// the view's: "Couleur (2 لون)" no longer runs left to right in an Arabic row.
QString attributeSummary(const QWidget* view, const VariantAttribute& attribute)
{
    QString counts = QStringLiteral("(") + QString::number(attribute.values.size()) + QLatin1Char(' ')
                     + typeLabel(view, attribute.type);
    if (attribute.required)
        counts += QStringLiteral(" • ") + wizardTexts(view).required();
    counts += QLatin1Char(')');
    return joinedInOwnDirections({attribute.name, counts}, QStringLiteral(" "), view->layoutDirection());
}

// One attribute row: type badge, summary, Edit and Delete.
QWidget* attributeRow(ProductVariantsWizard* wizard, int index, const VariantAttribute& attribute)
{
    const Theme& theme = RootScope::themeOf(wizard);
    auto* card = new SelvoCard(SelvoCard::Options{.radius = 14, .onTap = [wizard, index] {
                                                      if (index < static_cast<int>(wizard->attributes().size()))
                                                          wizard->showAttributeDialog(wizard->attributes()[static_cast<std::size_t>(index)], index);
                                                  }});
    card->setObjectName(QStringLiteral("attribute-%1-%2").arg(index).arg(attribute.name));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 8, 6, 8);
    row->setSpacing(10);
    card->contentLayout()->addLayout(row);
    const TypeBadgeLook look = typeBadgeLook(attribute.type);
    auto* badge = new QLabel(card);
    badge->setFixedSize(32, 32);
    badge->setAlignment(Qt::AlignCenter);
    QColor tint = look.color;
    tint.setAlpha(36);
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(tint.name(QColor::HexArgb)));
    badge->setPixmap(glyphIcon(look.glyph, look.color, 18).pixmap(18, 18));
    row->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* summary = new StartLabel(attributeSummary(wizard, attribute), card);
    onLanguageChange(summary, [summary, attribute] { summary->setText(attributeSummary(summary, attribute)); });
    summary->setObjectName(QStringLiteral("attributeSummary"));
    summary->setFont(theme.text.bodyMedium.withWeight(500).font());
    texts->addWidget(summary);
    if (attribute.required) {
        auto* star = new StartLabel(QStringLiteral("*"), card);
        star->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
        texts->addWidget(star);
    }
    row->addLayout(texts, 1);
    auto* edit = new QToolButton(card);
    edit->setObjectName(QStringLiteral("attributeEdit"));
    edit->setAutoRaise(true);
    showTip(edit, wizardWording(&WizardTexts::edit), wizard);
    edit->setIcon(glyphIcon(icons::rounded("edit"), theme.colors.primary, 20));
    QObject::connect(edit, &QToolButton::clicked, wizard, [wizard, index] {
        if (index < static_cast<int>(wizard->attributes().size()))
            wizard->showAttributeDialog(wizard->attributes()[static_cast<std::size_t>(index)], index);
    });
    row->addWidget(edit);
    auto* remove = new QToolButton(card);
    remove->setObjectName(QStringLiteral("attributeDelete"));
    remove->setAutoRaise(true);
    showTip(remove, wizardWording(&WizardTexts::deleteLabel), wizard);
    remove->setIcon(glyphIcon(icons::rounded("delete"), theme.colors.error, 20));
    QObject::connect(remove, &QToolButton::clicked, wizard, [wizard, index] { wizard->confirmRemoveAttribute(index); });
    row->addWidget(remove);
    return reorderableDragHandle(card, index);
}

}  // namespace

ProductVariantsWizard::ProductVariantsWizard(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("productVariantsWizard"));
    if (!m_options.sku)
        m_options.sku = [] { return skug(); };
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    const Theme& theme = RootScope::themeOf(parent);

    m_empty = new SelvoCard(this);
    m_empty->setObjectName(QStringLiteral("attributesEmptyState"));
    auto* emptyColumn = static_cast<SelvoCard*>(m_empty)->contentLayout();
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    emptyColumn->setSpacing(8);
    emptyColumn->addWidget(new GlyphView(icons::rounded("tune"), theme.colors.primary, 40, m_empty), 0, Qt::AlignHCenter);
    auto* emptyTitle = new QLabel(m_empty);
    emptyTitle->setObjectName(QStringLiteral("attributesEmptyTitle"));
    emptyTitle->setFont(theme.text.titleMedium.withWeight(600).font());
    emptyColumn->addWidget(emptyTitle, 0, Qt::AlignHCenter);
    auto* emptyText = new QLabel(m_empty);
    emptyText->setObjectName(QStringLiteral("attributesEmptyText"));
    emptyText->setWordWrap(true);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    auto* emptyAdd = new QPushButton(m_empty);
    emptyAdd->setObjectName(QStringLiteral("attributesEmptyAdd"));
    emptyAdd->setProperty("variant", QStringLiteral("filled"));
    emptyAdd->setIcon(glyphIcon(icons::rounded("add"), theme.colors.onPrimary, 18));
    connect(emptyAdd, &QPushButton::clicked, this, [this] { showAttributeDialog(); });
    emptyColumn->addWidget(emptyAdd, 0, Qt::AlignHCenter);
    m_column->addWidget(m_empty);

    m_list = new QWidget(this);
    auto* listColumn = new QVBoxLayout(m_list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(10);
    m_rows = new ReorderableColumn(m_list);
    m_rows->setObjectName(QStringLiteral("attributeRows"));
    m_rows->setSpacing(8);
    m_rows->onReorder = [this](int from, int to) { reorderAttributes(from, to); };
    listColumn->addWidget(m_rows);
    m_buttons = new QWidget(m_list);
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* add = new QPushButton(m_buttons);
    add->setObjectName(QStringLiteral("wizardAddAttribute"));
    add->setProperty("variant", QStringLiteral("filled"));
    add->setIcon(glyphIcon(icons::rounded("add"), theme.colors.onPrimary, 18));
    connect(add, &QPushButton::clicked, this, [this] { showAttributeDialog(); });
    auto* regenerate = new QPushButton(m_buttons);
    regenerate->setObjectName(QStringLiteral("wizardRegenerate"));
    regenerate->setProperty("variant", QStringLiteral("outlined"));
    regenerate->setIcon(glyphIcon(icons::rounded("autorenew"), theme.colors.primary, 18));
    connect(regenerate, &QPushButton::clicked, this, [this] { regeneratePreview(); });
    setFocusSuccessor(emptyAdd, add);  // the first attribute saved hides the empty state
    buttons->addWidget(add, 1);
    buttons->addWidget(regenerate, 1);
    listColumn->addWidget(m_buttons);
    m_column->addWidget(m_list);
    m_column->addStretch(1);

    if (m_options.initialVariant) {
        m_attributes = attributesFromVariant(*m_options.initialVariant);
        m_preview = m_options.initialVariant;  // kept as stored until the merchant changes something
    }
    QEvent language(QEvent::LanguageChange);
    changeEvent(&language);
    render();
}

void ProductVariantsWizard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    const WizardTexts& t = wizardTexts(this);
    if (auto* title = findChild<QLabel*>(QStringLiteral("attributesEmptyTitle")))
        title->setText(t.noOptionsYet());
    if (auto* text = findChild<QLabel*>(QStringLiteral("attributesEmptyText")))
        text->setText(t.addFirstOptionToShowTo());
    if (auto* add = findChild<QPushButton*>(QStringLiteral("attributesEmptyAdd")))
        add->setText(t.addOption());
    if (auto* add = findChild<QPushButton*>(QStringLiteral("wizardAddAttribute")))
        add->setText(t.addAttribute());
    if (auto* regenerate = findChild<QPushButton*>(QStringLiteral("wizardRegenerate")))
        regenerate->setText(t.regenerate());
}

void ProductVariantsWizard::render()
{
    const bool empty = m_attributes.empty();
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);
    QList<QWidget*> rows;
    for (int i = 0; i < static_cast<int>(m_attributes.size()); ++i)
        rows.append(attributeRow(this, i, m_attributes[static_cast<std::size_t>(i)]));
    m_rows->setItems(rows);
    const bool showTree = !empty && m_preview;
    if (showTree && !m_tree) {
        m_tree = new VariantTree(*m_preview, m_options.productImages, [this](ProductVariant tree) { onTreeChanged(std::move(tree)); },
                                 m_list);
        static_cast<QVBoxLayout*>(m_list->layout())->addWidget(m_tree);
    } else if (showTree) {
        m_tree->setRoot(*m_preview);
    } else if (m_tree) {
        m_tree->hide();
        m_tree->deleteLater();
        m_tree = nullptr;
    }
}

void ProductVariantsWizard::onTreeChanged(ProductVariant tree)
{
    m_preview = tree;
    m_tree->setRoot(tree);
    if (m_options.onChanged) {
        auto onChanged = m_options.onChanged;
        onChanged(std::move(tree));
    }
}

void ProductVariantsWizard::regeneratePreview()
{
    m_preview = buildVariantFromAttributes(m_attributes, m_options.sku);
    if (m_tree) {
        // A regenerated tree starts with fresh tiles.
        m_tree->hide();
        m_tree->deleteLater();
        m_tree = nullptr;
    }
    render();
    if (m_options.onChanged) {
        auto onChanged = m_options.onChanged;
        onChanged(m_preview);
    }
}

void ProductVariantsWizard::reorderAttributes(int oldIndex, int dropPosition)
{
    moveItem(m_attributes, oldIndex, dropPosition);
    render();
}

void ProductVariantsWizard::saveAttribute(const VariantAttribute& attribute, std::optional<int> index)
{
    if (index && *index >= 0 && *index < static_cast<int>(m_attributes.size()))
        m_attributes[static_cast<std::size_t>(*index)] = attribute;
    else
        m_attributes.push_back(attribute);
    regeneratePreview();
    if (m_panel && !m_panel->isCompleted())
        m_panel->dismiss();
}

QCoro::Task<> ProductVariantsWizard::showAttributeDialog(std::optional<VariantAttribute> attribute, std::optional<int> index)
{
    QPointer<ProductVariantsWizard> guard(this);
    auto* panel = new AttributePanel(
        std::move(attribute),
        [guard, index](VariantAttribute saved) {
            if (guard)
                guard->saveAttribute(saved, index);
        },
        m_options.productImages, this);
    panel->setParent(nullptr);
    auto* content =
        new StandardPanelContent(panel, {.mode = PanelMode::automatic, .frosted = false, .askBeforeLeavingEdits = true});
    Route* route = openPanel(this, content, PanelOptions{.mode = PanelMode::automatic});
    m_panel = route;
    auto result = route->result<bool>();
    co_await result;
}

QCoro::Task<> ProductVariantsWizard::confirmRemoveAttribute(int index)
{
    QPointer<ProductVariantsWizard> guard(this);
    auto question = confirmVariantsWizardDelete(this, wizardWording(&WizardTexts::thisAttributeAndItsValuesWill),
                                                wizardWording(&WizardTexts::deleteAttribute));
    const bool yes = co_await std::move(question);
    if (guard && yes)
        guard->removeAttribute(index);
}

void ProductVariantsWizard::removeAttribute(int index)
{
    if (index < 0 || index >= static_cast<int>(m_attributes.size()))
        return;
    m_attributes.erase(m_attributes.begin() + index);
    regeneratePreview();
}

}  // namespace selvo::ui::variants
