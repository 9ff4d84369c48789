#include "selvo_deroruda/src/shell/stores/utility_bar.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_app_bar_actions.h"
#include "selvo_deroruda/i18n/strings_app_bar_actions.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/shell/stores/app_bar_actions.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_row.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/language/flag_text.h"
#include "selvo_deroruda/src/kit/widgets/language/language_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

SettingsBloc* settingsOf(const QObject* object)
{
    const RootScope* scope = RootScope::of(object);
    return scope ? scope->holder<SettingsBloc>() : nullptr;
}

struct LanguageEntry {
    const char* code;
    const char* flag;
};
const LanguageEntry kLanguages[] = {{"ar", kArabicFlag}, {"en", kEnglishFlag}, {"fr", kFrenchFlag}};

// The menu panel of the language button.
class LanguagePanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
        p.fillPath(shape, theme.colors.surfaceContainer);
        p.setPen(QPen(withOpacity(theme.colors.outlineVariant, 0.6), 1));
        p.drawPath(shape);
    }
};

}  // namespace

// --- ThemeToggleButton ---

ThemeToggleButton::ThemeToggleButton(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("themeToggleButton"));
    setAutoRaise(true);
    setIconSize(QSize(24, 24));
    setFixedSize(40, 40);
    connect(this, &QToolButton::clicked, this, [this] {
        if (auto* settings = settingsOf(this))
            settings->add(settings_event::ToggleThemeMode{});
    });
}

void ThemeToggleButton::refresh()
{
    auto* settings = settingsOf(this);
    if (settings && !m_connected) {
        connect(settings, &SettingsBloc::stateChanged, this, [this] { refresh(); });
        connect(RootScope::of(this), &RootScope::themeChanged, this, [this] { refresh(); });
        m_connected = true;
    }
    const ThemeMode mode = settings ? settings->state().themeMode : ThemeMode::system;
    const auto& t = storesTexts(this).appBarActions().theme();
    const char* icon = "light_mode";
    QString name = t.light();
    if (mode == ThemeMode::dark) {
        icon = "dark_mode";
        name = t.dark();
    } else if (mode == ThemeMode::system) {
        icon = "brightness_auto";
        name = t.system();
    }
    setToolTip(name);
    setIcon(glyphIcon(icons::rounded(icon), RootScope::themeOf(this).colors.onSurface, 24));
    setProperty("themeMode", themeModeName(mode));
}

void ThemeToggleButton::showEvent(QShowEvent* event)
{
    QToolButton::showEvent(event);
    refresh();
}

void ThemeToggleButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

// --- MobileLanguageButton ---

MobileLanguageButton::MobileLanguageButton(QWidget* parent)
    : QWidget(parent)
    , m_controller(new MenuController(this))
{
    setObjectName(QStringLiteral("mobileLanguageButton"));
    setFixedSize(40, 40);
    m_button = new QToolButton;
    m_button->setObjectName(QStringLiteral("mobileLanguageToggle"));
    m_button->setAutoRaise(true);
    m_button->setIconSize(QSize(22, 22));
    connect(m_button, &QToolButton::clicked, m_controller, &MenuController::toggle);

    auto* panel = new LanguagePanel;
    panel->setObjectName(QStringLiteral("mobileLanguageMenu"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    for (const auto& entry : kLanguages) {
        const QString code = QString::fromLatin1(entry.code);
        auto* row = new MenuRow({}, {}, [this, code] { choose(code); }, panel);
        row->setObjectName(QStringLiteral("mobileLanguageRow_") + code);
        row->setFlag(QString::fromUtf8(entry.flag), 18);
        column->addWidget(row);
        m_rows.push_back(row);
    }
    m_menu = new Menu(m_button, panel, m_controller, this);
    m_menu->setAlignment(MenuAlignment::bottomRight);
    m_menu->setGeometry(rect());
}

QString MobileLanguageButton::currentCode() const
{
    const auto* settings = settingsOf(this);
    const QString code = settings ? settings->state().locale : QString();
    for (const auto& entry : kLanguages)
        if (code == QLatin1String(entry.code))
            return code;
    return QStringLiteral("ar");
}

void MobileLanguageButton::refresh()
{
    auto* settings = settingsOf(this);
    if (settings && !m_connected) {
        connect(settings, &SettingsBloc::stateChanged, this, [this] { refresh(); });
        m_connected = true;
    }
    const auto& t = storesTexts(this).appBarActions().language();
    const QString current = currentCode();
    const QString labels[] = {t.arabic(), t.english(), t.french()};
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const QString code = QString::fromLatin1(kLanguages[i].code);
        m_rows[i]->setTitle(labels[i]);
        m_rows[i]->setTrailing(code == current ? MenuRow::Trailing::check : MenuRow::Trailing::none);
        m_rows[i]->setProperty("selected", code == current);
        if (code == current)
            m_button->setIcon(flagIcon(QString::fromUtf8(kLanguages[i].flag), 18));
    }
    m_button->setToolTip(t.language());
}

void MobileLanguageButton::choose(const QString& code)
{
    if (auto* settings = settingsOf(this))
        settings->setLocale(code);
    m_controller->close();
}

void MobileLanguageButton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void MobileLanguageButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

void MobileLanguageButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_menu->setGeometry(rect());
}

// --- RightUtilityBar ---

RightUtilityBar::RightUtilityBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rightUtilityBar"));
    setFixedWidth(64);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 16, 0, 16);
    auto* card = new SelvoCard(SelvoCard::Options{.clip = true}, this);
    outer->addWidget(card);
    auto* column = card->contentLayout();
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(0);
    column->addWidget(new ProfileIconButton(card), 0, Qt::AlignHCenter);
    column->addSpacing(24);
    auto* language = new LangugeMenuButton(card);
    language->setObjectName(QStringLiteral("utilityLanguageButton"));
    column->addWidget(language, 0, Qt::AlignHCenter);
    m_notifications = new QToolButton(card);
    m_notifications->setObjectName(QStringLiteral("notificationsButton"));
    m_notifications->setAutoRaise(true);
    m_notifications->setFixedSize(40, 40);
    m_notifications->setIconSize(QSize(24, 24));
    column->addWidget(m_notifications, 0, Qt::AlignHCenter);
    column->addStretch(1);
    column->addWidget(new ThemeToggleButton(card), 0, Qt::AlignHCenter);
}

void RightUtilityBar::refresh()
{
    m_notifications->setToolTip(storesTexts(this).app().appBarActions().notifications());
    m_notifications->setIcon(
        glyphIcon(icons::rounded("notifications"), RootScope::themeOf(this).colors.onSurface, 24));
}

void RightUtilityBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

void RightUtilityBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (auto* scope = RootScope::of(this); scope && !m_connected) {
        connect(scope, &RootScope::themeChanged, this, [this] { refresh(); });
        m_connected = true;
    }
    refresh();
}

}  // namespace selvo::ui
