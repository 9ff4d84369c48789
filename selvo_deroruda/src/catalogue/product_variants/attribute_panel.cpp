#include "selvo_deroruda/src/catalogue/product_variants/attribute_panel.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_variants/variant_parts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::variants {

namespace {

QString valueHint(const WizardTexts& t, VariantOptionType type)
{
    switch (type) {
    case VariantOptionType::color:
        return t.colorNameEGRed();
    case VariantOptionType::image:
        return t.optionNameEGFirstImage();
    case VariantOptionType::text:
        break;
    }
    return t.optionNameOrValue();
}

// One value: icon, preview square, the text, and a delete control when the list may shrink.
QWidget* valueCard(AttributePanel* panel, int index, const VariantValue& value, VariantOptionType type, bool removable,
                   std::function<void(QString)> onText)
{
    const Theme& theme = RootScope::themeOf(panel);
    auto* card = new SelvoCard(SelvoCard::Options{.radius = 12});
    card->setObjectName(QStringLiteral("val-%1").arg(index));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    card->contentLayout()->addLayout(row);
    row->addWidget(new GlyphView(icons::rounded("drag_indicator"), theme.colors.onSurfaceVariant, 18, card));
    switch (type) {
    case VariantOptionType::text: {
        auto* number = new QLabel(QString::number(index + 1), card);
        number->setObjectName(QStringLiteral("valuePreview"));
        number->setFixedSize(32, 32);
        number->setAlignment(Qt::AlignCenter);
        number->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(theme.colors.surfaceContainerHighest.name()));
        row->addWidget(number);
        break;
    }
    case VariantOptionType::image: {
        auto* button = new QToolButton(card);
        button->setObjectName(QStringLiteral("valuePreview"));
        button->setFixedSize(32, 32);
        button->setAutoRaise(true);
        auto* image = new VariantImage(32, 8, button);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setValue(value.image.value_or(QString()));
        QObject::connect(button, &QToolButton::clicked, panel, [panel, index] { panel->selectImage(index); });
        row->addWidget(button);
        break;
    }
    case VariantOptionType::color: {
        auto* button = new QToolButton(card);
        button->setObjectName(QStringLiteral("valuePreview"));
        button->setFixedSize(32, 32);
        button->setAutoRaise(true);
        auto* swatch = new ColorSwatch(32, 8, button);
        swatch->setObjectName(QStringLiteral("valueSwatch"));
        swatch->setShowIconWhenEmpty(true);
        swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
        swatch->setColor(valueCardColor(value));
        QObject::connect(button, &QToolButton::clicked, panel, [panel, index] { panel->selectColor(index); });
        row->addWidget(button);
        break;
    }
    }
    auto* text = new QLineEdit(value.text, card);
    text->setObjectName(QStringLiteral("valueText"));
    text->setFrame(false);
    showInLanguage(text, panel, [text, type](const i18n::Translations& t) {
        text->setPlaceholderText(valueHint(t.merchantStoreProductsCreateView().variantsWizard(), type));
    });
    QObject::connect(text, &QLineEdit::textEdited, card, std::move(onText));
    // Enter adds the next value; on a later turn, since adding builds the cards again.
    QObject::connect(text, &QLineEdit::returnPressed, panel, [panel = QPointer<AttributePanel>(panel)] {
        QMetaObject::invokeMethod(
            panel,
            [panel] {
                if (panel)
                    panel->addValue();
            },
            Qt::QueuedConnection);
    });
    row->addWidget(text, 1);
    if (removable) {
        auto* remove = new QToolButton(card);
        remove->setObjectName(QStringLiteral("valueDelete"));
        remove->setMinimumSize(32, 32);
        remove->setAutoRaise(true);
        showTip(remove, wizardWording(&WizardTexts::deleteLabel), panel);
        remove->setIcon(glyphIcon(icons::rounded("delete"), theme.colors.error, 18));
        QObject::connect(remove, &QToolButton::clicked, panel, [panel, index] { panel->removeValue(index); });
        row->addWidget(remove);
    }
    return reorderableDragHandle(card, index);
}

}  // namespace

