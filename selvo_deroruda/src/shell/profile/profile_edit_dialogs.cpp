#include "selvo_deroruda/src/shell/profile/profile_edit_dialogs.h"

#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/shell/auth/auth_validators.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/profile/profile_texts.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

enum class SaveStatus { initial, inProgress, success, error };

// A dialog closed while its save ran: its window tells how the save ended.
void tellOutcome(const OutcomePlace& place, const std::optional<Wording>& failure, const Wording& success)
{
    if (failure)
        place.showError(SnackContent{*failure});
    else
        place.showSuccess(SnackContent{success});
}

// A refusal's message for `field`, else the failure in the kit's words.
Wording saveFailure(const std::exception_ptr& failure, std::string_view field)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SelvoValidationException& error) {
        if (const auto message = error.getFieldMessage(field))
            return Wording(QString::fromStdString(*message));
    } catch (...) {
    }
    return failureWording(failure);
}

// One labelled input with its help text, counter and the message line below.
struct DialogField {
    QLineEdit* edit = nullptr;
    QLabel* message = nullptr;
    QLabel* counter = nullptr;
    Wording help;
    int maximum = 0;
};

struct FieldSetup {
    Wording label;
    Wording help;
    Wording hint;
    const char* icon;
    int maximum;
    bool masked = false;
};

// The frame of the four dialogs: title, status card, fields, Cancel and Save.
class ProfileDialogFrame : public QWidget {
public:
    ProfileDialogFrame(const QString& name, const Wording& title) : QWidget(nullptr)
    {
        setObjectName(name);
        setFixedWidth(420);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 16);
        column->setSpacing(12);
        m_title = new QLabel(this);
        showWording(m_title, title, this);
        m_title->setObjectName(QStringLiteral("profileDialogTitle"));
        m_title->setWordWrap(true);
        column->addWidget(m_title);
        m_statusSlot = new QVBoxLayout;
        m_statusSlot->setContentsMargins(0, 0, 0, 4);
        column->addLayout(m_statusSlot);
        m_fields = new QVBoxLayout;
        m_fields->setSpacing(16);
        column->addLayout(m_fields);
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        m_cancel = new QPushButton(this);
        m_cancel->setObjectName(QStringLiteral("profileDialogCancel"));
        m_cancel->setProperty("variant", QStringLiteral("text"));
        showWording(m_cancel, kitWording(&KitTexts::cancel));
        m_save = new BusyButton(QString(), icons::rounded("save"), this);
        showWording(m_save, kitWording(&KitTexts::save));
        m_save->setObjectName(QStringLiteral("profileDialogSave"));
        m_save->setProperty("variant", QStringLiteral("tonal"));
        actions->addWidget(m_cancel);
        actions->addWidget(m_save);
        column->addLayout(actions);
        connect(m_cancel, &QPushButton::clicked, this, [this] {
            if (Route* route = Route::of(this))
                route->requestDismiss();
        });
        connect(m_save, &QPushButton::clicked, this, [this] { save(); });
        m_typed = askBeforeLeavingTypedEdits(this);
        onLanguageChange(this, [this] {
            if (m_card)
                m_card->setTitle(cardTitle());
            refreshFields();
        });
    }

    DialogField addField(const FieldSetup& setup, const QString& initial)
    {
        const Theme& theme = RootScope::themeOf(this);
        DialogField field;
        field.help = setup.help;
        field.maximum = setup.maximum;
        auto* box = new QWidget(this);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* label = new QLabel(box);
        showWording(label, setup.label, this);
        label->setFont(theme.text.labelLarge.font());
        column->addWidget(label);
        field.edit = new QLineEdit(initial, box);
        field.edit->setMaxLength(setup.maximum);
        showInLanguage(field.edit, this, [edit = field.edit, hint = setup.hint](const i18n::Translations& t) {
            edit->setPlaceholderText(hint.in(t));
        });
        field.edit->setMinimumHeight(44);
        field.edit->addAction(glyphIcon(icons::rounded(setup.icon), theme.colors.onSurfaceVariant, 20),
                              QLineEdit::LeadingPosition);
        if (setup.masked)
            field.edit->setEchoMode(QLineEdit::Password);
        column->addWidget(field.edit);
        auto* under = new QHBoxLayout;
        field.message = new QLabel(setup.help.in(profileTexts(this)), box);
        field.message->setWordWrap(true);
        field.message->setFont(theme.text.bodySmall.font());
        field.counter = new QLabel(box);
        field.counter->setFont(theme.text.bodySmall.font());
        under->addWidget(field.message, 1);
        under->addWidget(field.counter, 0, Qt::AlignTop);
        column->addLayout(under);
        m_fields->addWidget(box);
        m_edits.push_back(field.edit);
        connect(field.edit, &QLineEdit::textChanged, this, [this] { refreshFields(); });
        return field;
    }

