#include "selvo_deroruda/src/settings/store_settings/category_panel.h"

#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/change_follow.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/settings/store_settings/category_rules.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <memory>

namespace selvo::ui::store_settings {

namespace {

class CategoryEditor final : public QWidget {
public:
    CategoryEditor(QWidget* context, StoreSettingsCallsRef calls, QString storeId, std::optional<Category> category,
                   std::function<QCoro::Task<>()> reload)
        : QWidget(context), m_calls(std::move(calls)), m_storeId(std::move(storeId)), m_category(std::move(category)), m_reload(std::move(reload))
    {
        // Built under the page so its parts read the window's texts; the panel takes it over.
        hide();
        setObjectName(QStringLiteral("categoryEditor"));
        m_photo = m_category && m_category->photoUrl ? std::optional(QString::fromStdString(*m_category->photoUrl))
                                                    : std::nullopt;
        m_metadata = m_category ? m_category->metadata : newEntryMetadata();
        const auto& texts = RootScope::translationsOf(context);
        const auto& t = texts.settingsView().categories();
        const Theme& theme = RootScope::themeOf(context);
        const FieldRules rules = fieldRules();

        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto* form = new QWidget(scroll);
        auto* column = new QVBoxLayout(form);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(0);
        m_alertText = settingsLabel(QString(), 13, 400, nullptr);
        m_alertText->setWordWrap(true);
        m_alertText->setObjectName(QStringLiteral("categoryAlertText"));
        m_alert = new AlertCard({.icon = icons::rounded("error"), .color = theme.colors.error, .subtitle = m_alertText}, form);
        m_alert->setObjectName(QStringLiteral("categoryAlert"));
        m_alert->hide();
        column->addWidget(m_alert);
        m_alertGap = new QWidget(form);
        m_alertGap->setFixedHeight(12);
        m_alertGap->hide();
        column->addWidget(m_alertGap);

        auto* header = new QHBoxLayout;
        header->setSpacing(12);
        auto* badge = new SelvoCard(form);
        badge->setFixedSize(52, 52);
        auto* icon = new QLabel(badge);
        icon->setPixmap(glyphIcon(icons::rounded("folder"), theme.colors.primary, 26).pixmap(26, 26));
        icon->setAlignment(Qt::AlignCenter);
        badge->contentLayout()->addWidget(icon);
        header->addWidget(badge);
        auto* titles = new QVBoxLayout;
        auto* title = settingsLabel(m_category ? t.editCategory() : t.addCategory(), 17, 600, form);
        title->setObjectName(QStringLiteral("categoryPanelTitle"));
        titles->addWidget(title);
        auto* line = settingsLabel(t.storeCategory(), 13, 400, form);
        QPalette muted = line->palette();
        muted.setColor(QPalette::WindowText, theme.colors.onSurfaceVariant);
        line->setPalette(muted);
        titles->addWidget(line);
        header->addLayout(titles, 1);
        column->addLayout(header);
        column->addSpacing(20);

        const auto& store = texts.app().dashboard().sections().settings().store();
        auto* photoHead = new QHBoxLayout;
        photoHead->setSpacing(12);
        auto* photoIcon = new QLabel(form);
        photoIcon->setPixmap(glyphIcon(icons::rounded("image"), theme.colors.onSurfaceVariant, 22).pixmap(22, 22));
        photoHead->addWidget(photoIcon);
        auto* photoTexts = new QVBoxLayout;
        photoTexts->addWidget(settingsLabel(store.categoryImage(), 14, 500, form));
        auto* photoLine = settingsLabel(store.squareImageUsedAsCategoryIcon(), 12, 400, form);
        photoLine->setPalette(muted);
        photoTexts->addWidget(photoLine);
        photoHead->addLayout(photoTexts, 1);
        column->addLayout(photoHead);
        column->addSpacing(8);
        ImageFieldOptions options;
        options.initialUrl = m_photo;
        options.maxHeight = 200;
        options.allowCompression = false;
        options.aspectRatio = 1;
        auto* image = new ImagePickerAndUploader(options, form);
        image->setObjectName(QStringLiteral("categoryImageField"));
        const int side = isCompact(context) ? 150 : 200;
        image->setFixedSize(side, side);
        connect(image, &ImagePickerAndUploader::uploaded, this, [this](const QString& url) { m_photo = url; });
        connect(image, &ImagePickerAndUploader::removed, this, [this] { m_photo.reset(); });
        column->addWidget(image, 0, Qt::AlignHCenter);
        column->addSpacing(16);

        m_name = new SettingsTextField({.name = QStringLiteral("categoryNameField"),
                                        .label = t.categoryName(),
                                        .rules = {rules.required(), rules.maxLength(32)}},
                                       form);
        m_name->setText(m_category ? QString::fromStdString(m_category->name) : QString());
        column->addWidget(m_name);
        column->addSpacing(16);
        m_description = new SettingsTextField(
            {.name = QStringLiteral("categoryDescriptionField"), .label = t.shortDescription(), .rules = {rules.maxLength(100)}},
            form);
        m_description->setText(m_category ? QString::fromStdString(m_category->description.value_or("")) : QString());
        column->addWidget(m_description);
        column->addStretch(1);
        scroll->setWidget(form);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(scroll);
        connect(m_name, &SettingsTextField::submitted, this, [this] { submit(); });
        connect(m_description, &SettingsTextField::submitted, this, [this] { submit(); });

        const KitTexts kit = RootScope::textsOf(context);
        m_cancel = new QPushButton(kit.cancel);
        m_cancel->setObjectName(QStringLiteral("categoryCancel"));
        m_cancel->setProperty("variant", QStringLiteral("text"));
        connect(m_cancel, &QPushButton::clicked, this, [this] {
            if (Route* route = Route::of(this))
                route->requestDismiss();
        });
        m_save = new BusyButton(kit.save, icons::save());
        m_save->setObjectName(QStringLiteral("categorySave"));
        m_save->setProperty("variant", QStringLiteral("tonal"));
        connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
        // A rename or description written elsewhere while the panel is open
        // shows in the field left as filled.
        if (m_category)
            m_changes.follow(ChangeFilter{.resource = QStringLiteral("categories"), .storeId = m_storeId,
                                          .id = QString::fromStdString(m_category->id)},
                             [this](const std::vector<ChangeNotice>&) {
                                 if (!m_saving)
                                     readAgain();
                             });
    }

