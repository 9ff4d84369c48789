#include "selvo_deroruda/src/shell/auth/auth_screens.h"

#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/shell/auth/auth_forms.h"

#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/push_messaging.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcAuthView, "selvo.ui.auth.view")

#ifdef SELVO_WEBSITE_URL
const QString kWebsite = QStringLiteral(SELVO_WEBSITE_URL);
#else
const QString kWebsite = QStringLiteral("https://selvo.shop");
#endif

QCoro::Task<> resetPushToken(QPointer<PushMessaging> push)
{
    if (!push)
        co_return;
    try {
        co_await push->deleteToken();
        if (push)
            co_await push->setForegroundPresentationOptions(true, true, true);
    } catch (const std::exception& error) {
        qCWarning(lcAuthView).noquote() << "Push token reset failed:" << error.what();
    }
}

// The brand mark on a white rounded tile.
class LogoTile final : public QWidget {
public:
    explicit LogoTile(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(72, 72);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        SelvoAnimatedLogo::Options options;
        options.color = RootScope::themeOf(parent).colors.primary;
        auto* logo = new SelvoAnimatedLogo(options, this);
        logo->setObjectName(QStringLiteral("authLogo"));
        layout->addWidget(logo);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), 20, 20);
    }
};

QPushButton* linkButton(const QString& name, QWidget* parent)
{
    auto* link = new QPushButton(parent);
    link->setObjectName(name);
    link->setProperty("variant", QStringLiteral("text"));
    link->setCursor(Qt::PointingHandCursor);
    QFont font = RootScope::themeOf(parent).text.bodySmall.font();
    font.setUnderline(true);
    link->setFont(font);
    return link;
}

