#include "selvo_deroruda/src/tools/import/import_tools_page.h"

#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/tools/import/import_widgets.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace selvo::ui::import {

namespace {

struct Platform {
    QString title;
    QString description;
    QString asset;  // a logo picture, or empty for the glyph
    const char* glyph;
    QColor glyphColor;
    QColor color;
    const char* segment;
};

// The icon on a tile tinted with the card's colour.
class PlatformIcon final : public QWidget {
public:
    PlatformIcon(const Platform& platform, QWidget* parent) : QWidget(parent), m_platform(platform)
    {
        setFixedSize(59, 59);
        if (!platform.asset.isEmpty())
            m_picture = QPixmap(platform.asset);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(m_platform.color, 0.1));
        painter.drawRoundedRect(rect(), 14, 14);
        const QRectF icon(12, 12, 35, 35);
        if (!m_picture.isNull())
            painter.drawPixmap(icon.toRect(), m_picture);
        else
            paintGlyph(painter, icon, icons::rounded(m_platform.glyph), m_platform.glyphColor, 35);
    }

private:
    Platform m_platform;
    QPixmap m_picture;
};

}  // namespace

ImportToolsPage::ImportToolsPage(QString location, QWidget* parent)
    : QWidget(parent), m_location(std::move(location)), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("importToolsPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    new WindowResizeWatch(this, [this] {
        const bool wide = !isCompact(this);
        if (wide != m_wide || !m_content) {
            m_wide = wide;
            build();
        }
    });
    build();
}

void ImportToolsPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        build();
}

void ImportToolsPage::build()
{
    const auto& texts = RootScope::translationsOf(this).app().general().import();
    const Theme& theme = RootScope::themeOf(this);
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(importTitleBar(texts.title(), m_content));

    auto* scroll = new QScrollArea(m_content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("importToolsBody"));
    auto* bodyColumn = new QVBoxLayout(body);
    const int margin = m_wide ? 24 : 16;
    bodyColumn->setContentsMargins(margin, margin, margin, margin);
    bodyColumn->setSpacing(12);
    // The heading stays Arabic in every language; the line under it follows the language.
    auto* heading = importLabel(QStringLiteral("اختر منصة الاستيراد"), 24, 700, {}, body);
    heading->setObjectName(QStringLiteral("importToolsHeading"));
    heading->setAlignment(Qt::AlignCenter);
    auto* line = importLabel(texts.selectPlatformDescription(), 16, 400, theme.colors.onSurfaceVariant, body);
    line->setAlignment(Qt::AlignCenter);
    bodyColumn->addWidget(heading);
    bodyColumn->addWidget(line);
    bodyColumn->addSpacing(12);

    const std::vector<Platform> platforms{
        {texts.importFromWooCommerce(), texts.importFromWooCommerceDescription(),
         QStringLiteral(":/assets/integrations/woocomerce/icon.png"), "storefront", {}, QColor(0x96588A), "/woocommerce"},
        {texts.importFromFoorweb(), texts.importFromFoorwebDescription(), {}, "storefront", theme.colors.onSurfaceVariant,
         theme.colors.primary, "/foorweb"},
        {texts.importFromStoreino(), texts.importFromStoreinoDescription(), {}, "storefront",
         theme.colors.onSurfaceVariant, QColor(0x4CAF50), "/storeino"},
        {texts.importFromYouCan(), texts.importFromYouCanDescription(),
         QStringLiteral(":/assets/integrations/youcan/icon.png"), "storefront", {}, QColor(0x6366F1), "/youcan"},
        {texts.importFromLightfunnels(), texts.importFromLightfunnelsDescription(), {}, "shopping_basket",
         QColor(0x00B2FF), QColor(0x00B2FF), "/lightfunnels"},
    };
    auto* cards = new QWidget(body);
    cards->setObjectName(QStringLiteral("platformCards"));
    // Two 360-wide cards and their gap: the row stays centred within 800.
    cards->setMaximumWidth(m_wide ? 2 * 360 + 16 : QWIDGETSIZE_MAX);
    QLayout* flow = m_wide ? static_cast<QLayout*>(new FlowLayout(cards, 16, 16)) : new QVBoxLayout(cards);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(16);
    std::vector<SelvoCard*> made;
    for (const Platform& platform : platforms) {
        const QString target = m_location + QString::fromLatin1(platform.segment);
        const auto open = [this, target] {
            if (Navigation* navigation = Navigation::of(this))
                navigation->go(target);
        };
        auto* card = new SelvoCard(SelvoCard::Options{theme.colors.surface, 18, theme.dividerColor, 1, {}, 100, false, open},
                                   cards);
        card->setObjectName(QStringLiteral("platformCard-") + QString::fromLatin1(platform.segment + 1));
        card->setCursor(Qt::PointingHandCursor);
        if (m_wide)
            card->setFixedWidth(360);
        auto* content = card->contentLayout();
        content->setContentsMargins(20, 20, 20, 20);
        content->setSpacing(10);
        content->addWidget(new PlatformIcon(platform, card), 0, Qt::AlignLeading);
        content->addWidget(importLabel(platform.title, 20, 700, {}, card));
        content->addWidget(importLabel(platform.description, 14, 400, theme.colors.onSurfaceVariant, card));
        content->addStretch(1);  // the button at the card's foot
        auto* start = new QPushButton(glyphIcon(icons::rounded("arrow_forward", true), Qt::white, 18, isRtl(this)),
                                      texts.startImport(), card);
        start->setObjectName(QStringLiteral("startImport"));
        start->setMinimumHeight(40);
        start->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 20px;"
                                            " padding: 8px 18px; font-weight: 600; text-align: center; }")
                                 .arg(platform.color.name()));
        connect(start, &QPushButton::clicked, card, open);
        content->addWidget(start);
        flow->addWidget(card);
        made.push_back(card);
    }
    // Side by side, every card is as tall as the tallest: icons, titles and buttons line up.
    if (m_wide) {
        int tallest = 0;
        for (SelvoCard* card : made)
            tallest = std::max(tallest, card->hasHeightForWidth() ? card->heightForWidth(360) : card->sizeHint().height());
        for (SelvoCard* card : made)
            card->setMinimumHeight(tallest);
    }
    auto* centre = new QHBoxLayout;
    if (m_wide)
        centre->addStretch(1);
    centre->addWidget(cards, 100);
    if (m_wide)
        centre->addStretch(1);
    bodyColumn->addLayout(centre);
    bodyColumn->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    m_layout->addWidget(m_content);
}

}  // namespace selvo::ui::import