    [[nodiscard]] QList<QWidget*> actions() const { return {m_cancel, m_save}; }

private:
    QCoro::Task<> readAgain()
    {
        const ScopedRequest request = m_reading.start();
        std::optional<Category> heard;
        try {
            auto listing = m_calls->listCategories(m_storeId);
            const ListResponse<Category> page = co_await std::move(listing);
            if (!request)
                co_return;
            for (const Category& category : page.data)
                if (category.id == m_category->id)
                    heard = category;
        } catch (const std::exception&) {
            co_return;  // the fields keep what they show; the save sends its changes only
        }
        if (!request || !heard || m_saving)
            co_return;
        // The base of the save follows a field only where the field follows:
        // the picture keeps the one it shows.
        Category& filled = *m_category;
        if (m_name->text() == QString::fromStdString(filled.name)) {
            filled.name = heard->name;
            m_name->setText(QString::fromStdString(heard->name));
        }
        if (m_description->text() == QString::fromStdString(filled.description.value_or(""))) {
            filled.description = heard->description;
            m_description->setText(QString::fromStdString(heard->description.value_or("")));
        }
    }

    void submit()
    {
        if (m_saving || !m_name->validate() || !m_description->validate())
            return;
        if (fieldWorkRunning(this)) {
            // The photo on its way first: the category is saved with its address.
            setSaving(true);
            afterFieldWork(this, [this](std::optional<QString> failure) {
                setSaving(false);
                if (failure)
                    showError(SelvoValidationException({SelvoViolation{.message = failure->toStdString()}}));
                else
                    submit();
            });
            return;
        }
        save();
    }

