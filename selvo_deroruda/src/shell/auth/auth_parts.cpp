#include "selvo_deroruda/src/shell/auth/auth_forms.h"

#include "selvo_deroruda/src/kit/core/clock_delay.h"

#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/i18n/strings_app_general.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {
constexpr QRgb kInfoBlue = 0xFF2196F3;
}  // namespace

QString errorTextOf(const AuthState& state, const i18n::Translations& texts)
{
    if (state.kind() == AuthState::Kind::validationError && state.exception()) {
        QStringList messages;
        for (const auto& message : state.exception()->messages())
            messages << QString::fromStdString(message);
        return messages.join(QLatin1Char('\n'));
    }
    if (state.kind() == AuthState::Kind::error)
        return state.shown().in(texts);
    return {};
}

AuthErrorCard::AuthErrorCard(QWidget* parent)
    : QWidget(parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new QLabel;
    m_body->setObjectName(QStringLiteral("authErrorText"));
    m_body->setWordWrap(true);
    m_body->setTextFormat(Qt::PlainText);
    m_body->setFont(theme.text.bodyMedium.font());
    m_card = new AlertCard(AlertCard::Options{icons::warning(), theme.colors.error, {}, m_body});
    layout->addWidget(m_card);
    hide();
}

void AuthErrorCard::setTitle(const QString& title) { m_card->setTitle(title); }

void AuthErrorCard::render(const AuthState& state)
{
    const bool shown = state.kind() == AuthState::Kind::validationError || state.kind() == AuthState::Kind::error;
    m_shown = shown ? std::make_shared<const AuthState>(state) : nullptr;
    m_body->setText(shown ? errorTextOf(state, RootScope::translationsOf(this)) : QString());
    setVisible(shown);
}

void AuthErrorCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_shown)
        m_body->setText(errorTextOf(*m_shown, RootScope::translationsOf(this)));
}

QString AuthErrorCard::body() const { return isHidden() ? QString() : m_body->text(); }

QWidget* makeInfoCard(const Wording& title, const Wording& body)
{
    QLabel* text = nullptr;
    if (!body.isEmpty()) {
        text = new QLabel;
        text->setObjectName(QStringLiteral("infoCardText"));
        text->setWordWrap(true);
    }
    auto* card = new AlertCard(AlertCard::Options{icons::infoOutline(), QColor::fromRgba(kInfoBlue), QString(), text});
    card->setObjectName(QStringLiteral("infoCard"));
    showInLanguage(card, nullptr, [card, text, title, body](const i18n::Translations& t) {
        card->setTitle(title.in(t));
        if (text)
            text->setText(body.in(t));
    });
    return card;
}

bool shouldShowReferralSignupPopup(const std::optional<Json>& entry, bool sdkFeatureActive)
{
    if (!entry || !entry->isObject())
        return false;
    const Json active = (*entry)["active"];
    const bool programmeActive = (active.isBool() && active->get<bool>()) || sdkFeatureActive;
    const Json popup = (*entry)["enableSignupPopup"];
    return programmeActive && popup.isBool() && popup->get<bool>();
}

void openReferralDialog(QWidget* context, std::function<void(QString)> send)
{
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeInfoCard([](const i18n::Translations& t) { return t.app().auth().referralCodeSource(); }));
    auto* label = new QLabel;
    showWording(label, [](const i18n::Translations& t) { return t.app().auth().enterReferralCode(); }, context);
    label->setObjectName(QStringLiteral("referralFieldLabel"));
    column->addWidget(label);
    auto* code = new QLineEdit;
    code->setObjectName(QStringLiteral("referralField"));
    code->addAction(glyphIcon(icons::rounded("code"), RootScope::themeOf(context).colors.onSurfaceVariant, 18),
                    QLineEdit::LeadingPosition);
    column->addWidget(code);

    QPointer<QLineEdit> field(code);
    Clock* clock = RootScope::clockOf(context);
    auto* dialog = new FormDialog(FormDialog::Options{
        .title = [](const i18n::Translations& t) { return t.app().auth().referralCode(); },
        .fields = fields,
        .onSubmit = [field, send, clock]() -> QCoro::Task<std::any> {
            // Copied out of the closure: the dialog (and this lambda) may go first.
            auto sendCopy = send;
            QPointer<QLineEdit> input = field;
            Clock* timerClock = clock;
            if (!input)
                co_return std::any();
            sendCopy(input->text());
            co_await ClockDelay{timerClock, milliseconds(500)};
            co_return std::any(true);
        },
        .showCancelButton = true,
    });
    dialog->setObjectName(QStringLiteral("referralDialog"));
    openFormDialog(context, dialog);
}

}  // namespace selvo::ui
