#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_page.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_screens.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/compact_field_widgets.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

namespace {

LocaleRow languageRow(const StoreLanguageConfig& language)
{
    const QString code = QString::fromStdString(language.code);
    const QString name = QString::fromStdString(language.name);
    const QString native = QString::fromStdString(language.nativeName);
    return {language.code, code.toUpper(), false, native, name, language.rtl, code + QStringLiteral(" ") + name +
                                                                                   QStringLiteral(" ") + native};
}

// The store's languages: a working list following the store, saved with Save.
class LanguagesSettingsPage final : public LocaleSettingsPage {
public:
    LanguagesSettingsPage(QString storeId, QWidget* parent)
        : LocaleSettingsPage(std::move(storeId), QStringLiteral("languages"), false, parent)
    {
        setObjectName(QStringLiteral("languagesSettingsPage"));
    }

private:
    [[nodiscard]] Look look() const override { return Look::languages; }
    [[nodiscard]] QString title() const override
    {
        return RootScope::translationsOf(this).settingsView().languages().languages();
    }
    [[nodiscard]] static LanguageChoice choiceOf(const StoreConfigs& configs)
    {
        return {std::vector<StoreLanguageConfig>(configs.languages.begin(), configs.languages.end()),
                configs.defaultLanguage};
    }
    void takeFrom(const StoreConfigs& configs) override { followStore(m_choice, m_taken, choiceOf(configs)); }
    [[nodiscard]] std::vector<LocaleRow> rows() const override
    {
        std::vector<LocaleRow> out;
        for (const StoreLanguageConfig& language : m_choice.languages)
            out.push_back(languageRow(language));
        return out;
    }
    [[nodiscard]] bool hasSelection() const override { return !m_choice.languages.empty(); }
    [[nodiscard]] std::optional<std::string> defaultCode() const override { return m_choice.defaultLanguage; }
    void setDefault(const std::string& code) override { m_choice.defaultLanguage = code; }
    void removeCode(const std::string& code) override { m_choice = withLanguageRemoved(std::move(m_choice), code); }
    [[nodiscard]] QString removeQuestion(const LocaleRow& row) const override
    {
        return RootScope::translationsOf(this).settingsView().languages().confirmRemove(row.title);
    }
    [[nodiscard]] Wording refusal() const override
    {
        if (canSaveLanguages(m_choice))
            return {};
        return [](const i18n::Translations& t) { return t.settingsView().languages().selectDefaultLanguage(); };
    }
    [[nodiscard]] StoreSettingsWriter::Build buildUpdate() const override
    {
        return [choice = m_choice, taken = m_taken](const Store& store) {
            return std::optional(
                languagesUpdate(store.configs, store.configs ? choiceOver(choice, taken, choiceOf(*store.configs)) : choice));
        };
    }

    void openAdd() override
    {
        const auto& t = RootScope::translationsOf(this).settingsView().languages();
        const Theme& theme = RootScope::themeOf(this);
        const LanguageList offered = languagesToOffer(m_choice.languages);
        std::vector<LocaleRow> candidates;
        for (const StoreLanguageConfig& language : offered)
            candidates.push_back(languageRow(language));
        auto* custom = new QPushButton(glyphIcon(icons::rounded("edit"), theme.colors.primary, 18), t.custom());
        custom->setObjectName(QStringLiteral("languagesCustom"));
        custom->setProperty("variant", QStringLiteral("text"));
        QPointer<LanguagesSettingsPage> self(this);
        auto toCustom = [self](QWidget* from) {
            if (Route* route = Route::of(from))
                route->dismiss();
            if (self)
                self->showCustomDialog();
        };
        connect(custom, &QPushButton::clicked, this, [custom, toCustom] { toCustom(custom); });
        const QString addCustom = t.addCustomLanguage();
        auto noResults = [addCustom, toCustom](QWidget* parent) -> QWidget* {
            auto* button = new QPushButton(addCustom, parent);
            button->setObjectName(QStringLiteral("languagesAddCustom"));
            button->setProperty("variant", QStringLiteral("text"));
            QObject::connect(button, &QPushButton::clicked, button, [button, toCustom] { toCustom(button); });
            return button;
        };
        pick(
            t.addLanguage(), std::move(candidates), t.searchForLanguage(),
            [this, offered](std::size_t at) {
                m_choice = withLanguageAdded(std::move(m_choice), offered[at]);
                refresh();
            },
            custom, noResults);
    }