    QCoro::Task<> save()
    {
        QPointer<CategoryEditor> guard(this);
        // Closed meanwhile (Escape), the panel's refusal is told over the window.
        const OutcomePlace told(this);
        setSaving(true);
        showError(std::nullopt);
        const CategoryInputs inputs{m_name->text(), m_description->text(), m_photo, m_metadata};
        const auto reload = m_reload;
        const StoreSettingsCallsRef calls = m_calls;
        const QString storeId = m_storeId;
        std::optional<Category> category = m_category;
        const bool lookFirst = !category && m_createMayHaveLanded;
        bool creating = false;
        std::optional<Category> toldBase;  // the next save's base once a change on both sides was told
        std::exception_ptr failure;
        std::optional<SelvoValidationException> refusal;
        try {
            if (lookFirst) {
                // The create whose answer was lost may have made the category: save over it, never beside it.
                auto listing = calls->listCategories(storeId);
                const ListResponse<Category> listed = co_await std::move(listing);
                category = landedCategory(listed.data, inputs.metadata);
            }
            if (category && !lookFirst) {
                // A name, description or picture changed here and there meanwhile is told, not written over.
                auto listing = calls->listCategories(storeId);
                const ListResponse<Category> listed = co_await std::move(listing);
                for (const Category& held : listed.data)
                    if (held.id == category->id)
                        toldBase = categoryToldOver(*category, inputs, held);
            }
            if (toldBase) {
                const QString both = RootScope::translationsOf(told.get()).settingsView().messages().changedMeanwhile();
                refusal = SelvoValidationException({SelvoViolation{.message = both.toStdString()}});
            } else if (category) {
                auto task = calls->updateCategory(categoryUpdate(*category, inputs), QString::fromStdString(category->id));
                co_await std::move(task);
            } else {
                creating = true;
                auto task = calls->createCategory(categoryCreate(storeId, inputs));
                co_await std::move(task);
            }
        } catch (const SelvoValidationException& error) {
            refusal = error;
        } catch (...) {
            failure = std::current_exception();
        }
        const bool refused = refusal.has_value();
        if (guard) {
            // A create that failed and may have been carried out is looked for before the next one.
            if (creating)
                m_createMayHaveLanded = failure && mayHaveLanded(failure);
            if (category && !m_category) {
                m_category = category;  // found: the next save updates it
                m_createMayHaveLanded = false;
            }
            if (toldBase)
                m_category = toldBase;  // the next save sends what was typed
        }
        // Saved: the list shows it, also when the panel was closed meanwhile.
        if (!failure && !refused && reload) {
            auto task = reload();
            co_await std::move(task);
        }
        // Told in the language of the moment it is read, the panel gone or not.
        const auto failedToSave = [](std::exception_ptr error) {
            return [why = failureWording(error)](const i18n::Translations& t) {
                return t.settingsView().categories().failedToSaveCategory(why.in(t));
            };
        };
        if (!guard || !told.stands()) {
            if (refusal)
                failure = std::make_exception_ptr(*refusal);
            if (failure && told.get())  // the window still stands
                told.showError(failedToSave(failure));
            co_return;
        }
        if (failure)
            showErrorSnackBar(this, failedToSave(failure));
        if (refusal)
            showError(*refusal);
        if (!failure && !refused) {
            if (Route* route = Route::of(this))
                route->close(true);
            co_return;
        }
        setSaving(false);
    }

    void setSaving(bool saving)
    {
        m_saving = saving;
        m_save->setBusy(saving);
        m_save->setEnabled(!saving);
        m_cancel->setEnabled(!saving);
    }

    void showError(const std::optional<SelvoValidationException>& error)
    {
        m_error = error;
        m_alert->setVisible(error.has_value());
        m_alertGap->setVisible(error.has_value());
        m_alertText->setText(error ? messagesOf(*error).join(QStringLiteral("\n")) : QString());
        auto messageOf = [&error](const char* field) -> std::optional<QString> {
            const auto message = error ? error->getFieldMessage(field) : std::nullopt;
            return message ? std::optional(QString::fromStdString(*message)) : std::nullopt;
        };
        m_name->setServerMessage(messageOf("name") ? messageOf("name") : messageOf("category"));
        m_description->setServerMessage(messageOf("description"));
    }

    StoreSettingsCallsRef m_calls;
    QString m_storeId;
    std::optional<Category> m_category;
    std::function<QCoro::Task<>()> m_reload;
    bool m_createMayHaveLanded = false;
    std::optional<QString> m_photo;
    JsonMap m_metadata;
    bool m_saving = false;
    std::optional<SelvoValidationException> m_error;
    AlertCard* m_alert;
    QWidget* m_alertGap;
    QLabel* m_alertText;
    SettingsTextField* m_name;
    SettingsTextField* m_description;
    QPushButton* m_cancel;
    BusyButton* m_save;
    RequestScope m_reading;
    ChangeFollow m_changes;  // last: its handler reads the members above
};

}  // namespace

void openCategoryEditor(QWidget* context, StoreSettingsCallsRef calls, const QString& storeId,
                        std::optional<Category> category, std::function<QCoro::Task<>()> reload)
{
    auto* editor = new CategoryEditor(context, std::move(calls), storeId, std::move(category), std::move(reload));
    auto* content = new StandardPanelContent(editor, {.width = 460, .actions = editor->actions(), .askBeforeLeavingEdits = true});
    content->setObjectName(QStringLiteral("categoryPanel"));
    editor->show();  // now a child of the panel
    openPanel(context, content);
}

}  // namespace selvo::ui::store_settings