AttributePanel::AttributePanel(std::optional<VariantAttribute> initialAttribute,
                               std::function<void(VariantAttribute)> onSave, QStringList productImages, QWidget* parent)
    : QWidget(parent), m_isNew(!initialAttribute), m_onSave(std::move(onSave)), m_images(std::move(productImages))
{
    setObjectName(QStringLiteral("attributePanel"));
    const Theme& theme = RootScope::themeOf(parent);
    const WizardTexts& t = wizardTexts(parent);
    if (initialAttribute) {
        m_type = initialAttribute->type;
        m_required = initialAttribute->required;
        m_values = valuesOfAttribute(*initialAttribute);
    } else {
        m_values = {VariantValue{t.item(1)}};
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    m_headerIcon = new QLabel(this);
    m_headerIcon->setFixedSize(40, 40);
    m_headerIcon->setAlignment(Qt::AlignCenter);
    m_headerIcon->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(theme.colors.primaryContainer.name()));
    header->addWidget(m_headerIcon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* title = new QLabel(this);
    showWording(title, wizardWording(m_isNew ? &WizardTexts::addNewAttribute : &WizardTexts::editAttribute), parent);
    title->setObjectName(QStringLiteral("attributePanelTitle"));
    title->setFont(theme.text.titleMedium.withWeight(600).font());
    titles->addWidget(title);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("attributePanelCount"));
    m_count->setFont(theme.text.bodySmall.font());
    onLanguageChange(m_count, [this] { refreshHeader(); });
    titles->addWidget(m_count);
    header->addLayout(titles, 1);
    column->addLayout(header);

    auto* nameLabel = new QLabel(this);
    showWording(nameLabel, wizardWording(&WizardTexts::attributeName), parent);
    nameLabel->setFont(theme.text.bodySmall.font());
    column->addWidget(nameLabel);
    m_name = new QLineEdit(initialAttribute ? initialAttribute->name : t.option(), this);
    m_name->setObjectName(QStringLiteral("attributeName"));
    showInLanguage(m_name, parent, [name = m_name](const i18n::Translations& texts) {
        name->setPlaceholderText(texts.merchantStoreProductsCreateView().variantsWizard().eGColorSize());
    });
    column->addWidget(m_name);

    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    const std::array<VariantOptionType, 3> order = {VariantOptionType::text, VariantOptionType::color, VariantOptionType::image};
    for (VariantOptionType type : order) {
        auto* segment = dialogButton(parent, typeWording(type), QStringLiteral("outlined"),
                                     QStringLiteral("attributeType%1").arg(static_cast<int>(type)), this);
        segment->setIcon(glyphIcon(typeGlyph(type), theme.colors.onSurfaceVariant, 16));
        segment->setCheckable(true);
        styleChoice(segment);
        segment->setProperty("optionType", static_cast<int>(type));
        connect(segment, &QPushButton::clicked, this, [this, type] { setType(type); });
        segments->addWidget(segment, 1);
        m_segments.append(segment);
    }
    column->addLayout(segments);

    auto* required = dialogButton(parent, wizardWording(&WizardTexts::required), QStringLiteral("outlined"),
                                  QStringLiteral("attributeRequired"), this);
    required->setCheckable(true);
    styleChoice(required);
    required->setChecked(m_required);
    const auto refreshRequired = [required, theme] {
        required->setIcon(required->isChecked() ? glyphIcon(icons::check(), theme.colors.primary, 16) : QIcon());
    };
    refreshRequired();
    connect(required, &QPushButton::toggled, this, [this, refreshRequired](bool on) {
        m_required = on;
        refreshRequired();
    });
    column->addWidget(required, 0, Qt::AlignLeading);

    auto* valuesRow = new QHBoxLayout;
    auto* valuesTitle = new QLabel(this);
    showWording(valuesTitle, wizardWording(&WizardTexts::values2), parent);
    valuesTitle->setFont(theme.text.titleSmall.font());
    valuesRow->addWidget(valuesTitle);
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("attributeValuesBadge"));
    m_badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 9px; padding: 0 7px;")
                               .arg(theme.colors.primaryContainer.name(), theme.colors.onPrimaryContainer.name()));
    m_badge->setFixedHeight(18);
    valuesRow->addWidget(m_badge, 0, Qt::AlignVCenter);
    valuesRow->addStretch(1);
    auto* add = dialogButton(parent, wizardWording(&WizardTexts::add), QStringLiteral("tonal"),
                             QStringLiteral("attributeAddValue"), this);
    add->setIcon(glyphIcon(icons::rounded("add"), theme.colors.primary, 16));
    connect(add, &QPushButton::clicked, this, [this] { addValue(); });
    valuesRow->addWidget(add);
    column->addLayout(valuesRow);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_cards = new ReorderableColumn;
    m_cards->setObjectName(QStringLiteral("attributeValues"));
    m_cards->onReorder = [this](int from, int to) { reorderValues(from, to); };
    auto* holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    holderColumn->addWidget(m_cards);
    holderColumn->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* cancel = dialogButton(parent, generalWording(&GeneralTexts::cancel), QStringLiteral("text"),
                                QStringLiteral("attributeCancel"), this);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (Route* route = Route::of(this))
            route->requestDismiss();
    });
    auto* saveButton = dialogButton(parent, generalWording(&GeneralTexts::save), QStringLiteral("filled"),
                                    QStringLiteral("attributeSave"), this);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    markMainAction(saveButton);  // Enter in the name saves; a value's Enter adds the next
    actions->addWidget(cancel);
    actions->addWidget(saveButton);
    column->addLayout(actions);

    setType(m_type);
}