class AuthView final : public QWidget {
public:
    AuthView(AuthForm form, QWidget* parent)
        : QWidget(parent)
        , m_form(form)
    {
        setObjectName(QStringLiteral("authView"));
        // The other form's controls of the same names (its link) stand in for none of this one's.
        setFocusKey(this, form == AuthForm::signup ? QStringLiteral("signup") : QStringLiteral("signin"));
    }

protected:
    bool event(QEvent* e) override
    {
        if ((e->type() == QEvent::Polish || e->type() == QEvent::Show || e->type() == QEvent::ParentChange) && !m_built
            && RootScope::of(this))
            build();
        if (e->type() == QEvent::LanguageChange && m_built)
            retranslate();
        if (e->type() == QEvent::Show && m_built && window()->property(kSwitched).toBool()) {
            window()->setProperty(kSwitched, false);
            QMetaObject::invokeMethod(this, [self = QPointer<AuthView>(this)] {
                if (self)
                    self->focusFirstField();
            }, Qt::QueuedConnection);
        }
        return QWidget::event(e);
    }

private:
    void build()
    {
        m_built = true;
        const Theme& theme = RootScope::themeOf(this);
        AuthBloc* bloc = AuthBloc::of(this);

        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("authScroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        outer->addWidget(scroll);

        auto* page = new QWidget(this);  // in the window from the start: the forms read its texts
        // Placed while still empty: placing the built page sizes it all at
        // once, before its texts are set.
        scroll->setWidget(page);
        auto* centre = new QHBoxLayout(page);
        centre->setContentsMargins(16, 32, 16, 32);
        m_column = new QWidget(page);
        m_column->setObjectName(QStringLiteral("authColumn"));
        m_column->setMaximumWidth(350);
        centre->addWidget(m_column);
        auto* column = new QVBoxLayout(m_column);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addStretch(1);

        auto* pillContent = new QWidget;
        auto* pillRow = new QHBoxLayout(pillContent);
        pillRow->setContentsMargins(4, 0, 4, 0);
        pillRow->setSpacing(8);
        pillRow->addWidget(new GlyphView(icons::rounded("new_releases"), theme.colors.primary, 18));
        m_pillText = new QLabel(i18n::translationsOf(this).app().auth().tryAi());
        auto* pillText = m_pillText;
        pillText->setObjectName(QStringLiteral("authPillText"));
        pillText->setFont(theme.text.labelLarge.font());
        pillRow->addWidget(pillText);
        auto* pill = new NiceContainer(pillContent, 1, m_column);
        pill->setObjectName(QStringLiteral("authPill"));
        column->addWidget(pill, 0, Qt::AlignHCenter);

        column->addWidget(new LogoTile(m_column), 0, Qt::AlignHCenter);

        m_title = new QLabel;
        m_title->setObjectName(QStringLiteral("authTitle"));
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setFont(theme.text.headlineSmall.withWeight(700).font());
        column->addWidget(m_title);

        if (m_form == AuthForm::signup)
            column->addWidget(new SignupForm(bloc, m_column));
        else
            column->addWidget(new SigninForm(bloc, m_column));

        auto* switchRow = new QHBoxLayout;
        switchRow->setSpacing(4);
        switchRow->addStretch(1);
        m_switchLabel = new QLabel;
        m_switchLabel->setObjectName(QStringLiteral("authSwitchLabel"));
        switchRow->addWidget(m_switchLabel);
        m_switch = new QPushButton;
        m_switch->setObjectName(QStringLiteral("authSwitchButton"));
        m_switch->setProperty("variant", QStringLiteral("text"));
        connect(m_switch, &QPushButton::clicked, this, [this] { switchForm(); });
        switchRow->addWidget(m_switch);
        switchRow->addStretch(1);
        column->addLayout(switchRow);

        auto* links = new QHBoxLayout;
        links->setSpacing(0);
        links->addStretch(1);
        m_privacy = linkButton(QStringLiteral("privacyLink"), m_column);
        connect(m_privacy, &QPushButton::clicked, this, [this] { open(QStringLiteral("/privacy")); });
        links->addWidget(m_privacy);
        auto* dot = new QLabel(QStringLiteral("·"));
        links->addWidget(dot);
        m_terms = linkButton(QStringLiteral("termsLink"), m_column);
        connect(m_terms, &QPushButton::clicked, this, [this] { open(QStringLiteral("/terms")); });
        links->addWidget(m_terms);
        links->addStretch(1);
        column->addLayout(links);
        column->addStretch(1);

        m_watch = new WindowResizeWatch(this, [this] {
            if (window())
                m_column->setMaximumWidth(window()->width() >= 1280 ? 400 : 350);
        });
        retranslate();

        if (bloc) {
            // Every new state lets the router's guards look again; a signed-in
            // state makes the guest-only location give way.
            connect(bloc, &AuthBloc::stateChanged, this, [this] {
                if (auto* navigation = Navigation::of(this))
                    navigation->refresh();
            });
            QPointer<PushMessaging> push = bloc->push() ? bloc->push() : PushMessaging::of(this);
            resetPushToken(push);
        }
    }

    void retranslate()
    {
        const auto& auth = i18n::translationsOf(this).app().auth();
        const bool signup = m_form == AuthForm::signup;
        m_title->setText(signup ? auth.signUp() : auth.signIn());
        m_switchLabel->setText(signup ? auth.alreadyHaveAccount() : auth.donTHaveAccount());
        m_switch->setText(signup ? auth.signIn() : auth.signUp());
        m_privacy->setText(auth.privacyPolicy());
        m_terms->setText(auth.termsOfUse());
        if (m_pillText)
            m_pillText->setText(auth.tryAi());
    }

    // Set on the window by the link to the other form, for the form it opens.
    static constexpr const char* kSwitched = "selvoAuthFormSwitched";

    // The form shown in place of the other (its link pressed) starts at its
    // first field: the focus was on the page left, now gone or going.
    void focusFirstField()
    {
        QWidget* focus = window()->focusWidget();
        if (!isVisible() || (focus && focus->isVisible() && focus != window()))
            return;  // the merchant is somewhere already
        for (QWidget* control : controlsInReadingOrder(m_column))
            if (isTextField(control)) {
                control->setFocus(Qt::OtherFocusReason);
                return;
            }
    }

    void switchForm()
    {
        if (auto* bloc = AuthBloc::of(this))
            bloc->add(AuthClear{});
        window()->setProperty(kSwitched, true);
        if (auto* navigation = Navigation::of(this))
            navigation->go(m_form == AuthForm::signup ? QStringLiteral("/auth?form=signin")
                                                      : QStringLiteral("/auth?form=signup"));
    }

    void open(const QString& path) { openLinkOrTell(this, QUrl(kWebsite + path)); }

    AuthForm m_form;
    bool m_built = false;
    QWidget* m_column = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_switchLabel = nullptr;
    QPushButton* m_switch = nullptr;
    QPushButton* m_privacy = nullptr;
    QPushButton* m_terms = nullptr;
    QLabel* m_pillText = nullptr;
    WindowResizeWatch* m_watch = nullptr;
};

}  // namespace

AuthForm authFormFromQuery(const QString& form)
{
    return form == QLatin1String("signup") ? AuthForm::signup : AuthForm::signin;
}

QWidget* createAuthView(AuthForm form, QWidget* parent) { return new AuthView(form, parent); }

}  // namespace selvo::ui