protected:
    // The field checks (Arabic messages; nothing when the text passes).
    virtual void refreshFields() = 0;
    virtual QCoro::Task<> runSave() = 0;

    void showFieldMessage(const DialogField& field, const std::optional<QString>& ownCheck,
                          const std::optional<QString>& server)
    {
        const Theme& theme = RootScope::themeOf(this);
        const std::optional<QString> shown = ownCheck ? ownCheck : server;
        field.message->setText(shown.value_or(field.help.in(profileTexts(this))));
        field.message->setStyleSheet(QStringLiteral("color: %1;").arg(
            (shown ? theme.colors.error : theme.colors.onSurfaceVariant).name()));
        field.counter->setText(QStringLiteral("%1/%2").arg(field.edit->text().size()).arg(field.maximum));
    }

    void setStatus(SaveStatus status, std::optional<Wording> successText = std::nullopt)
    {
        m_status = status;
        m_successText = std::move(successText);
        if (status == SaveStatus::success)
            m_typed->settle();  // what was typed is the account's now
        m_save->setBusy(status == SaveStatus::inProgress);
        // What is typed while a save runs would be neither sent nor kept.
        for (QLineEdit* edit : m_edits)
            edit->setReadOnly(status == SaveStatus::inProgress);
        delete m_card.data();
        if (status == SaveStatus::success || status == SaveStatus::error) {
            const bool ok = status == SaveStatus::success;
            const QColor color = ok ? QColor(0x2e, 0x7d, 0x32) : QColor(0xd3, 0x2f, 0x2f);
            auto* card = new AlertCard({.icon = icons::rounded(ok ? "check_circle" : "error"), .color = color, .title = cardTitle()},
                                       this);
            card->setObjectName(ok ? QStringLiteral("profileDialogSuccess") : QStringLiteral("profileDialogError"));
            m_card = card;
            m_statusSlot->addWidget(card);
            // Shown now, not on the layout's later turn, so the relayout below counts it.
            card->show();
        }
        refreshFields();
        // The card comes and goes above the fields: the dialog grows and shrinks with it.
        layout()->activate();
        if (Route* route = Route::of(this))
            route->relayout();
    }

    void save()
    {
        if (m_status == SaveStatus::inProgress)
            return;
        m_validating = true;
        refreshFields();
        if (!fieldsValid())
            return;
        runSave();
    }

    virtual bool fieldsValid() const = 0;

    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF(rect()), 24), theme.colors.surfaceContainerHigh);
    }

    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        m_title->setFont(RootScope::themeOf(this).text.titleLarge.withWeight(700).font());
        const auto& general = profileTexts(this).app().general();
        m_cancel->setText(general.cancel());
        m_save->setText(general.save());
        refreshFields();
    }

    // The card's title in the language of the moment.
    [[nodiscard]] QString cardTitle() const
    {
        const i18n::Translations& t = profileTexts(this);
        if (m_status == SaveStatus::success && m_successText)
            return m_successText->in(t);
        return m_errorText ? m_errorText->in(t) : t.app().auth().user().profile().somethingWentWrong();
    }

    SaveStatus m_status = SaveStatus::initial;
    std::optional<Wording> m_errorText;
    std::optional<Wording> m_successText;
    bool m_validating = false;  // the empty checks show once typing or Save started
    QVBoxLayout* m_fields;
    BusyButton* m_save;

private:
    QLabel* m_title;
    QVBoxLayout* m_statusSlot;
    QPushButton* m_cancel;
    TypedFieldEdits* m_typed;
    QPointer<AlertCard> m_card;
    std::vector<QLineEdit*> m_edits;
};