void AttributePanel::setType(VariantOptionType type)
{
    m_type = type;
    for (QPushButton* segment : std::as_const(m_segments))
        segment->setChecked(segment->property("optionType").toInt() == static_cast<int>(type));
    const Theme& theme = RootScope::themeOf(this);
    m_headerIcon->setPixmap(glyphIcon(typeGlyph(type), theme.colors.primary, 22).pixmap(22, 22));
    rebuildCards();
}

void AttributePanel::refreshHeader()
{
    const WizardTexts& t = wizardTexts(this);
    const auto count = static_cast<qint64>(m_values.size());
    m_count->setText(t.values(count));
    m_badge->setText(QString::number(count));
}

void AttributePanel::rebuildCards()
{
    QList<QWidget*> cards;
    const bool removable = m_values.size() > 1;
    for (int i = 0; i < static_cast<int>(m_values.size()); ++i) {
        cards.append(valueCard(this, i, m_values[static_cast<std::size_t>(i)], m_type, removable, [this, i](const QString& text) {
            if (i < static_cast<int>(m_values.size()))
                m_values[static_cast<std::size_t>(i)].text = text;
        }));
    }
    m_cards->setItems(cards);
    refreshHeader();
}

void AttributePanel::save()
{
    if (const auto attribute = attributeOfPanel(m_name->text(), m_type, m_values, m_required)) {
        auto onSave = m_onSave;
        if (onSave)
            onSave(*attribute);
    }
}

void AttributePanel::addValue()
{
    m_values.push_back(VariantValue{wizardTexts(this).item(static_cast<qint64>(m_values.size()) + 1)});
    rebuildCards();
    // The cursor in the new value, its default text selected to type over.
    const auto focusLast = [this] {
        const QList<QLineEdit*> texts = m_cards->findChildren<QLineEdit*>(QStringLiteral("valueText"));
        if (texts.isEmpty())
            return;
        texts.last()->setFocus(Qt::OtherFocusReason);
        texts.last()->selectAll();
    };
    focusLast();
    // Its card shows on the next turn, and a hidden field takes no focus: from
    // Add's click (no field of the panel focused to hand on) it stayed on the panel.
    QMetaObject::invokeMethod(
        this,
        [this, focusLast] {
            const QWidget* focus = QApplication::focusWidget();
            if (!focus || !qobject_cast<const QLineEdit*>(focus) || !isAncestorOf(focus))
                focusLast();
        },
        Qt::QueuedConnection);
}

void AttributePanel::removeValue(int index)
{
    if (m_values.size() <= 1 || index < 0 || index >= static_cast<int>(m_values.size()))
        return;
    m_values.erase(m_values.begin() + index);
    rebuildCards();
}

void AttributePanel::reorderValues(int oldIndex, int dropPosition)
{
    moveItem(m_values, oldIndex, dropPosition);
    rebuildCards();
}

QCoro::Task<> AttributePanel::selectImage(int index)
{
    if (index < 0 || index >= static_cast<int>(m_values.size()))
        co_return;
    QPointer<AttributePanel> guard(this);
    const QStringList images = m_images;
    const std::optional<QString> selected = m_values[static_cast<std::size_t>(index)].image;
    auto chooser = showValueImageChooser(this, images, selected);
    const std::optional<QString> url = co_await std::move(chooser);
    if (!guard || !url || index >= static_cast<int>(m_values.size()))
        co_return;
    VariantValue& value = m_values[static_cast<std::size_t>(index)];
    value.image = *url;
    if (value.text.isEmpty())
        value.text = wizardTexts(this).image2(images.indexOf(*url) + 1);
    rebuildCards();
}

