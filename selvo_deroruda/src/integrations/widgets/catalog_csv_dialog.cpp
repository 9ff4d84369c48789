#include "selvo_deroruda/src/integrations/widgets/catalog_csv_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_integrations.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

using CsvTexts = i18n::TranslationsIntegrationsCatalogCsvAr;

const CsvTexts& csvTexts(const i18n::Translations& texts)
{
    return texts.integrations().catalogCsv();
}

// One of the dialog's texts, read again on a language switch.
Wording csvText(const QString& (CsvTexts::*text)() const)
{
    const CsvTexts& (*of)(const i18n::Translations&) = csvTexts;
    return sectionText(of, text);
}

struct PlatformCard {
    const QString& (CsvTexts::*name)() const;
    const char* value;
    const char* icon;
};
constexpr PlatformCard kPlatforms[] = {{&CsvTexts::tiktok, "tiktok", "music_note"},
                                       {&CsvTexts::facebook, "facebook", "thumb_up"},
                                       {&CsvTexts::both, "both", "join"}};

QColor accentOf(const Theme& theme, const QString& value)
{
    if (value == QLatin1String("tiktok"))
        return Qt::black;
    if (value == QLatin1String("facebook"))
        return QColor(0x18, 0x77, 0xF2);
    return theme.colors.primary;
}

QLabel* wrapped(QWidget* parent, const Wording& text, const TextStyle& style, const QColor& color = {})
{
    auto* label = new QLabel(parent);
    if (!text.isEmpty())
        showWording(label, text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(style.font());
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}

}  // namespace

