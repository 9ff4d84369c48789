#include "selvo_deroruda/src/catalogue/product_variants/variant_tree.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/catalogue/product_variants/variant_parts.h"
#include "selvo_deroruda/src/catalogue/product_variants/variant_rules.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::variants {

namespace {

// A header row: presses fall through to the tile (its drag handle); a release
// over it that no child took is a tap.
class TreeTapRow final : public QWidget {
public:
    TreeTapRow(std::function<void()> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
            event->accept();
            auto tap = m_onTap;
            tap();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

QToolButton* treeIconButton(QWidget* parent, const char* icon, const QColor& color, Wording tooltip, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(icons::rounded(icon), color, 20));
    showTip(button, std::move(tooltip), parent);
    button->setMinimumSize(32, 32);
    return button;
}

}  // namespace

// ---- the tree ----

VariantTree::VariantTree(ProductVariant root, QStringList productImages, std::function<void(ProductVariant)> onChanged,
                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("variantTree"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_root = new VariantNodeTile(std::move(root), std::move(productImages), std::move(onChanged), this);
    column->addWidget(m_root);
}

void VariantTree::setRoot(const ProductVariant& root)
{
    m_root->setLevel(root);
}

// ---- a level ----

VariantNodeTile::VariantNodeTile(ProductVariant level, QStringList productImages,
                                 std::function<void(ProductVariant)> onChanged, QWidget* parent)
    : QWidget(parent), m_level(std::move(level)), m_images(std::move(productImages)), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("variantLevel"));
    const Theme& theme = RootScope::themeOf(parent);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SelvoCard(this);
    outer->addWidget(card);
    auto* column = card->contentLayout();
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);

    auto* header = new TreeTapRow([this] { setExpanded(!m_expanded); }, card);
    header->setObjectName(QStringLiteral("variantLevelHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    m_name = new StartLabel(QString::fromStdString(m_level.name), header);
    m_name->setObjectName(QStringLiteral("variantLevelName"));
    m_name->setFont(theme.text.titleSmall.font());
    headerRow->addWidget(m_name, 1);
    auto* settings = treeIconButton(header, "tune", theme.colors.onSurfaceVariant, wizardWording(&WizardTexts::variantSettings),
                                    QStringLiteral("variantLevelSettings"));
    connect(settings, &QToolButton::clicked, this, [this] { openSettings(); });
    headerRow->addWidget(settings);
    headerRow->addWidget(new GlyphView(icons::rounded("expand_more"), theme.colors.onSurfaceVariant, 20, header));
    column->addWidget(header);

    m_body = new QWidget(card);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(6);
    m_column = new ReorderableColumn(m_body);
    m_column->setObjectName(QStringLiteral("variantOptionList"));
    m_column->setSpacing(0);
    m_column->onReorder = [this](int from, int to) { moveOption(from, to); };
    body->addWidget(m_column);
    m_empty = new QWidget(m_body);
    m_empty->setObjectName(QStringLiteral("variantOptionsEmpty"));
    m_empty->setStyleSheet(QStringLiteral("#variantOptionsEmpty { border: 1px solid %1; border-radius: 10px; }")
                               .arg(theme.colors.outlineVariant.name()));
    auto* emptyRow = new QHBoxLayout(m_empty);
    emptyRow->setContentsMargins(12, 12, 12, 12);
    emptyRow->addWidget(new GlyphView(icons::rounded("info"), theme.colors.onSurfaceVariant, 18, m_empty));
    m_emptyText = new QLabel(m_empty);
    m_emptyText->setWordWrap(true);
    m_emptyText->setFont(theme.text.bodySmall.font());
    emptyRow->addWidget(m_emptyText, 1);
    body->addWidget(m_empty);
    m_add = textButton(m_body, wizardWording(&WizardTexts::addOption), "add", theme.colors.primary, QStringLiteral("variantAddOption"));
    connect(static_cast<QPushButton*>(m_add), &QPushButton::clicked, this, [this] { addOption(); });
    body->addWidget(m_add, 0, Qt::AlignLeading);
    column->addWidget(m_body);
    retranslate();
    rebuildTiles();
}

void VariantNodeTile::retranslate()
{
    const WizardTexts& t = wizardTexts(this);
    m_emptyText->setText(t.noOptionsTapAddOptionOr());
}

void VariantNodeTile::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void VariantNodeTile::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_body->setVisible(expanded);
}

