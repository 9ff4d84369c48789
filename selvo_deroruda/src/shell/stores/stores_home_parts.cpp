#include "selvo_deroruda/src/shell/stores/stores_home_parts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/i18n/strings_image_landing_page_gen.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/i18n/strings_voice_gen.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/text_fit.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/shell/stores/stores_settings.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace selvo::ui {

namespace {

constexpr double kTextGap = 2;

// A badge glyph in a tinted rounded square.
class GlyphBadge final : public QWidget {
public:
    GlyphBadge(Glyph glyph, QWidget* parent) : QWidget(parent), m_glyph(std::move(glyph)) { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF(rect()), 10), withOpacity(theme.colors.primary, 0.1));
        paintGlyph(p, QRectF(rect()), m_glyph, theme.colors.primary, 22);
    }

private:
    Glyph m_glyph;
};

// A square tile with its picture covering it and the label on it.
class PictureTile final : public QWidget {
public:
    PictureTile(stores_settings::AiTile kind, QColor from, QColor to, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_kind(kind)
        , m_url(stores_settings::aiTilePicture(kind))
        , m_from(from)
        , m_to(to)
        , m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setProperty("focusRadius", 16);
        tapOnKeys(this, [this] {
            if (m_onTap)
                m_onTap();
        });
        NetworkImageCache::instance().load(m_url, this, [this] { update(); });
    }
    void setLabel(QString label)
    {
        m_label = std::move(label);
        update();
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPainterPath shape = roundedRect(QRectF(rect()), 16);
        p.setClipPath(shape);
        QLinearGradient ground(0, 0, width(), height());
        ground.setColorAt(0, withOpacity(m_from, 0.18));
        ground.setColorAt(1, withOpacity(m_to, 0.18));
        p.fillPath(shape, theme.cardColor);
        p.fillPath(shape, ground);
        const auto picture = NetworkImageCache::instance().image(m_url);
        const bool landing = m_kind == stores_settings::AiTile::landingPage;
        if (picture) {
            if (landing) {
                // Across the full width at the bottom.
                const QImage scaled = picture->scaledToWidth(width(), Qt::SmoothTransformation);
                p.drawImage(QPointF(0, height() - scaled.height()), scaled);
            } else {
                const QImage cover = picture->scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
                p.drawImage(QPointF((width() - cover.width()) / 2.0, (height() - cover.height()) / 2.0), cover);
            }
        }
        if (landing) {
            QFont font(QStringLiteral("IBM Plex Sans Arabic"));
            font.setWeight(QFont::Medium);
            font.setPixelSize(24);
            const int room = width() - 12;
            const int advance = QFontMetrics(font).horizontalAdvance(m_label);
            if (advance > room && advance > 0)
                font.setPixelSize(std::max(8, 24 * room / advance));
            p.setFont(font);
            p.setPen(theme.colors.onSurface);
            p.drawText(QRectF(6, 8, width() - 12, 34), Qt::AlignHCenter | Qt::AlignTop, m_label);
        } else {
            QLinearGradient shade(0, height() * 0.55, 0, height());
            shade.setColorAt(0, QColor(0, 0, 0, 0));
            shade.setColorAt(1, QColor(0, 0, 0, picture ? 150 : 0));
            p.fillRect(rect(), shade);
            // One line: smaller type before an ellipsis.
            const QRectF label(6, height() - 30, width() - 12, 24);
            p.setFont(shrunkToFit(theme.text.labelLarge.withWeight(600).font(), m_label, label.width(), 11));
            p.setPen(picture ? QColor(Qt::white) : theme.colors.onSurface);
            p.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter,
                       elidedInOwnDirection(QFontMetricsF(p.font()), m_label, label.width()));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    stores_settings::AiTile m_kind;
    QString m_url;
    QColor m_from;
    QColor m_to;
    std::function<void()> m_onTap;
    QString m_label;
};

}  // namespace

