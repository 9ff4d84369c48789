#include "selvo_deroruda/src/shell/stores/profile_menu.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/i18n/strings_app_bar_actions.h"
#include "selvo_deroruda/src/shell/auth/auth_screens.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_row.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/language/flag_text.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace selvo::ui {

namespace {

constexpr double kZoomMin = 0.6;
constexpr double kZoomMax = 1.5;

QFrame* menuDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("menuDivider"));
    line->setFixedHeight(1);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    return line;
}

Glyph themeIcon(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::dark:
        return icons::rounded("dark_mode");
    case ThemeMode::system:
        return icons::rounded("brightness_auto");
    case ThemeMode::light:
        break;
    }
    return icons::rounded("light_mode");
}

QString themeName(const QObject* context, ThemeMode mode)
{
    const auto& t = storesTexts(context).appBarActions().theme();
    switch (mode) {
    case ThemeMode::dark:
        return t.dark();
    case ThemeMode::system:
        return t.system();
    case ThemeMode::light:
        break;
    }
    return t.light();
}

const ThemeMode kThemeModes[] = {ThemeMode::light, ThemeMode::dark, ThemeMode::system};
const char* const kLanguageCodes[] = {"ar", "en", "fr"};

}  // namespace

ProfileMenuPanel::ProfileMenuPanel(std::function<void()> close, std::function<void()> feedback, QWidget* parent)
    : QWidget(parent)
    , m_close(std::move(close))
{
    setObjectName(QStringLiteral("profileMenu"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(0);

    m_languageHeader = new MenuRow(icons::rounded("translate"), {}, [this] {
        m_languages->setVisible(!m_languages->isVisible());
        refresh();
    }, this);
    m_languageHeader->setObjectName(QStringLiteral("profileMenuLanguage"));
    column->addWidget(m_languageHeader);
    m_languages = new QWidget(this);
    m_languages->setObjectName(QStringLiteral("profileMenuLanguages"));
    auto* languages = new QVBoxLayout(m_languages);
    languages->setContentsMargins(16, 0, 0, 0);
    languages->setSpacing(0);
    const char* const flags[] = {kArabicFlag, kEnglishFlag, kFrenchFlag};
    for (int i = 0; i < 3; ++i) {
        const QString code = QString::fromLatin1(kLanguageCodes[i]);
        auto* row = new MenuRow({}, {}, [this, code] { chooseLanguage(code); }, m_languages);
        row->setObjectName(QStringLiteral("profileMenuLanguage_") + code);
        row->setFlag(QString::fromUtf8(flags[i]), 20);
        languages->addWidget(row);
        m_languageRows.push_back(row);
    }
    m_languages->hide();
    column->addWidget(m_languages);

    m_themeHeader = new MenuRow({}, {}, [this] {
        m_themes->setVisible(!m_themes->isVisible());
        refresh();
    }, this);
    m_themeHeader->setObjectName(QStringLiteral("profileMenuTheme"));
    column->addWidget(m_themeHeader);
    m_themes = new QWidget(this);
    m_themes->setObjectName(QStringLiteral("profileMenuThemes"));
    auto* themes = new QVBoxLayout(m_themes);
    themes->setContentsMargins(16, 0, 0, 0);
    themes->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        const ThemeMode mode = kThemeModes[i];
        auto* row = new MenuRow(themeIcon(mode), {}, [this, i] { chooseTheme(i); }, m_themes);
        row->setObjectName(QStringLiteral("profileMenuTheme_") + themeModeName(mode));
        themes->addWidget(row);
        m_themeRows.push_back(row);
    }
    m_themes->hide();
    column->addWidget(m_themes);

    // The zoom row: −, the percentage (back to 100 %), +.
    auto* zoom = new QWidget(this);
    auto* zoomRow = new QHBoxLayout(zoom);
    zoomRow->setContentsMargins(12, 4, 12, 4);
    m_zoomOut = new QToolButton(zoom);
    m_zoomOut->setObjectName(QStringLiteral("zoomOutButton"));
    m_zoomOut->setAutoRaise(true);
    m_zoomValue = new QPushButton(zoom);
    m_zoomValue->setObjectName(QStringLiteral("zoomResetButton"));
    m_zoomValue->setProperty("variant", QStringLiteral("text"));
    m_zoomIn = new QToolButton(zoom);
    m_zoomIn->setObjectName(QStringLiteral("zoomInButton"));
    m_zoomIn->setAutoRaise(true);
    zoomRow->addWidget(m_zoomOut);
    zoomRow->addStretch();
    zoomRow->addWidget(m_zoomValue);
    zoomRow->addStretch();
    zoomRow->addWidget(m_zoomIn);
    column->addWidget(zoom);
    connect(m_zoomOut, &QToolButton::clicked, this, [this] {
        if (auto* settings = RootScope::of(this) ? RootScope::of(this)->holder<SettingsBloc>() : nullptr)
            zoomTo(clampZoom(settings->state().zoom - 0.1));
    });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] {
        if (auto* settings = RootScope::of(this) ? RootScope::of(this)->holder<SettingsBloc>() : nullptr)
            zoomTo(clampZoom(settings->state().zoom + 0.1));
    });
    connect(m_zoomValue, &QPushButton::clicked, this, [this] { zoomTo(1.0); });

    column->addWidget(menuDivider(this));
    m_profile = new MenuRow(icons::rounded("person"), {}, [this] {
        const QPointer<Navigation> navigation = Navigation::of(this);
        m_close();
        if (navigation)
            navigation->push(QStringLiteral("/profile"));
    }, this);
    m_profile->setObjectName(QStringLiteral("profileMenuProfile"));
    column->addWidget(m_profile);
    m_feedback = new MenuRow(icons::rounded("feedback"), {}, [this, feedback = std::move(feedback)] {
        m_close();
        if (feedback)
            feedback();
    }, this);
    m_feedback->setObjectName(QStringLiteral("profileMenuFeedback"));
    column->addWidget(m_feedback);
    column->addWidget(menuDivider(this));
    // Sign-out asks first and leaves the menu open meanwhile.
    m_signOut = new MenuRow(icons::rounded("logout"), {}, [this] { showConfirmLogoutDialog(this); }, this);
    m_signOut->setObjectName(QStringLiteral("profileMenuSignOut"));
    column->addWidget(m_signOut);

    refresh();
}