struct SingleFieldSetup {
    QString objectName;
    Wording title;
    FieldSetup field;
    Wording emptyMessage;
    std::string serverField;
    Wording success;
};

SingleFieldSetup setupOf(ProfileField field)
{
    const int maximum = maximumLength(field);
    switch (field) {
    case ProfileField::name:
        return {QStringLiteral("editNameDialog"), profileText(&ProfileSection::editName),
                {profileText(&ProfileSection::name), profileText(&ProfileSection::enterName), profileText(&ProfileSection::name),
                 "person", maximum},
                profileText(&ProfileSection::enterName), "name", profileText(&ProfileSection::nameEdited)};
    case ProfileField::email:
        return {QStringLiteral("editEmailDialog"), profileText(&ProfileSection::editEmail),
                {profileText(&ProfileSection::email), profileText(&ProfileSection::enterEmail), profileText(&ProfileSection::email),
                 "mail", maximum},
                profileText(&ProfileSection::enterEmail), "email", profileText(&ProfileSection::emailEdited)};
    case ProfileField::phone:
        break;
    }
    return {QStringLiteral("editPhoneDialog"), profileText(&ProfileSection::editPhone),
            {profileText(&ProfileSection::phone), profileText(&ProfileSection::enterPhone), profileText(&ProfileSection::phone),
             "phone", maximum},
            profileText(&ProfileSection::enterPhone), "phone", profileText(&ProfileSection::phoneEdited)};
}

class EditFieldDialog final : public ProfileDialogFrame {
public:
    EditFieldDialog(SingleFieldSetup setup, const std::optional<QString>& initial, ProfileSaveAction action)
        : ProfileDialogFrame(setup.objectName, setup.title), m_setup(std::move(setup)), m_action(std::move(action))
    {
        m_field = addField(m_setup.field, initial.value_or(QString()));
        m_field.edit->setObjectName(QStringLiteral("profileDialogField"));
        connect(m_field.edit, &QLineEdit::textEdited, this, [this] {
            m_validating = true;
            refreshFields();
        });
    }

protected:
    void refreshFields() override
    {
        const bool empty = m_field.edit->text().isEmpty();
        showFieldMessage(m_field, m_validating && empty ? std::optional<QString>(m_setup.emptyMessage.in(profileTexts(this))) : std::nullopt,
                         m_errorText ? std::optional<QString>(m_errorText->in(profileTexts(this))) : std::nullopt);
    }
    bool fieldsValid() const override { return !m_field.edit->text().isEmpty(); }

    QCoro::Task<> runSave() override
    {
        QPointer<EditFieldDialog> guard(this);
        const OutcomePlace place(this);
        const ProfileSaveAction action = m_action;
        const QString value = m_field.edit->text();
        const std::string serverField = m_setup.serverField;
        const Wording success = m_setup.success;
        m_errorText.reset();
        setStatus(SaveStatus::inProgress);
        std::optional<Wording> failure;
        try {
            co_await action(value);
        } catch (...) {
            failure = saveFailure(std::current_exception(), serverField);
        }
        if (!guard) {
            tellOutcome(place, failure, success);
            co_return;
        }
        if (failure) {
            m_errorText = failure;
            showErrorSnackBar(this, *failure);
            setStatus(SaveStatus::error);
        } else {
            showSuccessSnackBar(this, success);
            setStatus(SaveStatus::success, success);
        }
    }

private:
    SingleFieldSetup m_setup;
    ProfileSaveAction m_action;
    DialogField m_field;
};

