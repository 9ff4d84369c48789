// The AI agreement gate of the AI tools' pages and its dialog.

#include "selvo_deroruda/src/ai/ai_kit/ai_consent.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_ai_third_party_consent.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit_texts.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

Q_LOGGING_CATEGORY(lcAiConsent, "selvo.ui.aiConsent")

namespace selvo::ui {

namespace {

constexpr auto kConsentKey = "ai_third_party_consent_v1";
constexpr int kBodyWidth = 440;
constexpr int kSide = 24;  // the dialog's side padding

PreferencesStore* preferencesOf(const QObject* context)
{
    RootScope* scope = RootScope::of(context);
    return scope ? scope->holder<PreferencesStore>() : nullptr;
}

// The agreement dialog's card: title, three paragraphs, the privacy link,
// Decline and Agree. Closes its route with true or false; its texts follow
// the language.
class ConsentDialog final : public QWidget {
public:
    explicit ConsentDialog(const QObject* context, QString privacyPolicyUrl)
    {
        setObjectName(QStringLiteral("aiConsentDialog"));
        const Theme& theme = RootScope::themeOf(context);
        setFixedWidth(kBodyWidth + 2 * kSide);
        // The body scrolls the dialog's whole width, keeping the side padding
        // itself: its bar floats in that padding, clear of the text.
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 24, 0, 20);
        column->setSpacing(16);
        m_title = new QLabel(this);
        m_title->setObjectName(QStringLiteral("aiConsentTitle"));
        m_title->setWordWrap(true);
        m_title->setTextFormat(Qt::PlainText);
        m_title->setFont(theme.text.headlineSmall.font());
        m_title->setContentsMargins(kSide, 0, kSide, 0);
        column->addWidget(m_title);

        auto* body = new QWidget;
        m_paragraphs = new QVBoxLayout(body);
        m_paragraphs->setContentsMargins(kSide, 0, kSide, 0);
        m_paragraphs->setSpacing(12);
        for (std::size_t i = 0; i < m_paragraphTexts.size(); ++i) {
            auto* paragraph = new QLabel(body);
            paragraph->setObjectName(QStringLiteral("aiConsentParagraph%1").arg(i + 1));
            paragraph->setWordWrap(true);
            paragraph->setTextFormat(Qt::PlainText);
            paragraph->setFont(theme.text.bodyMedium.font());
            m_paragraphs->addWidget(paragraph);
            m_paragraphTexts[i] = paragraph;
        }
        m_link = new QPushButton(glyphIcon(icons::rounded("open_in_new"), theme.colors.primary, 18), QString(), body);
        m_link->setObjectName(QStringLiteral("aiConsentPrivacy"));
        m_link->setFlat(true);
        m_link->setCursor(Qt::PointingHandCursor);
        m_link->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent;"
                                             " padding: 6px 4px; }")
                                  .arg(theme.colors.primary.name()));
        connect(m_link, &QPushButton::clicked, this, [this, address = std::move(privacyPolicyUrl)] {
            const QUrl url(address);
            if (url.isValid() && !url.scheme().isEmpty())
                openLinkOrTell(this, url, {.external = true});
        });
        m_paragraphs->addSpacing(4);
        m_paragraphs->addWidget(m_link, 0, Qt::AlignLeading);
        m_paragraphs->addStretch(1);
        m_scroll = new VerticalScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("aiConsentBody"));
        m_scroll->setWidget(body);
        m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        m_scroll->setMinimumHeight(60);
        column->addWidget(m_scroll, 1);

        auto* actions = new QHBoxLayout;
        actions->setContentsMargins(kSide, 0, kSide, 0);
        actions->addStretch(1);
        m_decline = new QPushButton(this);
        m_decline->setObjectName(QStringLiteral("aiConsentDecline"));
        m_decline->setFlat(true);
        m_agree = new QPushButton(this);
        m_agree->setObjectName(QStringLiteral("aiConsentAgree"));
        m_agree->setDefault(true);
        m_agree->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 18px;"
                                              " padding: 0px 20px; }")
                                   .arg(theme.colors.primary.name(), theme.colors.onPrimary.name()));
        m_decline->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent;"
                                                " padding: 0px 16px; }")
                                     .arg(theme.colors.primary.name()));
        m_decline->setFixedHeight(40);
        m_agree->setFixedHeight(40);
        actions->addWidget(m_decline);
        actions->addWidget(m_agree);
        column->addLayout(actions);
        connect(m_decline, &QPushButton::clicked, this, [this] { finish(false); });
        connect(m_agree, &QPushButton::clicked, this, [this] { finish(true); });
        applyTexts(aiKitTranslations(context).app().aiThirdPartyConsent());
    }

    void finish(bool agreed)
    {
        if (Route* route = Route::of(this))
            route->close(agreed);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            applyTexts(aiKitTranslations(this).app().aiThirdPartyConsent());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF(rect()), 24), RootScope::themeOf(this).colors.surfaceContainerHigh);
    }

private:
    void applyTexts(const i18n::TranslationsAppAiThirdPartyConsentAr& t)
    {
        m_title->setText(t.aiFeaturesUseThirdPartyService());
        const QString paragraphs[] = {t.whenYouUseAiImageOr(), t.thisDataIsSentToGoogle(), t.weUseResultsOnlyToDeliver()};
        for (std::size_t i = 0; i < m_paragraphTexts.size(); ++i)
            m_paragraphTexts[i]->setText(paragraphs[i]);
        m_link->setText(t.privacyPolicy());
        m_decline->setText(t.decline());
        m_agree->setText(t.agree());
        updateGeometry();
        if (Route* route = Route::of(this))
            route->relayout();  // the dialog takes the height of the texts of this language
    }

