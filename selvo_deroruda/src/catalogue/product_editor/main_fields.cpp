#include "selvo_deroruda/src/catalogue/product_editor/main_fields.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_products.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo/stores/store_configs.h"
#include "selvo_deroruda/src/kit/core/kit_style.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/markdown_preview.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/catalogue/products/products_list_rules.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QShowEvent>
#include <QVBoxLayout>

#include <tuple>

namespace selvo::ui {

namespace {

const Store* currentStore(const QObject* view)
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(view);
    return stores && stores->state().store ? &*stores->state().store : nullptr;
}

}  // namespace

PermalinkBar::PermalinkBar(ProductEditorModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("permalinkBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_modes = new QStackedWidget(this);
    auto* readOnly = new QWidget;
    auto* readRow = new QHBoxLayout(readOnly);
    readRow->setContentsMargins(0, 0, 0, 0);
    const Theme& theme = RootScope::themeOf(this);
    readRow->addWidget(new GlyphView(icons::rounded("link"), theme.colors.tertiary, 18, readOnly));
    m_link = new QPushButton(readOnly);
    m_link->setObjectName(QStringLiteral("permalinkLink"));
    m_link->setProperty("variant", QStringLiteral("text"));
    m_link->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    connect(m_link, &QPushButton::clicked, this, [this] {
        const Store* store = currentStore(this);
        if (!store)
            return;
        const QUrl url = products_list::productPageUrl(*store, m_model.slug().toStdString());
        if (products_list::isOpenableStorefrontUrl(url))
            openLinkOrTell(this, url);
    });
    readRow->addWidget(m_link, 1);
    m_edit = new QPushButton(readOnly);
    m_edit->setObjectName(QStringLiteral("permalinkEdit"));
    m_edit->setProperty("variant", QStringLiteral("filled"));
    m_edit->setIcon(glyphIcon(icons::rounded("edit"), theme.colors.onPrimary, 16));
    connect(m_edit, &QPushButton::clicked, this, &PermalinkBar::startEditing);
    readRow->addWidget(m_edit);
    m_modes->addWidget(readOnly);

    auto* editing = new QWidget;
    auto* editRow = new QHBoxLayout(editing);
    editRow->setContentsMargins(0, 0, 0, 0);
    m_slug = new QLineEdit(editing);
    m_slug->setObjectName(QStringLiteral("permalinkSlug"));
    m_slug->setPlaceholderText(QStringLiteral("slug"));
    connect(m_slug, &QLineEdit::returnPressed, this, &PermalinkBar::saveSlug);
    m_slug->installEventFilter(this);
    editRow->addWidget(m_slug, 1);
    m_cancel = new QPushButton(editing);
    m_cancel->setObjectName(QStringLiteral("permalinkCancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    connect(m_cancel, &QPushButton::clicked, this, &PermalinkBar::cancelEditing);
    editRow->addWidget(m_cancel);
    m_save = new QPushButton(editing);
    m_save->setObjectName(QStringLiteral("permalinkSave"));
    m_save->setProperty("variant", QStringLiteral("filled"));
    m_save->setIcon(glyphIcon(icons::rounded("check"), theme.colors.onPrimary, 16));
    connect(m_save, &QPushButton::clicked, this, &PermalinkBar::saveSlug);
    editRow->addWidget(m_save);
    m_modes->addWidget(editing);
    row->addWidget(m_modes);
    connect(&m_model, &ProductEditorModel::changed, this, &PermalinkBar::render);
    retranslate();
    render();
}

QString PermalinkBar::linkText() const
{
    const Store* store = currentStore(this);
    if (!store)
        return {};
    return QString::fromStdString(store->getPublicUrl()) + QStringLiteral("/p/") + m_model.slug();
}

void PermalinkBar::render()
{
    setVisible(currentStore(this) != nullptr);
    showLinkText();
    setStartAlignedSheet(m_link, QStringLiteral("color: %1;").arg(RootScope::themeOf(this).colors.tertiary.name()));
}

void PermalinkBar::showLinkText()
{
    const QString link = linkText();
    // The room the button's style leaves its text: its hint less the text it holds.
    const QFontMetricsF metrics(m_link->fontMetrics());
    const double frame = m_link->sizeHint().width() - metrics.horizontalAdvance(m_link->text());
    m_link->setText(elidedInOwnDirection(metrics, link, std::max(80.0, m_link->width() - frame)));
    m_link->setToolTip(link);
}

void PermalinkBar::startEditing()
{
    m_slug->setText(m_model.slug());
    m_modes->setCurrentIndex(1);
    QTimer::singleShot(0, m_slug, [slug = m_slug] { slug->setFocus(); });
}

void PermalinkBar::saveSlug()
{
    m_model.saveSlug(m_slug->text());
    m_slug->setText(m_model.slug());
    m_slug->setCursorPosition(int(m_slug->text().size()));
    leaveEditing();
    render();
}

void PermalinkBar::cancelEditing()
{
    m_slug->setText(m_model.slug());
    leaveEditing();
}

void PermalinkBar::leaveEditing()
{
    QWidget* editing = m_modes->widget(1);
    const QWidget* focus = QApplication::focusWidget();
    const bool focusInside = focus && editing->isAncestorOf(focus);
    m_modes->setCurrentIndex(0);
    if (focusInside)
        m_edit->setFocus(Qt::OtherFocusReason);
}

bool PermalinkBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_slug && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_modes->currentIndex() == 1) {
        cancelEditing();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PermalinkBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    showLinkText();
}

void PermalinkBar::retranslate()
{
    const auto& t = editorTexts(this);
    m_edit->setText(t.g().edit());
    m_cancel->setText(t.g().cancel());
    m_save->setText(t.g().save());
}

// Texts are read again once the part is in the window (built before it is placed).
void PermalinkBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    retranslate(); render();
}

void PermalinkBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

MainFields::MainFields(ProductEditorModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("mainFields"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* details = new SelvoCard(this);
    details->setObjectName(QStringLiteral("detailsCard"));
    details->contentLayout()->setContentsMargins(16, 16, 16, 16);
    details->contentLayout()->setSpacing(10);
    m_name = new EditorTextField({.name = QStringLiteral("nameField")}, {}, details);
    m_description = new EditorTextField({.name = QStringLiteral("descriptionField"), .lines = 3, .maxInput = 255, .counter = true}, {}, details);
    m_price = new EditorTextField({.name = QStringLiteral("priceField"), .numeric = true}, {}, details);
    m_discount = new EditorTextField({.name = QStringLiteral("discountField"), .numeric = true}, {}, details);
    details->contentLayout()->addWidget(m_name);
    details->contentLayout()->addWidget(m_description);
    auto* prices = new QHBoxLayout;
    prices->setSpacing(12);
    prices->addWidget(m_price, 1, Qt::AlignTop);
    prices->addWidget(m_discount, 1, Qt::AlignTop);
    details->contentLayout()->addLayout(prices);
    auto* amountRow = new QHBoxLayout;
    const Theme& theme = RootScope::themeOf(this);
    amountRow->addWidget(new GlyphView(icons::rounded("sell"), theme.colors.primary, 18, details));
    m_amount = new QLabel(details);
    m_amount->setObjectName(QStringLiteral("priceAfterDiscount"));
    QFont bold = m_amount->font();
    bold.setBold(true);
    m_amount->setFont(bold);
    amountRow->addWidget(m_amount);
    m_amountFormula = new QLabel(details);
    m_amountFormula->setObjectName(QStringLiteral("priceAfterDiscountFormula"));
    amountRow->addWidget(m_amountFormula, 1);
    details->contentLayout()->addLayout(amountRow);
    column->addWidget(details);

    connect(m_name, &EditorTextField::edited, this, [this](const QString& text) { m_model.setName(text); });
    connect(m_description, &EditorTextField::edited, this, [this](const QString& text) {
        m_model.editField("description", [&text](ProductEditorValues& v) { v.description = text.toStdString(); });
    });
    connect(m_price, &EditorTextField::edited, this, [this](const QString& text) {
        const Number price = product_editor::parseFormNumber(text).value_or(Number(0));
        m_model.editField("price", [&price](ProductEditorValues& v) { v.price = price; });
    });
    connect(m_discount, &EditorTextField::edited, this, [this](const QString& text) {
        const auto discount = product_editor::parseFormNumber(text);
        m_model.editField("discount", [&discount](ProductEditorValues& v) { v.discount = discount; });
    });

    // The body editor plugs in here; the card shows the stored text meanwhile.
    m_body = titledCard(QStringLiteral("detailedInformationCard"), QStringLiteral("article"), QString(), this);
    m_bodyEdit = new QPushButton(m_body);
    m_bodyEdit->setObjectName(QStringLiteral("bodyEdit"));
    m_bodyEdit->setProperty("variant", QStringLiteral("text"));
    m_bodyEdit->setIcon(glyphIcon(icons::rounded("edit"), theme.colors.primary, 16));
    static_cast<QHBoxLayout*>(m_body->contentLayout()->itemAt(0)->layout())->addWidget(m_bodyEdit);
    m_bodyPreview = new QStackedWidget(m_body);
    m_bodyPreview->setObjectName(QStringLiteral("bodyPreview"));
    m_bodyPreview->setFixedHeight(140);
    auto* empty = new QWidget(m_bodyPreview);
    auto* emptyColumn = new QVBoxLayout(empty);
    // The box is 140 high: the style's margins left three lines of a narrow window's text cut at the bottom.
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    emptyColumn->addStretch(1);
    QColor faded = theme.colors.primary;
    faded.setAlphaF(0.5);
    auto* emptyIcon = new GlyphView(icons::rounded("article"), faded, 48, empty);
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    emptyColumn->addSpacing(16);
    m_bodyEmpty = new QLabel(empty);
    m_bodyEmpty->setObjectName(QStringLiteral("bodyEmpty"));
    m_bodyEmpty->setWordWrap(true);
    m_bodyEmpty->setAlignment(Qt::AlignCenter);
    m_bodyEmpty->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    emptyColumn->addWidget(m_bodyEmpty);
    emptyColumn->addStretch(1);
    m_bodyPreview->addWidget(empty);
    m_bodyMarkdown = new ProductMarkdownPreview(m_bodyPreview);
    m_bodyPreview->addWidget(m_bodyMarkdown);
    m_body->contentLayout()->addWidget(m_bodyPreview);
    m_bodyAi = new QPushButton(m_body);
    m_bodyAi->setObjectName(QStringLiteral("bodyCreateWithAi"));
    m_bodyAi->setProperty("variant", QStringLiteral("filled"));
    m_bodyAi->setIcon(glyphIcon(icons::rounded("auto_awesome"), theme.colors.onPrimary, 16));
    m_body->contentLayout()->addWidget(m_bodyAi, 0, Qt::AlignHCenter);
    auto openBody = [this] { runEditorExtension(this, m_model, &ProductEditorExtensions::bodyEditor); };
    connect(m_bodyEdit, &QPushButton::clicked, this, openBody);
    m_body->setOptions([&] {
        SelvoCard::Options options = m_body->options();
        options.onTap = openBody;
        return options;
    }());
    connect(m_bodyAi, &QPushButton::clicked, this,
            [this] { runEditorExtension(this, m_model, &ProductEditorExtensions::bodyAiDialog); });
    column->addWidget(m_body);

    connect(&m_model, &ProductEditorModel::changed, this, &MainFields::render);
    connect(&m_model, &ProductEditorModel::formRefreshed, this, &MainFields::refreshFromModel);
    connect(&m_model, &ProductEditorModel::replacedTextsUndoRequested, this, [this] {
        for (EditorTextField* field : {m_name, m_description, m_price, m_discount})
            field->undoReplacement();
    });
    if (auto* stores = ReraviriStoresBloc::of(this))
        connect(stores, &ReraviriStoresBloc::stateChanged, this, &MainFields::render);
    retranslate();
    refreshFromModel();
}

bool MainFields::validate()
{
    bool ok = true;
    for (EditorTextField* field : {m_name, m_description, m_price, m_discount})
        ok = field->validate() && ok;
    return ok;
}

void MainFields::refreshFromModel()
{
    const ProductEditorValues& v = m_model.values();
    const std::tuple<EditorTextField*, const char*, QString> texts[] = {
        {m_name, "name", QString::fromStdString(v.name)},
        {m_description, "description", QString::fromStdString(v.description.value_or(std::string()))},
        {m_price, "price", product_editor::numberText(v.price)},
        {m_discount, "discount", product_editor::numberText(v.discount)}};
    const bool undoable = !m_model.refreshingFromLoad();
    for (const auto& [field, key, text] : texts)
        if (!m_model.keepsUserValue(key) && field->setText(text, undoable))
            m_model.noteReplacedText(field->label());
    render();
}

void MainFields::render()
{
    const ProductEditorValues& v = m_model.values();
    const Store* store = currentStore(this);
    const QString symbol = store ? storeCurrencySymbol(store->configs, RootScope::translationsOf(this)) : QString();
    const Number amount = product_editor::priceAfterDiscount(v.price, v.discount);
    m_amount->setText(QString::fromStdString(amount.toString()) + symbol);
    const QString body = QString::fromStdString(v.body.value_or(std::string()));
    const auto& t = editorTexts(this).merchantStoreProductsCreateView().productBody();
    m_bodyEmpty->setText(t.noContentYetClickEditButton());
    m_bodyMarkdown->setMarkdown(body);
    m_bodyPreview->setCurrentIndex(body.isEmpty() ? 0 : 1);
}

void MainFields::retranslate()
{
    const auto& t = editorTexts(this);
    const auto& f = t.app().products().fields();
    const product_editor::FieldRules rules = editorFieldRules(this);
    m_name->setLabel(f.name().name(), f.name().nameOfProduct());
    m_name->setRules({rules.required(), rules.maxLength(255)});
    m_description->setLabel(f.description().description(), f.description().descriptionOfProduct());
    m_description->setRules({rules.maxLength(255)});
    m_price->setLabel(f.price().price(), f.price().priceOfProduct());
    m_price->setRules({rules.numeric(), rules.atMost(1000000), rules.atLeast(0)});
    m_discount->setLabel(f.discount().discount(), f.discount().discountOfProduct());
    m_discount->setRules({rules.numeric(), rules.atMost(1000000), rules.atLeast(0)});
    m_amountFormula->setText(QStringLiteral("= ") + f.price().price() + QStringLiteral(" - ") + f.discount().discount());
    const auto& body = t.merchantStoreProductsCreateView().productBody();
    if (QLabel* title = cardTitle(m_body))
        title->setText(body.detailedInformation());
    m_bodyEdit->setText(t.g().edit());
    m_bodyAi->setText(body.createWithAi());
    render();
}

// Texts are read again once the part is in the window (built before it is placed).
void MainFields::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    retranslate();
    if (!m_aiButtonsPlaced)
        placeAiButtons();
}

// The fields' AI buttons plug in here, once the part can reach the scope.
void MainFields::placeAiButtons()
{
    m_aiButtonsPlaced = true;
    ProductEditorExtensions* extensions = ProductEditorExtensions::of(this);
    if (!extensions || !extensions->fieldAiButtons)
        return;
    for (const auto& [field, kind] : {std::pair{m_name, ProductAiField::name},
                                      std::pair{m_description, ProductAiField::description},
                                      std::pair{m_price, ProductAiField::price}})
        if (QWidget* buttons = extensions->fieldAiButtons(field, m_model, kind))
            field->addTrailing(buttons);
}

void MainFields::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

}  // namespace selvo::ui
