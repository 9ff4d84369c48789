#include "selvo_deroruda/src/catalogue/product_editor/category_card.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/i18n/strings_app_products.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/kit_style.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/theme_recolour.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/catalogue/products/products_list_rules.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace selvo::ui {

CategoryCard::CategoryCard(ProductEditorModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("categoryCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SelvoCard(this);
    card->contentLayout()->setContentsMargins(16, 12, 16, 12);
    card->contentLayout()->setSpacing(6);
    m_label = new QLabel(card);
    m_label->setObjectName(QStringLiteral("categoryLabel"));
    card->contentLayout()->addWidget(m_label);
    m_selector = new QPushButton(card);
    m_selector->setObjectName(QStringLiteral("categorySelector"));
    m_selector->setProperty("variant", QStringLiteral("outlined"));
    m_selector->setMinimumHeight(44);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("categoryMenu"));
    opensMenuUnder(m_selector, menu, [this, menu] { fillMenu(menu); });
    card->contentLayout()->addWidget(m_selector);
    m_line = new QLabel(card);
    m_line->setObjectName(QStringLiteral("categoryLine"));
    m_line->setWordWrap(true);
    card->contentLayout()->addWidget(m_line);
    outer->addWidget(card);
    connect(&m_model, &ProductEditorModel::changed, this, &CategoryCard::render);
    render();
}

void CategoryCard::render()
{
    const auto& t = editorTexts(this);
    const auto& editor = t.merchantStoreProductsCreateView().editor();
    const Theme& theme = RootScope::themeOf(this);
    m_label->setText(editor.categoryLabel());
    const Category* chosen = m_model.chosenCategory();
    QString text = chosen ? QString::fromStdString(chosen->name) : t.app().dashboard().sections().settings().store().selectCategory();
    if (chosen && chosen->description && !chosen->description->empty())
        text += QStringLiteral("\n") + QString::fromStdString(*chosen->description);
    alignToLayout(m_label);
    alignToLayout(m_line);
    m_selector->setText(text);
    setStartAlignedSheet(m_selector, QStringLiteral("padding: 6px 12px;"));
    m_selector->setIcon(glyphIcon(icons::rounded(m_model.categoriesLoading() ? "hourglass_top" : "category"),
                                  theme.colors.primary, 20));
    m_selector->setEnabled(!m_model.categoriesLoading());
    if (const auto& error = m_model.categoriesError()) {
        m_line->setText(editor.categoriesLoadError(error->in(t)));
        setRoleColour(m_line, QPalette::WindowText, &ColorScheme::error);
    } else if (m_model.categories().empty() && !m_model.categoriesLoading()) {
        m_line->setText(editor.noCategoriesHint());
        setRoleColour(m_line, QPalette::WindowText, &ColorScheme::onSurface, 0.6);
    } else {
        m_line->setText(t.app().products().sections().descriptiveData().helpsCustomersFindProductsEasier());
        setRoleColour(m_line, QPalette::WindowText, &ColorScheme::onSurfaceVariant);
    }
}

void CategoryCard::fillMenu(QMenu* menu)
{
    menu->clear();
    const auto& t = editorTexts(this).merchantStoreProductsCreateView().editor();
    const QColor iconColor = RootScope::themeOf(this).colors.primary;
    QAction* create = menu->addAction(glyphIcon(icons::rounded("add"), iconColor, 18), t.createCategory());
    create->setObjectName(QStringLiteral("categoryCreate"));
    connect(create, &QAction::triggered, this, [this] { showCreateCategoryDialog(); });
    QAction* none = menu->addAction(t.noCategory());
    none->setObjectName(QStringLiteral("categoryNone"));
    connect(none, &QAction::triggered, this, [this] { m_model.edit([](ProductEditorValues& v) { v.categoryId.reset(); }); });
    if (m_model.categories().empty()) {
        QAction* empty = menu->addAction(t.noCategories());
        empty->setEnabled(false);
    }
    for (const Category& category : m_model.categories()) {
        QString text = QString::fromStdString(category.name);
        if (category.description && !category.description->empty())
            text += QStringLiteral(" — ") + QString::fromStdString(*category.description);
        QAction* entry = menu->addAction(glyphIcon(icons::rounded("category"), iconColor, 18), text);
        entry->setObjectName(QStringLiteral("category-") + QString::fromStdString(category.id));
        QFont font = entry->font();
        font.setBold(m_model.values().categoryId == category.id);
        entry->setFont(font);
        const std::string id = category.id;
        connect(entry, &QAction::triggered, this, [this, id] { m_model.edit([&id](ProductEditorValues& v) { v.categoryId = id; }); });
    }
}

QCoro::Task<> CategoryCard::showCreateCategoryDialog()
{
    QPointer<CategoryCard> guard(this);
    const JsonMap metadata{{"id", Json(products_list::cuid2Suffix())}};
    auto photo = std::make_shared<std::optional<QString>>();
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    auto* imageLabel = new QLabel(fields);
    imageLabel->setObjectName(QStringLiteral("categoryImageLabel"));
    column->addWidget(imageLabel);
    ImageFieldOptions imageOptions;
    imageOptions.allowCompression = false;
    imageOptions.aspectRatio = 1;
    auto* image = new ImagePickerAndUploader(imageOptions, fields);
    image->setObjectName(QStringLiteral("categoryImageField"));
    image->setFixedWidth(150);
    image->setMinimumHeight(150);
    QObject::connect(image, &ImagePickerAndUploader::uploaded, fields, [photo](const QString& url) { *photo = url; });
    QObject::connect(image, &ImagePickerAndUploader::removed, fields, [photo] { photo->reset(); });
    column->addWidget(image);
    const product_editor::FieldRules rules = editorFieldRules(this);
    auto* name = new EditorTextField({.name = QStringLiteral("categoryNameField")}, {rules.required(), rules.maxLength(32)},
                                     fields);
    auto* description = new EditorTextField({.name = QStringLiteral("categoryDescriptionField")}, {}, fields);
    column->addWidget(name);
    column->addWidget(description);
    showInLanguage(fields, this, [imageLabel, name, description](const i18n::Translations& now) {
        imageLabel->setText(now.merchantStoreProductsCreateView().editor().categoryImage());
        name->setLabel(now.settingsView().categories().categoryName(), {});
        description->setLabel(now.settingsView().categories().shortDescription(), {});
    });
    FormDialog::Options options;
    options.title = [](const i18n::Translations& now) { return now.settingsView().categories().addCategory(); };
    options.fields = fields;
    options.showCancelButton = true;
    options.validate = [name] { return name->validate(); };
    QPointer<CategoryCard> card(this);
    options.onSubmit = [card, name, description, photo, metadata]() -> QCoro::Task<std::any> {
        if (!card)
            co_return std::any();
        const QString nameText = name->text();
        const QString descriptionText = description->text();
        ProductEditorModel& model = card->m_model;
        const auto result = co_await model.createCategory(nameText, descriptionText, *photo, metadata);
        if (result.failure) {
            // The dialog stays open with what was typed and says why.
            throw WordedFailure([why = failureWording(result.failure)](const i18n::Translations& t) {
                return t.merchantStoreProductsCreateView().errors().failedToCreateCategory(why.in(t));
            });
        }
        co_return std::any(true);
    };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("createCategoryDialog"));
    co_await showFormDialog<bool>(this, dialog);
}

// Texts are read again once the part is in the window (built before it is placed).
void CategoryCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    render();
}

void CategoryCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

}  // namespace selvo::ui
