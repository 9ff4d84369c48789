#include "selvo_deroruda/src/shell/auth/auth_screens.h"

#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"

#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/push_messaging.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/i18n/strings_app_general.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcLogout, "selvo.ui.auth.logout")

enum class LogoutStepStatus { pending, inProgress, complete, failed };

const char* statusName(LogoutStepStatus status)
{
    switch (status) {
    case LogoutStepStatus::pending:
        return "pending";
    case LogoutStepStatus::inProgress:
        return "inProgress";
    case LogoutStepStatus::complete:
        return "complete";
    case LogoutStepStatus::failed:
        return "failed";
    }
    return "pending";
}

struct LogoutStep {
    QString label;
    Glyph icon;
    LogoutStepStatus status = LogoutStepStatus::pending;
    std::optional<Wording> error;  // what the merchant reads of its failure
};

// The keys the signed-in merchant leaves in the preferences.
bool isSignedInKey(const QString& key)
{
    for (const char* part : {"auth", "token", "store", "last_route"})
        if (key.contains(QLatin1String(part), Qt::CaseSensitive))
            return true;
    return false;
}

// One glyph in a colour, optionally on a circle tinted with it at 10 %.
class StepGlyph final : public QWidget {
public:
    StepGlyph(int side, int glyphSize, bool circle, QWidget* parent)
        : QWidget(parent)
        , m_glyphSize(glyphSize)
        , m_circle(circle)
    {
        setFixedSize(side, side);
    }
    void set(Glyph glyph, QColor color)
    {
        m_glyph = std::move(glyph);
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_circle) {
            p.setPen(Qt::NoPen);
            p.setBrush(withOpacity(m_color, 0.1));
            p.drawEllipse(QRectF(rect()));
        }
        paintGlyph(p, QRectF(rect()), m_glyph, m_color, m_glyphSize, isRightToLeft());
    }

private:
    int m_glyphSize;
    bool m_circle;
    Glyph m_glyph;
    QColor m_color;
};

class StepRow final : public QWidget {
public:
    StepRow(int index, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("logoutStep%1").arg(index));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(16);
        m_badge = new StepGlyph(40, 20, true, this);
        row->addWidget(m_badge, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        m_label = new QLabel;
        m_label->setObjectName(objectName() + QStringLiteral("Label"));
        m_label->setWordWrap(true);
        texts->addWidget(m_label);
        m_error = new QLabel;
        m_error->setObjectName(objectName() + QStringLiteral("Error"));
        m_error->setWordWrap(true);
        m_error->hide();
        texts->addWidget(m_error);
        row->addLayout(texts, 1);
        m_mark = new StepGlyph(24, 24, false, this);
        row->addWidget(m_mark, 0, Qt::AlignVCenter);
        m_spinner = new SelvoAnimatedLogo(this);
        m_spinner->setFixedSize(24, 24);
        m_spinner->hide();
        row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    }

    void render(const LogoutStep& step, bool current)
    {
        const Theme& theme = RootScope::themeOf(this);
        const QColor disabled = withOpacity(theme.colors.onSurface, 0.38);
        const QColor color = step.status == LogoutStepStatus::pending  ? disabled
                           : step.status == LogoutStepStatus::failed ? theme.colors.error
                                                                     : theme.colors.primary;
        setProperty("status", QString::fromLatin1(statusName(step.status)));
        switch (step.status) {
        case LogoutStepStatus::pending:
        case LogoutStepStatus::inProgress:
            m_badge->set(step.icon, color);
            break;
        case LogoutStepStatus::complete:
            m_badge->set(icons::thin(0xE184), color);
            break;
        case LogoutStepStatus::failed:
            m_badge->set(icons::thin(0xE4F6), color);
            break;
        }
        m_label->setText(step.label);
        const bool strong = current || step.status != LogoutStepStatus::pending;
        m_label->setFont(theme.text.bodyLarge.withWeight(strong ? 700 : 400).font());
        m_label->setStyleSheet(QStringLiteral("color: %1;").arg(
            (strong ? theme.colors.onSurface : withOpacity(theme.colors.onSurface, 0.7)).name(QColor::HexArgb)));
        const bool showError = step.status == LogoutStepStatus::failed && step.error;
        m_error->setText(step.error ? step.error->in(i18n::translationsOf(this)) : QString());
        m_error->setFont(theme.text.bodySmall.withSize(12).font());
        m_error->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
        m_error->setVisible(showError);

        m_mark->set(step.status == LogoutStepStatus::complete ? icons::thin(0xE184)
                    : step.status == LogoutStepStatus::failed ? icons::thin(0xE4E2)
                                                              : icons::thin(0xE18A),
                    color);
        m_spinner->setVisible(step.status == LogoutStepStatus::inProgress);
        m_mark->setVisible(step.status != LogoutStepStatus::inProgress);
    }

private:
    StepGlyph* m_badge;
    QLabel* m_label;
    QLabel* m_error;
    StepGlyph* m_mark;
    SelvoAnimatedLogo* m_spinner;
};