void ProfileMenuPanel::connectSettings()
{
    if (m_connected)
        return;
    if (auto* scope = RootScope::of(this)) {
        if (auto* settings = scope->holder<SettingsBloc>()) {
            connect(settings, &SettingsBloc::stateChanged, this, [this] { refresh(); });
            connect(scope, &RootScope::themeChanged, this, [this] { refresh(); });
            m_connected = true;
        }
    }
}

void ProfileMenuPanel::refresh()
{
    connectSettings();
    const auto& t = storesTexts(this);
    const RootScope* scope = RootScope::of(this);
    const SettingsBloc* settings = scope ? scope->holder<SettingsBloc>() : nullptr;
    const ThemeMode mode = settings ? settings->state().themeMode : ThemeMode::system;
    const QString code = settings ? settings->state().locale : QString();
    const double zoom = settings ? settings->state().zoom : 1.0;

    m_languageHeader->setTitle(t.appBarActions().language().language());
    m_languageHeader->setTrailing(m_languages->isVisible() ? MenuRow::Trailing::collapse : MenuRow::Trailing::expand);
    const QString names[] = {t.appBarActions().language().arabic(), t.appBarActions().language().english(),
                             t.appBarActions().language().french()};
    for (int i = 0; i < 3; ++i) {
        m_languageRows[std::size_t(i)]->setTitle(names[i]);
        m_languageRows[std::size_t(i)]->setTrailing(code == QLatin1String(kLanguageCodes[i]) ? MenuRow::Trailing::check
                                                                                           : MenuRow::Trailing::none);
    }
    m_themeHeader->setIcon(themeIcon(mode));
    m_themeHeader->setTitle(themeName(this, mode));
    m_themeHeader->setTrailing(m_themes->isVisible() ? MenuRow::Trailing::collapse : MenuRow::Trailing::expand);
    for (int i = 0; i < 3; ++i) {
        m_themeRows[std::size_t(i)]->setTitle(themeName(this, kThemeModes[i]));
        m_themeRows[std::size_t(i)]->setTrailing(kThemeModes[i] == mode ? MenuRow::Trailing::check
                                                                         : MenuRow::Trailing::none);
    }

    const Theme& theme = RootScope::themeOf(this);
    m_zoomOut->setIcon(glyphIcon(icons::rounded("remove"), theme.colors.onSurface, 20));
    m_zoomIn->setIcon(glyphIcon(icons::rounded("add"), theme.colors.onSurface, 20));
    if (m_zoomOut->icon().isNull() || !iconFontsAvailable())
        m_zoomOut->setText(QStringLiteral("−"));
    if (m_zoomIn->icon().isNull() || !iconFontsAvailable())
        m_zoomIn->setText(QStringLiteral("+"));
    m_zoomOut->setToolTip(t.appBarActions().zoom().decreaseZoom());
    m_zoomIn->setToolTip(t.appBarActions().zoom().increaseZoom());
    m_zoomOut->setEnabled(zoom > kZoomMin + 0.0001);
    m_zoomIn->setEnabled(zoom < kZoomMax - 0.0001);
    m_zoomValue->setText(QString::number(std::lround(zoom * 100)) + QLatin1Char('%'));

    m_profile->setTitle(t.appBarActions().profile());
    m_feedback->setTitle(t.appBarActions().feedback());
    m_signOut->setTitle(t.app().auth().user().signOut());
    for (auto* line : findChildren<QFrame*>(QStringLiteral("menuDivider"))) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, theme.dividerColor);
        line->setPalette(palette);
    }
    updateGeometry();
}

void ProfileMenuPanel::chooseLanguage(const QString& code)
{
    QPointer<RootScope> scope = RootScope::of(this);
    m_close();
    // After the current frame, so that the menu has closed before the texts change.
    QMetaObject::invokeMethod(
        scope.data(),
        [scope, code] {
            if (scope)
                if (auto* settings = scope->holder<SettingsBloc>())
                    settings->setLocale(code);
        },
        Qt::QueuedConnection);
}

void ProfileMenuPanel::chooseTheme(int index)
{
    if (auto* scope = RootScope::of(this))
        if (auto* settings = scope->holder<SettingsBloc>())
            settings->add(settings_event::SetTheme{kThemeModes[index], QColor::fromRgba(kBrandColor)});
}

void ProfileMenuPanel::zoomTo(double zoom)
{
    if (auto* scope = RootScope::of(this))
        if (auto* settings = scope->holder<SettingsBloc>())
            settings->add(settings_event::ZoomChanged{zoom});
}

void ProfileMenuPanel::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16);
    p.fillPath(shape, theme.colors.surfaceContainer);
    p.setPen(QPen(withOpacity(theme.colors.outlineVariant, 0.6), 1));
    p.drawPath(shape);
}

void ProfileMenuPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

void ProfileMenuPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

}  // namespace selvo::ui