QString roleName(StoreMemberRole role)
{
    switch (role) {
    case StoreMemberRole::viewer:
        return QStringLiteral("viewer");
    case StoreMemberRole::confermer:
        return QStringLiteral("confermer");
    case StoreMemberRole::editor:
        break;
    }
    return QStringLiteral("editor");
}

// --- HomeActionCard ---

HomeActionCard::HomeActionCard(Kind kind, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_onTap(std::move(onTap))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setObjectName(kind == Kind::createStore ? QStringLiteral("createStoreCard") : QStringLiteral("partnerProgramCard"));
    setProperty("focusRadius", kCardBorderRadius);
    tapOnKeys(this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

void HomeActionCard::setTexts(QString title, QString subtitle)
{
    m_title = std::move(title);
    m_subtitle = std::move(subtitle);
    updateGeometry();
    update();
}

void HomeActionCard::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    const auto& c = theme.colors;
    const bool filled = m_kind == Kind::createStore;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCardBorderRadius);
    p.fillPath(shape, filled ? c.primary : theme.cardColor);
    if (m_hover)
        p.fillPath(shape, withOpacity(filled ? c.onPrimary : c.primary, 0.06));
    if (!filled) {
        p.setPen(QPen(withAlpha(c.outline, 50), 1));
        p.drawPath(shape);
    }
    const Qt::LayoutDirection direction = layoutDirection();
    const bool rtl = direction == Qt::RightToLeft;
    const QRectF area(rect());
    const QRectF badge = mirrored(QRectF(12, (height() - 40) / 2.0, 40, 40), area, direction);
    const QColor ink = filled ? c.onPrimary : c.primary;
    p.fillPath(roundedRect(badge, 10), withOpacity(ink, filled ? 0.18 : 0.1));
    paintGlyph(p, badge, filled ? icons::rounded("add") : icons::rounded("handshake"), ink, 22);
    const QRectF chevron = mirrored(QRectF(width() - 12 - 20, (height() - 20) / 2.0, 20, 20), area, direction);
    paintGlyph(p, chevron, icons::rounded("chevron_right", true), filled ? c.onPrimary : withOpacity(c.onSurface, 0.3),
               20, rtl);
    const QRectF textBox = mirrored(QRectF(64, 12, std::max(0, width() - 64 - 40), height() - 24), area, direction);
    const Qt::Alignment start = startSide(direction);
    const QFont titleFont = theme.text.titleSmall.withWeight(700).font();
    const QStringList title = titleLinesAt(width());
    const double titleLine = QFontMetricsF(titleFont).lineSpacing();
    const double subtitleLine = QFontMetricsF(theme.text.bodySmall.font()).lineSpacing();
    // Title and subtitle as one block, centred in the card's height.
    double top = textBox.top() + std::max(0.0, (textBox.height() - title.size() * titleLine - kTextGap - subtitleLine) / 2);
    p.setFont(titleFont);
    p.setPen(filled ? c.onPrimary : c.primary);
    for (const QString& line : title) {
        p.drawText(QRectF(textBox.left(), top, textBox.width(), titleLine), int(start | Qt::AlignVCenter), line);
        top += titleLine;
    }
    p.setFont(theme.text.bodySmall.font());
    p.setPen(filled ? withOpacity(c.onPrimary, 0.85) : c.onSurfaceVariant);
    p.drawText(QRectF(textBox.left(), top + kTextGap, textBox.width(), subtitleLine), int(start | Qt::AlignVCenter),
               elidedInOwnDirection(p.fontMetrics(), m_subtitle, textBox.width()));
}

QStringList HomeActionCard::titleLinesAt(int width) const
{
    const Theme& theme = RootScope::themeOf(this);
    return wrappedInOwnDirection(theme.text.titleSmall.withWeight(700).font(), m_title, std::max(0, width - 64 - 40), 2);
}