class LogoutView final : public QWidget {
public:
    explicit LogoutView(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("logoutView"));
        setAutoFillBackground(true);
    }

protected:
    bool event(QEvent* e) override
    {
        if ((e->type() == QEvent::Polish || e->type() == QEvent::Show) && !m_built && RootScope::of(this)) {
            build();
            start(this);
        }
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), RootScope::themeOf(this).scaffoldBackground);
    }

private:
    // Shown and not closing: a screen whose route has ended counts as gone at
    // once, though it is deleted after its exit transition.
    static bool shown(const QPointer<LogoutView>& view) { return view && !view->m_closed; }

    void build()
    {
        m_built = true;
        if (Route* route = Route::of(this))
            route->onCompleted([self = QPointer<LogoutView>(this)](bool) {
                if (self)
                    self->m_closed = true;
            });
        const Theme& theme = RootScope::themeOf(this);
        const auto& t = i18n::translationsOf(this);
        const auto& logout = t.app().auth().logout();
        m_steps = {LogoutStep{logout.revokingAccessTokens(), icons::thin(0xE2D6)},
                   LogoutStep{logout.clearingApplicationCache(), icons::thin(0xE4A8)},
                   LogoutStep{logout.signingOutOfYourAccount(), icons::thin(0xE42A)}};

        auto* page = new QVBoxLayout(this);
        page->setContentsMargins(0, 0, 0, 0);
        page->setSpacing(0);

        // App bar: back control and the centred title.
        auto* bar = new QWidget;
        bar->setFixedHeight(56);
        auto* barRow = new QHBoxLayout(bar);
        barRow->setContentsMargins(8, 0, 8, 0);
        auto* back = new QToolButton;
        back->setObjectName(QStringLiteral("logoutBack"));
        back->setIcon(glyphIcon(icons::rounded("arrow_back", true), theme.colors.onSurface, 22, isRightToLeft()));
        back->setIconSize(QSize(22, 22));
        connect(back, &QToolButton::clicked, this, [this] { closeScreen(); });
        barRow->addWidget(back);
        auto* title = new QLabel(t.app().auth().user().signOut());
        title->setObjectName(QStringLiteral("logoutTitle"));
        title->setAlignment(Qt::AlignCenter);
        title->setFont(theme.text.titleLarge.font());
        barRow->addWidget(title, 1);
        barRow->addSpacing(38);
        page->addWidget(bar);

        auto* body = new QHBoxLayout;
        body->addStretch(1);
        auto* column = new QWidget;
        column->setMaximumWidth(400);
        column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* col = new QVBoxLayout(column);
        col->setContentsMargins(24, 24, 24, 24);
        col->setSpacing(0);
        col->addWidget(new GlyphView(icons::thin(0xE42A), theme.colors.primary, 64), 0, Qt::AlignHCenter);
        col->addSpacing(32);
        m_headline = new QLabel;
        m_headline->setObjectName(QStringLiteral("logoutHeadline"));
        m_headline->setAlignment(Qt::AlignCenter);
        m_headline->setWordWrap(true);
        m_headline->setFont(theme.text.headlineSmall.font());
        col->addWidget(m_headline);
        col->addSpacing(16);
        m_message = new QLabel;
        m_message->setObjectName(QStringLiteral("logoutMessage"));
        m_message->setAlignment(Qt::AlignCenter);
        m_message->setWordWrap(true);
        m_message->setFont(theme.text.bodyLarge.font());
        col->addWidget(m_message);
        col->addSpacing(48);
        for (int i = 0; i < 3; ++i) {
            m_rows[i] = new StepRow(i, column);
            col->addWidget(m_rows[i]);
        }
        col->addSpacing(48);
        m_cancel = new QPushButton(t.app().general().cancel());
        m_cancel->setObjectName(QStringLiteral("logoutCancel"));
        m_cancel->setProperty("variant", QStringLiteral("outlined"));
        connect(m_cancel, &QPushButton::clicked, this, [this] { closeScreen(); });
        col->addWidget(m_cancel, 0, Qt::AlignHCenter);
        body->addWidget(column, 4);
        body->addStretch(1);

        page->addStretch(1);
        page->addLayout(body);
        page->addStretch(1);
        render();
    }

    void render()
    {
        const auto& logout = i18n::translationsOf(this).app().auth().logout();
        m_headline->setText(m_completed ? logout.logoutComplete() : logout.loggingOut());
        m_message->setText(m_completed ? logout.redirectingToHomePage() : logout.waitWhileWeSecurelyLogYou());
        for (int i = 0; i < 3; ++i)
            m_rows[i]->render(m_steps[i], i == m_current);
        m_cancel->setVisible(!m_completed);
    }

    void closeScreen()
    {
        m_closed = true;
        if (Route* route = Route::of(this))
            route->dismiss();
        else
            deleteLater();
    }

    // The process outlives the screen only to finish the action under way.
    static QCoro::Task<> start(LogoutView* view)
    {
        QPointer<LogoutView> guard(view);
        Clock* clock = RootScope::clockOf(view);
        QPointer<AuthBloc> bloc = AuthBloc::of(view);
        QPointer<PushMessaging> push = bloc && bloc->push() ? bloc->push() : PushMessaging::of(view);
        auto* scope = RootScope::of(view);
        QPointer<PreferencesStore> preferences = scope ? scope->holder<PreferencesStore>() : nullptr;

        for (int index = 0; index < 3; ++index) {
            if (!shown(guard))
                co_return;
            guard->m_current = index;
            guard->m_steps[index].status = LogoutStepStatus::inProgress;
            guard->render();
            co_await ClockDelay{clock, milliseconds(800)};

            std::optional<Wording> failure;
            try {
                if (index == 0)
                    co_await revokeTokens(push);
                else if (index == 1)
                    clearCache(preferences);
                else
                    co_await signOut(guard, bloc, clock);
            } catch (...) {
                failure = failureWording(std::current_exception());
            }
            if (!shown(guard))
                co_return;
            auto& step = guard->m_steps[index];
            if (failure) {
                step.status = LogoutStepStatus::failed;
                step.error = failure;
                guard->render();
                co_await ClockDelay{clock, milliseconds(1000)};
            } else {
                step.status = LogoutStepStatus::complete;
                guard->render();
            }
        }
        if (!shown(guard))
            co_return;
        guard->m_completed = true;
        guard->render();
        co_await ClockDelay{clock, milliseconds(1000)};
        if (!shown(guard))
            co_return;
        if (bloc)
            bloc->add(AuthClear{});
        qCInfo(lcLogout) << "Navigating to home page";
        if (auto* navigation = Navigation::of(guard))
            navigation->go(QStringLiteral("/"));
        // The home location replaces every page, this one with them.
        if (shown(guard))
            guard->closeScreen();
    }

    static QCoro::Task<> revokeTokens(QPointer<PushMessaging> push)
    {
        try {
            if (push)
                co_await push->deleteToken();
        } catch (const std::exception& error) {
            qCWarning(lcLogout).noquote() << "Error revoking tokens:" << error.what();
        }
    }

    static void clearCache(QPointer<PreferencesStore> preferences)
    {
        try {
            if (!preferences)
                return;
            const QStringList keys = preferences->keys();
            qCInfo(lcLogout) << "Found" << keys.size() << "preference keys";
            for (const QString& key : keys) {
                if (!isSignedInKey(key))
                    continue;
                preferences->remove(key);
                qCInfo(lcLogout).noquote() << "Cleared key:" << key;
            }
            preferences->remove(QStringLiteral("last_route"));
            preferences->remove(QStringLiteral("current_store_id"));
            qCInfo(lcLogout) << "Cleared navigation state";
        } catch (const std::exception& error) {
            qCWarning(lcLogout).noquote() << "Error clearing cache:" << error.what();
        }
    }

    static QCoro::Task<> signOut(QPointer<LogoutView> guard, QPointer<AuthBloc> bloc, Clock* clock)
    {
        qCInfo(lcLogout) << "Signing out from auth system";
        // Reached through the screen: a screen that has gone signs nobody out.
        if (!shown(guard) || !bloc)
            co_return;
        bloc->add(AuthSignout{});
        co_await ClockDelay{clock, milliseconds(500)};
        qCInfo(lcLogout) << "Sign out complete";
    }

    bool m_built = false;
    bool m_closed = false;
    std::array<LogoutStep, 3> m_steps;
    int m_current = 0;
    bool m_completed = false;
    QLabel* m_headline = nullptr;
    QLabel* m_message = nullptr;
    std::array<StepRow*, 3> m_rows{};
    QPushButton* m_cancel = nullptr;
};

