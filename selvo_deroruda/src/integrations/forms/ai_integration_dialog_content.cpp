#include "selvo_deroruda/src/integrations/forms/ai_integration_dialog_content.h"

#include "selvo/config/app_config.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/forms/form_parts.h"
#include "selvo_deroruda/src/integrations/forms/model_menu_button.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_panel.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/secret_input.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

QUrl keyPage()
{
    return QUrl(QStringLiteral(SELVO_AI_KEY_PAGE_URL));
}

const ModelsCatalogConfig* catalogueAbove(const QObject* context)
{
    if (!configHasNonEmptyModelsCatalog(context))
        return nullptr;
    const ConfigProvider* provider = ConfigProvider::of(context);
    return provider && provider->config() && provider->config()->models ? &*provider->config()->models : nullptr;
}

const auto& aiTexts(const i18n::Translations& t)
{
    return t.app().integrations().ai();
}

// One of the AI section's texts, read again on a language switch.
template <typename Section>
Wording aiText(const QString& (Section::*text)() const)
{
    return [text](const i18n::Translations& t) { return (aiTexts(t).*text)(); };
}

}  // namespace

AiIntegrationDialogContent::AiIntegrationDialogContent(std::optional<AiIntegration> integration, OnSave onSave,
                                                       QWidget* parent)
    : QWidget(parent), m_onSave(std::move(onSave)), m_values(aiFormValues(integration))
{
    setObjectName(QStringLiteral("aiIntegrationDialogContent"));
    const Theme& theme = RootScope::themeOf(parent);
    using Ai = std::remove_cvref_t<decltype(aiTexts(RootScope::translationsOf(parent)))>;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    const FormHeader header = formHeader(this, aiText(&Ai::aiIntegration), QStringLiteral("ai"));
    m_save = header.save;
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(header.row);

    column->addWidget(formCaption(this, aiText(&Ai::apiKey)));
    m_key = new QLineEdit(m_values.apiKey, this);
    m_key->setObjectName(QStringLiteral("aiApiKey"));
    maskWithReveal(m_key, parent);
    m_key->setMinimumHeight(44);
    m_key->addAction(glyphIcon(icons::rounded("key"), theme.colors.onSurfaceVariant, 18), QLineEdit::LeadingPosition);
    QAction* getKey =
        m_key->addAction(glyphIcon(icons::rounded("open_in_new"), theme.colors.primary, 18), QLineEdit::TrailingPosition);
    getKey->setObjectName(QStringLiteral("aiGetApiKey"));
    showInLanguage(m_key, parent, [key = m_key, getKey](const i18n::Translations& t) {
        key->setAccessibleName(aiTexts(t).apiKey());
        key->setPlaceholderText(aiTexts(t).enterYourApiKeyFrom(keyPage().host()));
        getKey->setToolTip(aiTexts(t).getApiKey());
    });
    connect(getKey, &QAction::triggered, this, [this] { openKeyPage(); });
    connect(m_key, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_values.apiKey = text;
        showMenusInput(RootScope::translationsOf(this));
    });
    connect(m_key, &QLineEdit::returnPressed, this, [this] { submit(); });
    column->addWidget(m_key);

    const QString page = keyPage().toString();
    auto* link = new QLabel(this);
    link->setObjectName(QStringLiteral("aiKeyPageLink"));
    link->setTextFormat(Qt::RichText);
    link->setWordWrap(true);
    const QString anchor = QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: underline;\">%3</a>")
                               .arg(page.toHtmlEscaped(), theme.linkColor().name(), page.toHtmlEscaped());
    showWording(link, [anchor](const i18n::Translations& t) { return aiTexts(t).getYourApiKeyFrom(anchor); }, parent);
    link->setFont(theme.text.bodySmall.font());
    connect(link, &QLabel::linkActivated, this, [this] { openKeyPage(); });
    column->addWidget(link);

    auto* menus = new QWidget(this);
    menus->setObjectName(QStringLiteral("aiModelMenus"));
    m_menus = new QVBoxLayout(menus);
    m_menus->setContentsMargins(0, 4, 0, 4);
    m_menus->setSpacing(10);
    column->addWidget(menus);
    // Why the menus take no input, for the keys and the eyes alike.
    m_menusOff = formHelp(this, QStringLiteral("aiModelsOffReason"));
    column->addWidget(m_menusOff);

    QWidget* toggle = formSwitchRow(this, aiText(&Ai::enableAiIntegration), Wording(), m_values.active,
                                    QStringLiteral("aiActive"), [this](bool on) {
                                        m_values.active = on;
                                        m_key->setEnabled(on);
                                        renderMenus();
                                    });
    m_active = toggle->findChild<ToggleSwitch*>(QStringLiteral("aiActive"));
    column->addWidget(toggle);
    column->addStretch(1);
    m_key->setEnabled(m_values.active);
    renderMenus();
    showInLanguage(this, parent, [this](const i18n::Translations& t) { showMenusInput(t); });
    setTabOrder(m_key, m_active);
    setTabOrder(m_active, m_save);
    askBeforeLeavingEdits(this, [this, opened = m_values] { return m_values != opened; });
}

bool AiIntegrationDialogContent::menusTakeInput() const
{
    return m_values.active && !m_values.apiKey.isEmpty();
}