class ChangePasswordDialog final : public ProfileDialogFrame {
public:
    explicit ChangePasswordDialog(PasswordSaveAction action)
        : ProfileDialogFrame(QStringLiteral("changePasswordDialog"),
                             [](const i18n::Translations& t) { return t.app().auth().user().changePassword(); })
        , m_action(std::move(action))
    {
        m_old = addField({profileText(&ProfileSection::oldPassword), profileText(&ProfileSection::enterCurrentPassword),
                          profileText(&ProfileSection::currentPasswordHint), "lock", 32, true},
                         QString());
        m_old.edit->setObjectName(QStringLiteral("oldPasswordField"));
        m_new = addField({profileText(&ProfileSection::newPassword), profileText(&ProfileSection::enterNewPassword),
                          profileText(&ProfileSection::newPassword), "lock", 32, true},
                         QString());
        m_new.edit->setObjectName(QStringLiteral("newPasswordField"));
        for (QLineEdit* edit : {m_old.edit, m_new.edit})
            connect(edit, &QLineEdit::textEdited, this, [this] {
                m_validating = true;
                refreshFields();
            });
    }

protected:
    [[nodiscard]] std::optional<QString> oldCheck() const
    {
        if (!m_old.edit->text().isEmpty())
            return std::nullopt;
        return profileTexts(this).app().auth().user().profile().enterOldPassword();
    }
    [[nodiscard]] std::optional<QString> newCheck() const
    {
        const auto& texts = profileTexts(this).app().auth().user().profile();
        if (m_new.edit->text().isEmpty())
            return texts.enterNewPassword();
        if (m_new.edit->text() == m_old.edit->text())
            return texts.passwordsMustDiffer();
        return std::nullopt;
    }
    [[nodiscard]] std::optional<QString> serverMessage(std::string_view field) const
    {
        if (!m_lastError)
            return std::nullopt;
        const auto message = m_lastError->getFieldMessage(field);
        return message ? std::optional<QString>(QString::fromStdString(*message)) : std::nullopt;
    }
    void refreshFields() override
    {
        showFieldMessage(m_old, m_validating ? oldCheck() : std::nullopt, serverMessage("oldPassword"));
        showFieldMessage(m_new, m_validating ? newCheck() : std::nullopt, serverMessage("newPassword"));
    }
    bool fieldsValid() const override { return !oldCheck() && !newCheck(); }

    QCoro::Task<> runSave() override
    {
        QPointer<ChangePasswordDialog> guard(this);
        const OutcomePlace place(this);
        const PasswordSaveAction action = m_action;
        const QString oldPassword = m_old.edit->text();
        const QString newPassword = m_new.edit->text();
        const Wording told = profileText(&ProfileSection::passwordChangedSuccessfully);
        m_errorText.reset();
        m_lastError.reset();
        setStatus(SaveStatus::inProgress);
        std::optional<Wording> failure;
        std::optional<SelvoValidationException> rejected;
        try {
            co_await action(oldPassword, newPassword);
        } catch (const SelvoValidationException& error) {
            rejected = error;
            failure = failureWording(std::current_exception());
        } catch (...) {
            failure = failureWording(std::current_exception());
        }
        if (!guard) {
            tellOutcome(place, failure, told);
            co_return;
        }
        if (failure) {
            m_errorText = failure;
            m_lastError = rejected;
            showErrorSnackBar(this, *failure);
            setStatus(SaveStatus::error);
        } else {
            showSuccessSnackBar(this, told);
            setStatus(SaveStatus::success, Wording([](const i18n::Translations& t) {
                          return t.app().auth().user().profile().passwordChanged();
                      }));
        }
    }

private:
    PasswordSaveAction m_action;
    DialogField m_old;
    DialogField m_new;
    std::optional<SelvoValidationException> m_lastError;
};

Route* openProfileDialog(QWidget* context, QWidget* dialog)
{
    OverlayHost* host = OverlayHost::rootOf(context);
    if (!host) {
        delete dialog;
        return nullptr;
    }
    auto* route = new DialogRoute(Route::Options{}, dialog);
    route->open(host);
    return route;
}

}  // namespace

int maximumLength(ProfileField field)
{
    switch (field) {
    case ProfileField::name:
        return kNameMaxLength;
    case ProfileField::email:
        return kEmailMaxLength;
    case ProfileField::phone:
        break;
    }
    return kPhoneMaxLength;
}

Route* showEditFieldDialog(QWidget* context, ProfileField field, std::optional<QString> initial, ProfileSaveAction save)
{
    return openProfileDialog(context, new EditFieldDialog(setupOf(field), initial, std::move(save)));
}

Route* showChangePasswordDialog(QWidget* context, PasswordSaveAction save)
{
    return openProfileDialog(context, new ChangePasswordDialog(std::move(save)));
}

}  // namespace selvo::ui