CatalogCsvDialog::CatalogCsvDialog(Store store, QString initialPlatform, IntegrationsCallsRef calls, QWidget* parent)
    : QWidget(parent), m_store(std::move(store)), m_platform(std::move(initialPlatform)), m_calls(std::move(calls))
{
    setObjectName(QStringLiteral("catalogCsvDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setMaximumSize(600, 700);
    const Theme& theme = RootScope::themeOf(parent);
    setStyleSheet(QStringLiteral("#catalogCsvDialog { background: %1; border-radius: 20px; }")
                      .arg(theme.colors.surface.name()));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("catalogCsvHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#catalogCsvHeader { background: %1; border-top-left-radius: 20px; "
                                         "border-top-right-radius: 20px; }")
                              .arg(theme.colors.primaryContainer.name()));
    auto* headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(20, 16, 20, 16);
    headRow->setSpacing(12);
    headRow->addWidget(new GlyphView(icons::rounded("inventory_2"), theme.colors.onPrimaryContainer, 32, header));
    auto* headTexts = new QVBoxLayout;
    headTexts->addWidget(wrapped(header, csvText(&CsvTexts::title), theme.text.titleMedium.withWeight(600)));
    headTexts->addWidget(wrapped(header, csvText(&CsvTexts::line), theme.text.bodySmall,
                                 theme.colors.onPrimaryContainer));
    headRow->addLayout(headTexts, 1);
    outer->addWidget(header);

    auto* scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    column->addWidget(wrapped(body, csvText(&CsvTexts::choosePlatform), theme.text.titleSmall.withWeight(600)));
    auto* cards = new QHBoxLayout;
    cards->setSpacing(10);
    for (const PlatformCard& platform : kPlatforms) {
        auto* card = new QPushButton(body);
        showWording(card, csvText(platform.name), parent);
        card->setObjectName(QStringLiteral("catalogPlatform-") + QLatin1String(platform.value));
        card->setProperty("platform", QLatin1String(platform.value));
        card->setProperty("icon", QLatin1String(platform.icon));
        card->setMinimumHeight(64);
        card->setIconSize(QSize(22, 22));
        connect(card, &QPushButton::clicked, this,
                [this, value = QString::fromLatin1(platform.value)] { selectPlatform(value); });
        cards->addWidget(card, 1);
        m_cards << card;
    }
    column->addLayout(cards);
    column->addWidget(wrapped(body,
                              csvText(&CsvTexts::note),
                              theme.text.bodySmall, theme.colors.onSurfaceVariant));
    auto* generateRow = new QHBoxLayout;
    m_generate = new QPushButton(body);
    m_generate->setObjectName(QStringLiteral("catalogGenerate"));
    m_generate->setProperty("variant", QStringLiteral("filled"));
    m_generate->setMinimumHeight(44);
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
    markMainAction(m_generate);  // the platform cards beside it are buttons too
    generateRow->addWidget(m_generate, 1);
    auto* logo = new SelvoAnimatedLogo(body);
    logo->setFixedSize(24, 24);
    m_busy = logo;
    generateRow->addWidget(m_busy);
    column->addLayout(generateRow);

    m_result = new QWidget(body);
    m_result->setObjectName(QStringLiteral("catalogResult"));
    m_result->setAttribute(Qt::WA_StyledBackground);
    m_result->setStyleSheet(QStringLiteral("#catalogResult { border: 1px solid #43A047; border-radius: 12px; }"));
    auto* result = new QVBoxLayout(m_result);
    result->setContentsMargins(14, 12, 14, 12);
    auto* done = new QHBoxLayout;
    done->addWidget(new GlyphView(icons::checkCircleOutline(), QColor(0x43, 0xA0, 0x47), 20, m_result));
    done->addWidget(wrapped(m_result, csvText(&CsvTexts::linkMade), theme.text.bodyMedium.withWeight(600)), 1);
    result->addLayout(done);
    m_link = new QLabel(m_result);
    m_link->setObjectName(QStringLiteral("catalogLink"));
    m_link->setTextFormat(Qt::PlainText);
    m_link->setWordWrap(true);
    m_link->setLayoutDirection(Qt::LeftToRight);
    m_link->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_link->setFont(QFont(QStringLiteral("monospace")));
    result->addWidget(m_link);
    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(glyphIcon(icons::copy(), theme.colors.primary, 18), QString(), m_result);
    showWording(copy, csvText(&CsvTexts::copy), parent);
    copy->setObjectName(QStringLiteral("catalogCopy"));
    copy->setProperty("variant", QStringLiteral("outlined"));
    connect(copy, &QPushButton::clicked, this, [this] {
        UrlLauncher::of(this)->copyText(downloadUrl());
        showPlainSuccessSnackBar(this, csvText(&CsvTexts::linkCopied));
    });
    auto* open = new QPushButton(glyphIcon(icons::rounded("open_in_new"), theme.colors.onPrimary, 18),
                                 QString(), m_result);
    showWording(open, csvText(&CsvTexts::openLink), parent);
    open->setObjectName(QStringLiteral("catalogOpen"));
    open->setProperty("variant", QStringLiteral("filled"));
    connect(open, &QPushButton::clicked, this, [this] {
        // Only a secure address goes to the browser.
        const QUrl url(downloadUrl());
        const bool secure = url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
        if (!secure || !UrlLauncher::of(this)->launchExternal(url))
            showWarningSnackBar(this, csvText(&CsvTexts::cannotOpen), std::chrono::milliseconds(4000));
    });
    buttons->addWidget(copy, 1);
    buttons->addWidget(open, 1);
    result->addLayout(buttons);
    m_note = wrapped(m_result, {}, theme.text.bodySmall, theme.colors.onSurfaceVariant);
    m_note->setObjectName(QStringLiteral("catalogDescription"));
    result->addWidget(m_note);
    column->addWidget(m_result);
    column->addStretch(1);
    scroll->setWidget(body);
    relayoutWithScrollContent(this, scroll);  // the result box shows after the answer
    outer->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 8, 20, 16);
    footer->addStretch(1);
    auto* close = new QPushButton(this);
    showWording(close, [](const i18n::Translations& t) { return t.app().general().close(); }, parent);
    close->setObjectName(QStringLiteral("catalogClose"));
    close->setProperty("variant", QStringLiteral("text"));
    connect(close, &QPushButton::clicked, this, [this] {
        if (Route* route = Route::of(this))
            route->dismiss();
    });
    footer->addWidget(close);
    outer->addLayout(footer);
    refresh();
}

void CatalogCsvDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

QSize CatalogCsvDialog::sizeHint() const
{
    // As tall as what it holds; it grows when the result box comes, and its body scrolls in a shorter window.
    return {560, heightHoldingScrollContent(this, m_scroll)};
}

QString CatalogCsvDialog::downloadUrl() const
{
    if (!m_answer || !(*m_answer)["downloadUrl"].isString())
        return {};
    return QString::fromStdString((*m_answer)["downloadUrl"]->get<std::string>());
}

void CatalogCsvDialog::selectPlatform(const QString& platform)
{
    m_platform = platform;
    m_answer.reset();
    m_generation.cancel();
    m_generating = false;
    refresh();
}

void CatalogCsvDialog::generate()
{
    if (m_generating)
        return;
    run();
}

QCoro::Task<> CatalogCsvDialog::run()
{
    const ScopedRequest request = m_generation.start();
    m_generating = true;
    refresh();
    std::optional<Json> answer;
    std::exception_ptr failure;
    try {
        auto asking = m_calls->generateCatalogCsv(m_platform, QString::fromStdString(m_store.id));
        answer = co_await std::move(asking);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!request)
        co_return;  // another platform was chosen, or the dialog went
    m_generating = false;
    if (answer) {
        m_answer = std::move(answer);
        showFloatingSnackBar(this, csvText(&CsvTexts::linkReceived), QColor(0x43, 0xA0, 0x47));
    } else {
        showFloatingSnackBar(this, [why = failureWording(failure)](const i18n::Translations& t) { return csvTexts(t).linkFailed(why.in(t)); },
                             RootScope::themeOf(this).colors.error, std::chrono::milliseconds(5000));
    }
    refresh();
}

void CatalogCsvDialog::refresh()
{
    const Theme& theme = RootScope::themeOf(this);
    for (QPushButton* card : m_cards) {
        const QString value = card->property("platform").toString();
        const bool chosen = value == m_platform;
        const QColor accent = accentOf(theme, value);
        const QColor tint = chosen ? QColor(accent.red(), accent.green(), accent.blue(), 30) : QColor(Qt::transparent);
        card->setChecked(chosen);
        card->setIcon(glyphIcon(icons::rounded(card->property("icon").toString().toLatin1().constData()),
                                chosen ? accent : theme.colors.onSurfaceVariant, 22));
        card->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: %2px solid %3; border-radius: 12px; "
                                           "font-weight: %4; color: %5; }")
                                .arg(tint.name(QColor::HexArgb))
                                .arg(chosen ? 2 : 1)
                                .arg((chosen ? accent : theme.colors.outlineVariant).name())
                                .arg(chosen ? 700 : 400)
                                .arg(theme.colors.onSurface.name()));
    }
    m_generate->setEnabled(!m_generating);
    const CsvTexts& t = csvTexts(RootScope::translationsOf(this));
    m_generate->setText(m_generating ? t.gettingLink() : t.getLink());
    m_generate->setIcon(m_generating ? QIcon() : glyphIcon(icons::rounded("link"), theme.colors.onPrimary, 18));
    m_busy->setVisible(m_generating);
    m_result->setVisible(m_answer.has_value());
    m_link->setText(downloadUrl());
    const Json description = m_answer ? (*m_answer)["description"] : Json();
    m_note->setVisible(description.isString());
    m_note->setText(description.isString() ? QString::fromStdString(description->get<std::string>()) : QString());
}

void showCatalogCsvDialog(QWidget* context, const Store& store, const QString& platform, IntegrationsCallsRef calls)
{
    auto* dialog = new CatalogCsvDialog(store, platform, std::move(calls), context);
    auto* route = new DialogRoute(Route::Options{}, dialog);
    route->setObjectName(QStringLiteral("catalogCsvDialogRoute"));
    route->open(OverlayHost::rootOf(context));
}

}  // namespace selvo::ui::integrations