void VariantNodeTile::setLevel(const ProductVariant& level)
{
    m_level = level;
    m_name->setText(QString::fromStdString(level.name));
    rebuildTiles();
}

void VariantNodeTile::rebuildTiles()
{
    QHash<QString, VariantOptionTile*> kept;
    for (VariantOptionTile* tile : std::as_const(m_tiles))
        kept.insert(tile->key(), tile);
    QList<VariantOptionTile*> tiles;
    QList<QWidget*> items;
    const auto& options = m_level.options;
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        const ProductVariantOption& option = options[static_cast<std::size_t>(i)];
        VariantOptionTile* tile = kept.take(optionKey(i, option));
        if (tile) {
            tile->setOption(option);
        } else {
            tile = new VariantOptionTile(
                option, i, m_images,
                [this, i](ProductVariantOption changed) { report(withOption(m_level, i, std::move(changed))); },
                [this, i] { report(withoutOption(m_level, i)); }, m_column);
        }
        tile->setProperty("showDivider", i + 1 < static_cast<int>(options.size()));
        tiles.append(tile);
        items.append(tile);
    }
    m_tiles = tiles;
    m_column->setItems(items);
    m_column->setVisible(!tiles.isEmpty());
    m_empty->setVisible(tiles.isEmpty());
}

void VariantNodeTile::report(const ProductVariant& level)
{
    if (m_onChanged) {
        auto onChanged = m_onChanged;
        onChanged(level);
    }
}

void VariantNodeTile::addOption()
{
    report(withAddedOption(m_level, wizardTexts(this).newLabel()));
}

void VariantNodeTile::moveOption(int oldIndex, int dropPosition)
{
    report(withMovedOption(m_level, oldIndex, dropPosition));
}

QCoro::Task<> VariantNodeTile::openSettings()
{
    QPointer<VariantNodeTile> guard(this);
    auto dialog = showVariantSettingsDialog(this, m_level);
    const std::optional<ProductVariant> changed = co_await std::move(dialog);
    if (guard && changed)
        report(*changed);
}

// ---- an option ----