public:
    // The whole text at the dialog's width: its route gives it that height, or
    // the window's when the window is lower, and the body scrolls then.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QMargins margins = layout()->contentsMargins();
        const int spacing = layout()->spacing();
        const int body = m_paragraphs->heightForWidth(kBodyWidth + 2 * kSide) + 4;
        const int height = margins.top() + m_title->heightForWidth(kBodyWidth + 2 * kSide) + spacing + body + spacing
                           + m_agree->height() + margins.bottom();
        return {kBodyWidth + 2 * kSide, height};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {kBodyWidth + 2 * kSide, 200}; }
    [[nodiscard]] int heightForWidth(int) const override { return sizeHint().height(); }

private:

    QLabel* m_title = nullptr;
    std::array<QLabel*, 3> m_paragraphTexts{};
    QPushButton* m_link = nullptr;
    QVBoxLayout* m_paragraphs = nullptr;
    VerticalScrollArea* m_scroll = nullptr;
    QPushButton* m_decline = nullptr;
    QPushButton* m_agree = nullptr;
};

// The agreement open in `host`, if any: every gate waits for the same one.
Route* openConsentRoute(const OverlayHost* host)
{
    for (Route* route : host->routes())
        if (route && !route->isCompleted() && route->content()
            && route->content()->objectName() == QLatin1String("aiConsentDialog"))
            return route;
    return nullptr;
}

// How many gates wait for `route`; the last one to go takes it down.
constexpr const char* kWaitingGates = "aiConsentWaitingGates";

void addWaitingGate(Route* route, int delta)
{
    route->setProperty(kWaitingGates, route->property(kWaitingGates).toInt() + delta);
}

}  // namespace

bool hasAiThirdPartyConsent(const QObject* context)
{
    const PreferencesStore* store = preferencesOf(context);
    return store && store->getBool(QString::fromLatin1(kConsentKey)).value_or(false);
}

void setAiThirdPartyConsent(const QObject* context)
{
    PreferencesStore* store = preferencesOf(context);
    if (!store)
        return;
    try {
        store->setBool(QString::fromLatin1(kConsentKey), true);
    } catch (const PreferencesError& error) {
        // The page still opens; the question comes again next time.
        qCWarning(lcAiConsent) << "consent not stored:" << error.what();
    }
}

QString aiPrivacyPolicyUrl() { return QStringLiteral(SELVO_PRIVACY_POLICY_URL); }

AiConsentGate::AiConsentGate(PageBuilder build, QWidget* parent) : QWidget(parent), m_build(std::move(build))
{
    setObjectName(QStringLiteral("aiConsentGate"));
    m_stack = new QStackedLayout(this);
    auto* progress = new QWidget(this);
    progress->setObjectName(QStringLiteral("aiConsentProgress"));
    progress->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(progress);
    column->addStretch(1);
    auto* bar = new QProgressBar(progress);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(160, 4);
    column->addWidget(bar, 0, Qt::AlignCenter);
    column->addStretch(1);
    m_stack->addWidget(progress);
}

void AiConsentGate::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // The progress page paints first; the answer comes from the event loop.
    QTimer::singleShot(0, this, [this] { checkConsent(); });
}

void AiConsentGate::checkConsent()
{
    const bool consented = hasAiThirdPartyConsent(this);
    m_checking = false;
    if (consented)
        showPage();
    else
        showConsentDialog();
}

AiConsentGate::~AiConsentGate()
{
    // The agreement goes with the last gate that waits for it.
    if (m_dialog && !m_dialog->isCompleted()) {
        addWaitingGate(m_dialog, -1);
        if (m_dialog->property(kWaitingGates).toInt() <= 0)
            m_dialog->dismiss();
    }
}

QCoro::Task<> AiConsentGate::showConsentDialog()
{
    OverlayHost* host = OverlayHost::rootOf(this);
    if (!host)
        co_return;
    Route* route = openConsentRoute(host);
    if (!route) {
        Route::Options options;
        options.barrierDismissible = false;
        auto* content = new ConsentDialog(this, aiPrivacyPolicyUrl());
        route = new DialogRoute(options, content);
        // Escape declines, as the dialog's own Decline does.
        route->setEscapeHandler([content = QPointer<ConsentDialog>(content)] {
            if (content)
                content->finish(false);
        });
        route->open(host);
    }
    m_dialog = route;
    addWaitingGate(route, 1);
    QPointer<AiConsentGate> guard(this);
    const std::optional<bool> agreed = co_await route->result<bool>();
    if (!guard)
        co_return;  // left while asking: nothing stored, nowhere to go
    if (!agreed)
        co_return;  // taken down with the gates that waited for it
    if (agreed.value_or(false)) {
        setAiThirdPartyConsent(this);
        showPage();
        co_return;
    }
    if (Navigation* navigation = Navigation::of(this))
        navigation->go(QStringLiteral("/"));
}

void AiConsentGate::showPage()
{
    if (m_page)
        return;
    m_page = m_build ? m_build(this) : new QWidget(this);
    m_stack->addWidget(m_page);
    m_stack->setCurrentWidget(m_page);
}

}  // namespace selvo::ui