    // The custom language: three fields and the direction; a refusal shows a
    // plain snack bar and keeps the dialog with its input.
    void showCustomDialog()
    {
        // Its texts follow a language switch while it shows; what was typed stays.
        const auto languagesOf = [](const i18n::Translations& t) -> const auto& { return t.settingsView().languages(); };
        using L = std::remove_cvref_t<decltype(languagesOf(RootScope::translationsOf(this)))>;
        const auto text = [&](const QString& (L::*of)() const) { return sectionText(languagesOf, of); };
        const Theme& theme = RootScope::themeOf(this);
        auto* form = new QWidget;
        form->setObjectName(QStringLiteral("customLanguageForm"));
        form->setMinimumWidth(360);
        auto* column = new QVBoxLayout(form);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        const auto label = [&](const Wording& words, int size, int weight) {
            QLabel* shown = settingsLabel({}, size, weight, form);
            showWording(shown, words, this);
            return shown;
        };
        auto field = [&](const QString& name, const Wording& caption, const Wording& hint) {
            column->addWidget(label(caption, 13, 500));
            auto* input = new QLineEdit(form);
            input->setObjectName(name);
            showInLanguage(input, this,
                           [input, hint](const i18n::Translations& t) { input->setPlaceholderText(hint.in(t)); });
            input->setMinimumHeight(40);
            column->addWidget(input);
            return input;
        };
        QLineEdit* code = field(QStringLiteral("customLanguageCode"), text(&L::languageCode), text(&L::eGArEnFr));
        code->setLayoutDirection(Qt::LeftToRight);
        QLineEdit* name = field(QStringLiteral("customLanguageName"), text(&L::languageNameInEnglish), text(&L::eGArabic));
        QLineEdit* native = field(QStringLiteral("customLanguageNative"), text(&L::nativeLanguageName), text(&L::eG));
        auto* rtlRow = new QHBoxLayout;
        auto* rtlText = new QVBoxLayout;
        rtlText->setSpacing(0);
        rtlText->addWidget(label(text(&L::rightToLeftRtl), 14, 500));
        QLabel* like = label(text(&L::likeArabicAndHebrew), 12, 400);
        like->setForegroundRole(QPalette::PlaceholderText);
        rtlText->addWidget(like);
        rtlRow->addLayout(rtlText, 1);
        auto* rtl = new EditorSwitch(false, {}, form);
        rtl->setObjectName(QStringLiteral("customLanguageRtl"));
        rtlRow->addWidget(rtl);
        column->addLayout(rtlRow);
        auto* cancel = new QPushButton;
        cancel->setObjectName(QStringLiteral("customLanguageCancel"));
        cancel->setProperty("variant", QStringLiteral("text"));
        showWording(cancel, kitWording(&KitTexts::cancel), this);
        auto* add = new QPushButton;
        add->setObjectName(QStringLiteral("customLanguageAdd"));
        add->setProperty("variant", QStringLiteral("filled"));
        showWording(add, [](const i18n::Translations& t) { return t.app().general().add(); }, this);
        Route* route = showIconDialog(this,
                                      makeTitleRow(icons::rounded("edit"), text(&L::addCustomLanguage), theme.colors.primary,
                                                   QStringLiteral("customLanguageTitle")),
                                      form, {cancel, add});
        askBeforeLeavingTypedEdits(form);
        connect(cancel, &QPushButton::clicked, route, [route] { route->requestDismiss(); });
        QPointer<LanguagesSettingsPage> self(this);
        connect(add, &QPushButton::clicked, route, [self, route, code, name, native, rtl] {
            if (!self)
                return;
            const CustomLanguage made =
                customLanguage(code->text(), name->text(), native->text(), rtl->isChecked(), self->m_choice.languages);
            if (made.error) {
                const bool empty = made.error == CustomLanguageError::emptyField;
                showSnackBar(route, [empty](const i18n::Translations& t) {
                    const auto& texts = t.settingsView().languages();
                    return empty ? texts.fillInAllFields() : texts.thisLanguageIsAlreadyAdded();
                });
                return;
            }
            self->m_choice = withLanguageAdded(std::move(self->m_choice), *made.language);
            self->refresh();
            route->close(true);
        });
        for (QLineEdit* input : {code, name, native})
            connect(input, &QLineEdit::returnPressed, add, &QPushButton::click);
        code->setFocus();
    }

    LanguageChoice m_choice;
    std::optional<LanguageChoice> m_taken;  // the store's list when last seen
};

}  // namespace

QWidget* createLanguagesSettingsPage(const QString& storeId, QWidget* parent)
{
    return new LanguagesSettingsPage(storeId, parent);
}

}  // namespace selvo::ui::store_settings