void AiIntegrationDialogContent::showMenusInput(const i18n::Translations& t)
{
    const bool on = menusTakeInput();
    const QString why = on ? QString() : m_values.active ? aiTexts(t).modelsNeedAKey() : aiTexts(t).modelsNeedTheSwitch();
    for (QWidget* button : m_menuButtons)
        if (auto* menu = qobject_cast<ModelMenuButton*>(button))
            menu->setInteractive(on, why);
    if (m_menusOff) {
        m_menusOff->setText(why);
        m_menusOff->setVisible(!on && !m_menuButtons.isEmpty());
    }
}

void AiIntegrationDialogContent::focusInput()
{
    if (m_key->isEnabled())
        m_key->setFocus(Qt::OtherFocusReason);
}

void AiIntegrationDialogContent::openKeyPage()
{
    const QUrl page = keyPage();
    if (isOpenableOutside(page))
        openOutside(this, page);
}

QString& AiIntegrationDialogContent::valueOf(Value value)
{
    switch (value) {
    case Value::planning: return m_values.planningModel;
    case Value::image: return m_values.imageModel;
    case Value::text: break;
    }
    return m_values.textModel;
}

QWidget* AiIntegrationDialogContent::modelControl(Value value)
{
    const Theme& theme = RootScope::themeOf(this);
    using Ai = std::remove_cvref_t<decltype(aiTexts(RootScope::translationsOf(this)))>;
    const bool image = value == Value::image;
    const Glyph icon = icons::rounded(image ? "image" : value == Value::planning ? "psychology" : "text_fields");
    const Wording label = aiText(image ? &Ai::imageModel : value == Value::planning ? &Ai::planningModel : &Ai::textModel);
    const Wording noModels = formText(image                       ? &FormTexts::noImageModels
                                      : value == Value::planning ? &FormTexts::noPlanningModels
                                                                 : &FormTexts::noTextModels);
    const QString name = image ? QStringLiteral("aiImageModel")
                               : value == Value::planning ? QStringLiteral("aiPlanningModel") : QStringLiteral("aiTextModel");
    const QString current = valueOf(value);
    ModelMenuPlan plan;
    bool labelled = true;
    if (const ModelsCatalogConfig* catalog = catalogueAbove(this)) {
        plan = catalogueMenuPlan(*catalog, current,
                                 image ? &ModelsCatalogConfig::rowSupportsImage : &ModelsCatalogConfig::rowSupportsText);
        labelled = false;
    } else {
        plan = flatMenuPlan(image ? unifiedImageModels(this) : unifiedTextModels(this), current);
    }

    auto* box = new QWidget;
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (plan.kind == ModelMenuPlan::Kind::disabled) {
        if (labelled)
            column->addWidget(formCaption(box, label));
        auto* input = new QLineEdit(current, box);
        input->setObjectName(name + QStringLiteral("Input"));
        input->setEnabled(false);
        input->setMinimumHeight(44);
        input->addAction(glyphIcon(icon, theme.colors.onSurfaceVariant, 18), QLineEdit::LeadingPosition);
        column->addWidget(input);
        QLabel* help = formHelp(this, name + QStringLiteral("NoModels"));
        showWording(help, noModels, this);
        column->addWidget(help);
        return box;
    }
    column->addWidget(formCaption(box, label));
    QPointer<AiIntegrationDialogContent> self(this);
    auto* button = new ModelMenuButton(icon, std::move(plan),
                                       [self, value](const QString& id) {
                                           if (!self)
                                               return;
                                           self->valueOf(value) = id;
                                           self->renderMenus();
                                       },
                                       box);
    button->setObjectName(name + QStringLiteral("Button"));
    m_menuButtons.append(button);
    column->addWidget(button);
    return box;
}

void AiIntegrationDialogContent::renderMenus()
{
    m_menuButtons.clear();
    clearFormLayout(m_menus);
    for (Value value : {Value::text, Value::planning, Value::image})
        m_menus->addWidget(modelControl(value));
    showMenusInput(RootScope::translationsOf(this));
}

void AiIntegrationDialogContent::submit()
{
    if (m_saving)
        return;
    const std::optional<AiIntegration> record = aiRecord(m_values);
    if (!record) {
        showFloatingSnackBar(this, formText(&FormTexts::aiKeyRequired));
        return;
    }
    startFormSave(this, m_save, m_saving, m_onSave, *record);
}

void showAiSettingsPanel(QWidget* context, const Store& store)
{
    const Store opener = latestStore(context, store);
    auto* form = new AiIntegrationDialogContent(opener.integrations.ai, {}, context);
    QPointer<AiIntegrationDialogContent> shown(form);
    using Ai = std::remove_cvref_t<decltype(aiTexts(RootScope::translationsOf(context)))>;
    FieldNames names{.member = "ai",
                     .fields = {{.key = "apiKey", .label = aiText(&Ai::apiKey), .secret = true},
                                {.key = "planningModel", .label = aiText(&Ai::planningModel)},
                                {.key = "textModel", .label = aiText(&Ai::textModel)},
                                {.key = "imageModel", .label = aiText(&Ai::imageModel)}}};
    form->setOnSave([shown, opener, names = std::move(names)](AiIntegration record) -> QCoro::Task<> {
        auto saving = saveIntegration(shown, opener,
                                      changedMember(&StoreIntegrations::ai, opener.integrations.ai, std::move(record)),
                                      {.names = names});
        co_await std::move(saving);
    });
    openFormPanel(context, form, QStringLiteral("aiSettingsPanel"), 440);
    form->focusInput();
}

}  // namespace selvo::ui::integrations