VariantOptionTile::VariantOptionTile(ProductVariantOption option, int index, QStringList productImages,
                                     std::function<void(ProductVariantOption)> onChanged, std::function<void()> onDelete,
                                     QWidget* parent)
    : QWidget(parent), m_option(std::move(option)), m_index(index), m_images(std::move(productImages)),
      m_onChanged(std::move(onChanged)), m_onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("variantOption%1").arg(index));
    const Theme& theme = RootScope::themeOf(parent);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 2, 0, 2);
    m_card = new SelvoCard(this);
    outer->addWidget(m_card);
    auto* column = m_card->contentLayout();
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(4);

    auto* header = new TreeTapRow([this] { setExpanded(!m_expanded); }, m_card);
    header->setObjectName(QStringLiteral("variantOptionHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new GlyphView(icons::rounded("drag_indicator"), theme.colors.onSurfaceVariant, 18, header));
    m_name = new StartLabel(QString(), header);
    m_name->setObjectName(QStringLiteral("variantOptionName"));
    m_name->setFont(theme.text.bodyMedium.withWeight(500).font());
    m_name->setMinimumWidth(40);
    row->addWidget(m_name, 1);
    m_preview = new QWidget(header);
    m_preview->setMaximumWidth(72);
    auto* previewBox = new QHBoxLayout(m_preview);
    previewBox->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_preview);
    m_price = new QLineEdit(header);
    m_price->setObjectName(QStringLiteral("variantOptionPrice"));
    m_price->setFixedWidth(64);
    showInLanguage(m_price, parent, [price = m_price](const i18n::Translations& texts) {
        price->setPlaceholderText(texts.merchantStoreProductsCreateView().variantsWizard().price());
    });
    m_price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_price->setText(m_option.price ? QString::fromStdString(m_option.price->toString()) : QString());
    connect(m_price, &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::optional<Number> price = numberAfterEdit(text, m_option.price);
        ProductVariantOption changed = m_option;
        changed.price = price;
        // Keep the field in step even when the host does not hand the option back.
        const QString shown = priceFieldText(text, price);
        if (shown != m_price->text())
            m_price->setText(shown);
        report(changed);
    });
    row->addWidget(m_price);
    auto* edit = treeIconButton(header, "edit", theme.colors.primary, wizardWording(&WizardTexts::edit),
                                QStringLiteral("variantOptionEdit"));
    connect(edit, &QToolButton::clicked, this, [this] { this->edit(); });
    row->addWidget(edit);
    auto* remove = treeIconButton(header, "delete", theme.colors.error, wizardWording(&WizardTexts::deleteLabel),
                                  QStringLiteral("variantOptionDelete"));
    connect(remove, &QToolButton::clicked, this, [this] { confirmDelete(); });
    row->addWidget(remove);
    column->addWidget(header);

    m_body = new QWidget(m_card);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(16, 0, 0, 4);
    m_bodyLayout->setSpacing(4);
    column->addWidget(m_body);
    m_body->setVisible(false);
    setOption(m_option);
    onLanguageChange(this, [this] { refreshPreview(); });  // a value not set yet shows its type's name
    reorderableDragHandle(this, index);
}

QString VariantOptionTile::key() const
{
    return optionKey(m_index, m_option);
}

void VariantOptionTile::setOption(const ProductVariantOption& option)
{
    m_option = option;
    m_name->setText(QString::fromStdString(option.name));
    const QString priceText = priceFieldText(m_price->text(), option.price);
    if (priceText != m_price->text())
        m_price->setText(priceText);
    refreshPreview();
    refreshSubLevel();
}

void VariantOptionTile::refreshPreview()
{
    auto* box = m_preview->layout();
    retireLayoutItems(box);
    box->addWidget(optionValuePreview(m_preview, m_option.type, valueText(m_option.value)));
}

void VariantOptionTile::refreshSubLevel()
{
    const Theme& theme = RootScope::themeOf(this);
    // The button pressed goes: the focus it holds (its question gave it back)
    // goes to what stands in its place, not to a field the chain finds next.
    const auto holdsFocus = [](const QWidget* button) {
        return button && (button == QApplication::focusWidget() || button == button->window()->focusWidget());
    };
    if (m_option.child) {
        QWidget* pressed = std::exchange(m_addSub, nullptr);
        const bool handOn = holdsFocus(pressed);
        if (m_child) {
            m_child->setLevel(*m_option.child);
        } else {
            m_child = new VariantNodeTile(*m_option.child, m_images,
                                          [this](ProductVariant level) {
                                              ProductVariantOption changed = m_option;
                                              changed.child = Box<ProductVariant>(std::move(level));
                                              report(changed);
                                          },
                                          m_body);
            m_bodyLayout->insertWidget(0, m_child);
        }
        if (!m_removeSub) {
            m_removeSub = textButton(m_body, wizardWording(&WizardTexts::removeSubOptions), "remove_circle_outline", theme.colors.error,
                                     QStringLiteral("variantRemoveSubOptions"));
            connect(static_cast<QPushButton*>(m_removeSub), &QPushButton::clicked, this, [this] { confirmRemoveSubOptions(); });
            m_bodyLayout->addWidget(m_removeSub, 0, Qt::AlignLeading);
        }
        if (handOn)
            if (QWidget* addOption = m_child->findChild<QPushButton*>(QStringLiteral("variantAddOption")))
                giveFocusBack(addOption);
        retireWidget(pressed);  // no longer holding the focus: nothing to hand on
        return;
    }
    QWidget* pressed = std::exchange(m_removeSub, nullptr);
    const bool handOn = holdsFocus(pressed);
    if (!m_addSub) {
        m_addSub = textButton(m_body, wizardWording(&WizardTexts::addSubOptions), "add", theme.colors.primary, QStringLiteral("variantAddSubOptions"));
        connect(static_cast<QPushButton*>(m_addSub), &QPushButton::clicked, this, [this] { addSubOptions(); });
        m_bodyLayout->addWidget(m_addSub, 0, Qt::AlignLeading);
    }
    if (handOn) {
        m_addSub->show();  // takes the focus now, before the pressed button goes
        giveFocusBack(m_addSub);
    }
    retireWidget(pressed);
    retireWidget(m_child);
    m_child = nullptr;
}