// A full-window page above the current one, sliding up a little as it opens.
class PageRoute final : public Route {
public:
    explicit PageRoute(QWidget* content)
        : Route(Options{.barrierColor = QColor(Qt::transparent), .barrierDismissible = false}, content)
    {
    }

protected:
    void layoutContent(const QRect& windowRect, double t) override
    {
        content()->setGeometry(windowRect.translated(0, int((1 - t) * 24)));
    }
};

QCoro::Task<> confirmLogout(QPointer<QWidget> context)
{
    const Theme& theme = RootScope::themeOf(context);
    // Texts that follow the language while the question stands.
    const Wording signOut = [](const i18n::Translations& t) { return t.app().auth().user().signOut(); };
    QLabel* message = makeDialogMessage([](const i18n::Translations& t) { return t.app().auth().user().confirmSignOut(); },
                                        QStringLiteral("confirmLogoutMessage"));
    auto* cancel = new QPushButton;
    showWording(cancel, [](const i18n::Translations& t) { return t.app().general().cancel(); }, context);
    cancel->setObjectName(QStringLiteral("confirmLogoutCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    const QColor red = theme.colors.error;
    auto* confirm = new QPushButton(glyphIcon(icons::thin(0xE42A), red, 18), QString());
    showWording(confirm, signOut, context);
    confirm->setObjectName(QStringLiteral("confirmLogoutConfirm"));
    confirm->setProperty("variant", QStringLiteral("outlined"));
    confirm->setStyleSheet(QStringLiteral("QPushButton { color: %1; border-color: %1; }"
                                          " QPushButton:pressed { background: %2; }")
                               .arg(red.name(), withOpacity(red, 0.1).name(QColor::HexArgb)));
    Route* route = showIconDialog(context,
                                  makeTitleRow(icons::thin(0xE42A), signOut,
                                               theme.colors.onSurface, QStringLiteral("confirmLogoutTitle")),
                                  message, {cancel, confirm});
    route->setObjectName(QStringLiteral("confirmLogoutRoute"));
    QObject::connect(cancel, &QPushButton::clicked, route, [route] {
        if (!route->isCompleted())
            route->close(false);
    });
    QObject::connect(confirm, &QPushButton::clicked, route, [route] {
        if (!route->isCompleted())
            route->close(true);
    });
    auto answer = route->result<bool>();
    const std::optional<bool> confirmed = co_await answer;
    if (!context || confirmed != true)
        co_return;
    // Signing out leaves the page shown: one that asks first is asked.
    if (auto* navigation = Navigation::of(context)) {
        auto asking = navigation->mayLeavePage();
        const bool leave = co_await std::move(asking);
        if (!context || !leave)
            co_return;
    }
    auto* page = new PageRoute(createLogoutView());
    page->setObjectName(QStringLiteral("logoutRoute"));
    page->open(OverlayHost::rootOf(context));
}

}  // namespace

QWidget* createLogoutView(QWidget* parent) { return new LogoutView(parent); }

void showConfirmLogoutDialog(QWidget* context) { confirmLogout(context); }

}  // namespace selvo::ui