int HomeActionCard::heightForWidth(int width) const
{
    const Theme& theme = RootScope::themeOf(this);
    const double title = QFontMetricsF(theme.text.titleSmall.withWeight(700).font()).lineSpacing();
    const double subtitle = QFontMetricsF(theme.text.bodySmall.font()).lineSpacing();
    const auto lines = std::max<qsizetype>(1, titleLinesAt(width).size());
    return std::max(72, int(std::ceil(24 + lines * title + kTextGap + subtitle)));
}

void HomeActionCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void HomeActionCard::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void HomeActionCard::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(event);
}

// --- PendingInviteCard ---

PendingInviteCard::PendingInviteCard(StoreInvite invite, std::function<void()> onAccept,
                                     std::function<void()> onDecline, QWidget* parent)
    : QWidget(parent)
    , m_invite(std::move(invite))
{
    const QString id = qtext(m_invite.id);
    setObjectName(QStringLiteral("pendingInvite_") + id);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SelvoCard(this);
    outer->addWidget(card);
    auto* column = card->contentLayout();
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new GlyphBadge(icons::rounded("mail"), card));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = new QLabel(card);
    m_name->setObjectName(QStringLiteral("inviteStoreName"));
    m_role = new QLabel(card);
    m_role->setObjectName(QStringLiteral("inviteRole"));
    names->addWidget(m_name);
    names->addWidget(m_role);
    head->addLayout(names, 1);
    column->addLayout(head);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_decline = new QPushButton(card);
    m_decline->setObjectName(QStringLiteral("declineInvite_") + id);
    m_decline->setProperty("variant", QStringLiteral("outlined"));
    m_accept = new QPushButton(card);
    m_accept->setObjectName(QStringLiteral("acceptInvite_") + id);
    m_accept->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(m_decline, 1);
    buttons->addWidget(m_accept, 1);
    column->addLayout(buttons);
    m_ring = new CircularProgress(m_accept);
    m_ring->setFixedSize(18, 18);
    m_ring->hide();
    connect(m_accept, &QPushButton::clicked, this, [onAccept = std::move(onAccept)] { onAccept(); });
    connect(m_decline, &QPushButton::clicked, this, [onDecline = std::move(onDecline)] { onDecline(); });
    refreshTexts();
}

void PendingInviteCard::setBusy(bool busy)
{
    m_busy = busy;
    m_accept->setEnabled(!busy);
    m_decline->setEnabled(!busy);
    m_ring->setVisible(busy);
    m_ring->move((m_accept->width() - m_ring->width()) / 2, (m_accept->height() - m_ring->height()) / 2);
    refreshTexts();
}

void PendingInviteCard::refreshTexts()
{
    const auto& t = storesTexts(this);
    const Theme& theme = RootScope::themeOf(this);
    m_name->setText(m_invite.store ? qtext(m_invite.store->name) : t.app().stores().views().storeFallbackName());
    m_name->setFont(theme.text.titleSmall.withWeight(600).font());
    m_role->setText(t.app().stores().views().role(roleName(m_invite.role)));
    m_role->setFont(theme.text.bodySmall.font());
    setLabelColor(m_role, theme.colors.onSurfaceVariant);
    m_decline->setText(t.settingsView().members().inviteAcceptance().decline());
    m_accept->setText(m_busy ? QString() : t.settingsView().members().inviteAcceptance().acceptInvitation());
}

void PendingInviteCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshTexts();
}

void PendingInviteCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refreshTexts();
}

// --- AiToolsGrid ---