void VariantOptionTile::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_body->setVisible(expanded);
}

void VariantOptionTile::report(const ProductVariantOption& option)
{
    if (m_onChanged) {
        auto onChanged = m_onChanged;
        onChanged(option);
    }
}

QCoro::Task<> VariantOptionTile::edit()
{
    QPointer<VariantOptionTile> guard(this);
    auto dialog = showOptionSettingsDialog(this, m_option, m_images);
    const std::optional<ProductVariantOption> changed = co_await std::move(dialog);
    if (guard && changed)
        report(*changed);
}

QCoro::Task<> VariantOptionTile::confirmDelete()
{
    QPointer<VariantOptionTile> guard(this);
    auto question = confirmVariantsWizardDelete(this, wizardWording(&WizardTexts::thisOptionWillBeRemovedFrom),
                                                wizardWording(&WizardTexts::deleteOption));
    const bool yes = co_await std::move(question);
    if (guard && yes && m_onDelete) {
        auto onDelete = m_onDelete;
        onDelete();
    }
}

void VariantOptionTile::addSubOptions()
{
    ProductVariantOption changed = m_option;
    changed.child = Box<ProductVariant>(newSubLevel());
    report(changed);
}

QCoro::Task<> VariantOptionTile::confirmRemoveSubOptions()
{
    QPointer<VariantOptionTile> guard(this);
    auto question = confirmVariantsWizardDelete(this, wizardWording(&WizardTexts::allNestedVariantLevelsUnderThis),
                                                wizardWording(&WizardTexts::removeSubOptions2));
    const bool yes = co_await std::move(question);
    if (!guard || !yes)
        co_return;
    ProductVariantOption changed = m_option;
    changed.child = Box<ProductVariant>();
    report(changed);
}

QWidget* optionValuePreview(QWidget* parent, VariantOptionType type, const QString& valueText)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto makeLabel = [&](const QString& text) {
        auto* label = new QLabel(parent);
        QFont font = theme.text.bodySmall.font();
        font.setPixelSize(11);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
        label->setText(elidedInOwnDirection(QFontMetricsF(font), text, 72));
        label->setMaximumWidth(72);
        return label;
    };
    if (valueText.isEmpty())
        return makeLabel(typeLabel(parent, type));
    switch (type) {
    case VariantOptionType::text:
        break;
    case VariantOptionType::color: {
        auto* swatch = new ColorSwatch(10, 2, parent);
        swatch->setObjectName(QStringLiteral("variantOptionSwatch"));
        swatch->setColor(colorValueToInt(valueText));
        return swatch;
    }
    case VariantOptionType::image: {
        auto* box = new QWidget(parent);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* image = new VariantImage(14, 3, box);
        image->setObjectName(QStringLiteral("variantOptionThumb"));
        image->setValue(valueText);
        row->addWidget(image);
        QLabel* text = makeLabel(valueText);
        text->setParent(box);
        text->setMaximumWidth(54);
        text->setText(elidedInOwnDirection(QFontMetricsF(text->font()), valueText, 54));
        row->addWidget(text);
        box->setMaximumWidth(72);
        return box;
    }
    }
    return makeLabel(valueText);
}

}  // namespace selvo::ui::variants