QCoro::Task<> AttributePanel::selectColor(int index)
{
    if (index < 0 || index >= static_cast<int>(m_values.size()))
        co_return;
    QPointer<AttributePanel> guard(this);
    const std::optional<QString> color = m_values[static_cast<std::size_t>(index)].color;
    const std::uint32_t startArgb = (color ? colorValueToInt(*color) : std::nullopt).value_or(kStandardBlue);
    const QColor start = QColor::fromRgba(startArgb);
    auto picker = showColorPicker(this, start);
    const std::optional<QColor> chosen = co_await std::move(picker);
    if (!guard || index >= static_cast<int>(m_values.size()))
        co_return;
    // A value without a colour takes the start colour also when cancelled; one with a colour kept stays.
    std::optional<QString>& held = m_values[static_cast<std::size_t>(index)].color;
    if (!chosen && held && colorValueToInt(*held))
        co_return;
    held = QString::number(static_cast<quint32>(chosen.value_or(start).rgba()));
    rebuildCards();
}

QCoro::Task<std::optional<QString>> showValueImageChooser(QWidget* context, QStringList productImages,
                                                          std::optional<QString> selected)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("valueImageChooser"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(new GlyphView(icons::rounded("photo_library"), theme.colors.primary, 24, body));
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(body);
    showWording(title, wizardWording(&WizardTexts::chooseImage), context);
    title->setFont(theme.text.titleMedium.withWeight(600).font());
    titles->addWidget(title);
    auto* count = new QLabel(body);
    showWording(count, [images = static_cast<qint64>(productImages.size())](const i18n::Translations& texts) {
        return texts.merchantStoreProductsCreateView().variantsWizard().imagesAvailable(images);
    }, context);
    count->setFont(theme.text.bodySmall.font());
    titles->addWidget(count);
    header->addLayout(titles, 1);
    column->addLayout(header);

    Route* route = nullptr;
    auto* grid = new QWidget(body);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QList<QPushButton*> tiles;
    for (int i = 0; i < productImages.size(); ++i) {
        auto* tile = new QPushButton(grid);
        tile->setObjectName(QStringLiteral("chooserImage%1").arg(i));
        tile->setFlat(true);
        tile->setFixedSize(128, 128);
        auto* image = new VariantImage(128, 12, tile);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setValue(productImages[i]);
        image->setSelected(selected && *selected == productImages[i]);
        layout->addWidget(tile, i / 3, i % 3);
        tiles.append(tile);
    }
    if (productImages.isEmpty()) {
        auto* empty = new QVBoxLayout;
        empty->setAlignment(Qt::AlignCenter);
        empty->addWidget(new GlyphView(icons::rounded("hide_image"), theme.colors.onSurfaceVariant, 40, body), 0, Qt::AlignHCenter);
        auto* none = new QLabel(body);
        showWording(none, wizardWording(&WizardTexts::noImagesAvailable), context);
        none->setObjectName(QStringLiteral("chooserEmpty"));
        none->setFont(theme.text.titleSmall.font());
        empty->addWidget(none, 0, Qt::AlignHCenter);
        auto* hint = new QLabel(body);
        showWording(hint, wizardWording(&WizardTexts::addProductImagesFirst), context);
        hint->setFont(theme.text.bodySmall.font());
        empty->addWidget(hint, 0, Qt::AlignHCenter);
        column->addLayout(empty, 1);
    } else {
        auto* scroll = new QScrollArea(body);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(grid);
        column->addWidget(scroll, 1);
    }
    auto* cancel = dialogButton(context, generalWording(&GeneralTexts::cancel), QStringLiteral("text"),
                                QStringLiteral("chooserCancel"), body);
    column->addWidget(cancel, 0, Qt::AlignTrailing);
    auto* content = new StandardPanelContent(body, {.mode = PanelMode::automatic, .width = 460, .frosted = false});
    route = openPanel(context, content, PanelOptions{.mode = PanelMode::automatic});
    QPointer<Route> guard(route);
    for (int i = 0; i < tiles.size(); ++i) {
        const QString url = productImages[i];
        QObject::connect(tiles[i], &QPushButton::clicked, body, [guard, url] {
            if (guard)
                guard->close(url);
        });
    }
    QObject::connect(cancel, &QPushButton::clicked, body, [guard] {
        if (guard)
            guard->dismiss();
    });
    auto result = route->result<QString>();
    co_return co_await result;
}

}  // namespace selvo::ui::variants