AiToolsGrid::AiToolsGrid(std::function<void(const QString&)> go, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aiToolsGrid"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(4, 0, 4, 0);
    auto* icon = new QLabel(header);
    icon->setPixmap(glyphIcon(icons::rounded("auto_awesome"), Qt::black, 20).pixmap(20, 20));
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("aiToolsTitle"));
    headerRow->addWidget(icon);
    headerRow->addWidget(m_title);
    headerRow->addStretch();
    column->addWidget(new NiceMask(header, this));
    // Square tiles: the row's height comes from its width (heightForWidth).
    auto* row = new QWidget(this);
    auto* tiles = new QHBoxLayout(row);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(8);
    using Tile = stores_settings::AiTile;
    auto* images = new PictureTile(Tile::generateImages, QColor(0x9C, 0x27, 0xB0), QColor(0xE9, 0x1E, 0x63),
                                           [go] { go(QStringLiteral("/tools/imageGen")); }, row);
    images->setObjectName(QStringLiteral("aiToolGenerateImages"));
    auto* voice = new PictureTile(Tile::voiceOver, QColor(0xFF, 0xC1, 0x07), QColor(0xFF, 0xEB, 0x3B),
                                          [go] { go(QStringLiteral("/tools/voiceGen")); }, row);
    voice->setObjectName(QStringLiteral("aiToolVoiceOver"));
    auto* landing = new PictureTile(Tile::landingPage, QColor(0x21, 0x96, 0xF3), QColor(0x00, 0xBC, 0xD4),
                                            [go] { go(QStringLiteral("/tools/imageLandingPageGen")); }, row);
    landing->setObjectName(QStringLiteral("aiToolLandingPage"));
    for (auto* tile : {images, voice, landing}) {
        tiles->addWidget(tile, 1);
        m_tileList.push_back(tile);
    }
    column->addWidget(row);
    refreshTexts();
}

void AiToolsGrid::refreshTexts()
{
    const auto& t = storesTexts(this);
    m_title->setText(t.app().stores().views().aiTools().aiTools());
    m_title->setFont(RootScope::themeOf(this).text.titleSmall.withWeight(700).font());
    const QString labels[] = {t.app().stores().views().aiTools().generateImages(), t.voiceGen().voiceOver(),
                              t.imageLandingPageGen().landingPage()};
    for (std::size_t i = 0; i < m_tileList.size() && i < 3; ++i)
        static_cast<PictureTile*>(m_tileList[i])->setLabel(labels[i]);
}

void AiToolsGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshTexts();
}

void AiToolsGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refreshTexts();
}

// --- StoresEmptyState ---

StoresEmptyState::StoresEmptyState(std::function<void()> onCreate, std::function<void()> onTutorial, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("storesEmptyState"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(12);
    column->setAlignment(Qt::AlignHCenter);
    struct Circle final : QWidget {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent*) override
        {
            const Theme& theme = RootScope::themeOf(this);
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(withOpacity(theme.colors.primary, 0.1));
            p.drawEllipse(QRectF(rect()));
            paintGlyph(p, QRectF(rect()), icons::rounded("storefront"), theme.colors.primary, 40);
        }
    };
    auto* circle = new Circle(this);
    circle->setFixedSize(88, 88);
    column->addWidget(circle, 0, Qt::AlignHCenter);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("emptyStateTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    m_text = new QLabel(this);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    m_create = new QPushButton(this);
    m_create->setObjectName(QStringLiteral("emptyStateCreateStore"));
    m_create->setProperty("variant", QStringLiteral("filled"));
    m_create->setMaximumWidth(200);
    m_create->setMinimumHeight(40);
    column->addWidget(m_create, 0, Qt::AlignHCenter);
    m_tutorial = new QPushButton(this);
    m_tutorial->setObjectName(QStringLiteral("watchTutorialVideo"));
    m_tutorial->setProperty("variant", QStringLiteral("text"));
    column->addWidget(m_tutorial, 0, Qt::AlignHCenter);
    connect(m_create, &QPushButton::clicked, this, [onCreate = std::move(onCreate)] { onCreate(); });
    connect(m_tutorial, &QPushButton::clicked, this, [onTutorial = std::move(onTutorial)] { onTutorial(); });
    refreshTexts();
}

void StoresEmptyState::refreshTexts()
{
    const auto& t = storesTexts(this);
    const Theme& theme = RootScope::themeOf(this);
    m_title->setText(t.app().stores().views().createYourFirstStore());
    m_title->setFont(theme.text.headlineSmall.withWeight(700).font());
    m_text->setText(t.app().stores().views().startYourECommerceJourneyBy());
    m_text->setFont(theme.text.bodyMedium.font());
    setLabelColor(m_text, theme.colors.onSurfaceVariant);
    m_create->setText(t.app().stores().form().createStore());
    m_create->setIcon(glyphIcon(icons::rounded("add"), theme.colors.onPrimary, 18));
    m_tutorial->setText(t.app().stores().views().watchTutorialVideo());
    m_tutorial->setIcon(glyphIcon(icons::rounded("play_circle"), theme.colors.primary, 18));
}

void StoresEmptyState::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshTexts();
}

void StoresEmptyState::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refreshTexts();
}

// --- StoresErrorState ---

StoresErrorState::StoresErrorState(std::function<void()> onRetry, std::function<void()> onSupport, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("storesErrorState"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addStretch();
    // Its picture is drawn the first time it shows: most starts never show it.
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("errorIcon"));
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setMinimumHeight(56);
    column->addWidget(m_icon);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("errorMessage"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_retry = new QPushButton(this);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setProperty("variant", QStringLiteral("filled"));
    m_support = new QPushButton(this);
    m_support->setObjectName(QStringLiteral("supportButton"));
    m_support->setProperty("variant", QStringLiteral("outlined"));
    buttons->addWidget(m_retry);
    buttons->addWidget(m_support);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    connect(m_retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] { onRetry(); });
    connect(m_support, &QPushButton::clicked, this, [onSupport = std::move(onSupport)] { onSupport(); });
    refreshTexts();
}

void StoresErrorState::setMessage(std::optional<QString> message)
{
    m_message = std::move(message);
    refreshTexts();
}

QString StoresErrorState::message() const
{
    return m_text->text();
}

void StoresErrorState::refreshTexts()
{
    const auto& t = storesTexts(this);
    const Theme& theme = RootScope::themeOf(this);
    m_text->setText(m_message ? shownStoresError(this, *m_message) : t.app().stores().views().errorOccurredWhileLoadingStoresPlease());
    m_text->setFont(theme.text.bodyLarge.font());
    m_retry->setText(t.app().stores().views().retry());
    m_retry->setIcon(glyphIcon(icons::rounded("refresh"), theme.colors.onPrimary, 18));
    m_support->setText(t.app().stores().views().support());
    m_support->setIcon(glyphIcon(icons::rounded("support_agent"), theme.colors.primary, 18));
}

void StoresErrorState::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_icon->pixmap().isNull())
        m_icon->setPixmap(glyphIcon(icons::error(), QColor(0xE5, 0x39, 0x35), 56).pixmap(56, 56));
    refreshTexts();
}

void StoresErrorState::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refreshTexts();
}

// --- Wordmark ---

Wordmark::Wordmark(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wordmark"));
}

QSize Wordmark::sizeHint() const
{
    const QFont font = RootScope::themeOf(this).text.titleMedium.withWeight(800).font();
    return {12 + 8 + QFontMetrics(font).horizontalAdvance(storesTexts(this).app().title()), 20};
}

// The name's width changes with the language: the bar gives it the new one.
void Wordmark::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange)
        updateGeometry();
}

void Wordmark::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Qt::LayoutDirection direction = layoutDirection();
    const QRectF mark = mirrored(QRectF(0, (height() - 20) / 2.0, 12, 20), QRectF(rect()), direction);
    paintSelvoLogo(p, mark, SelvoLogo{.color = theme.colors.primary});
    const QRectF name = mirrored(QRectF(20, 0, width() - 20, height()), QRectF(rect()), direction);
    p.setFont(theme.text.titleMedium.withWeight(800).font());
    p.setPen(theme.colors.onSurface);
    p.drawText(name, startSide(direction) | Qt::AlignVCenter,
               storesTexts(this).app().title());
}

}  // namespace selvo::ui
