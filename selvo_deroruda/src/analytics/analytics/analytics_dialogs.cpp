#include "selvo_deroruda/src/analytics/analytics/analytics_dialogs.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_parts.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui::analytics {

namespace {

class Dot final : public QWidget {
public:
    Dot(QColor color, QWidget* parent) : QWidget(parent), m_color(color) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(rect());
    }

private:
    QColor m_color;
};

// A tappable row: leading mark, title over subtitle.
class ChoiceTile final : public QWidget {
public:
    ChoiceTile(const ChoiceRow& row, std::function<void()> onTap, const QWidget* textsFrom, QWidget* parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 8, 12, 8);
        layout->setSpacing(12);
        if (row.dot) {
            layout->addWidget(new Dot(row.glyphColor, this));
        } else {
            auto* circle = new SelvoCard(SelvoCard::Options{.color = QColor(row.glyphColor.red(), row.glyphColor.green(),
                                                                            row.glyphColor.blue(), 30),
                                                            .radius = 18,
                                                            .side = QColor(Qt::transparent)},
                                         this);
            circle->setFixedSize(36, 36);
            circle->contentLayout()->setContentsMargins(7, 7, 7, 7);
            circle->setChild(new GlyphView(icons::rounded(row.glyph.toLatin1().constData()), row.glyphColor, 22));
            layout->addWidget(circle);
        }
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = makeLabel(QString(), 14, 600, {}, this);
        showWording(title, row.title, textsFrom);
        texts->addWidget(title);
        if (!row.subtitle.isEmpty()) {
            auto* subtitle = makeLabel(QString(), 12, 400, Qt::gray, this);
            showWording(subtitle, row.subtitle, textsFrom);
            texts->addWidget(subtitle);
        }
        layout->addLayout(texts, 1);
        // A Tab stop: Space and Enter choose the row as a click does.
        tapOnKeys(this, [this] {
            if (const std::function<void()> tap = m_onTap)
                tap();
        });
        setProperty("focusRadius", 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!underMouse())
            return;
        QPainter p(this);
        QColor hover = RootScope::themeOf(this).colors.primary;
        hover.setAlpha(20);
        p.fillRect(rect(), hover);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

}  // namespace

QCoro::Task<std::optional<int>> showChoiceDialog(QWidget* context, Wording title, int height, std::vector<ChoiceRow> rows)
{
    OverlayHost* host = OverlayHost::rootOf(context);
    if (!host)
        co_return std::nullopt;
    auto* card = new SelvoCard;
    card->setObjectName(QStringLiteral("choiceDialog"));
    card->setFixedWidth(380);
    card->contentLayout()->setContentsMargins(8, 16, 8, 8);
    auto* heading = makeLabel(QString(), 17, 700, {}, card);
    showWording(heading, std::move(title), context);
    heading->setObjectName(QStringLiteral("choiceDialogTitle"));
    heading->setContentsMargins(12, 0, 12, 4);
    card->contentLayout()->addWidget(heading);
    auto* scroll = new QScrollArea(card);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(height);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* route = new DialogRoute({}, card);
    QPointer<Route> routeGuard(route);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* tile = new ChoiceTile(rows[i], [routeGuard, i] {
            if (routeGuard)
                routeGuard->close(int(i));
        }, context, list);
        tile->setObjectName(QStringLiteral("choice%1").arg(i));
        column->addWidget(tile);
    }
    column->addStretch();
    scroll->setWidget(list);
    card->contentLayout()->addWidget(scroll);
    auto* cancel = new QPushButton(card);
    showWording(cancel, [](const i18n::Translations& t) { return t.app().general().cancel(); }, context);
    cancel->setObjectName(QStringLiteral("choiceCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    QObject::connect(cancel, &QPushButton::clicked, card, [routeGuard] {
        if (routeGuard)
            routeGuard->dismiss();
    });
    card->contentLayout()->addWidget(cancel, 0, Qt::AlignRight);
    route->open(host);
    co_return co_await route->result<int>();
}

}  // namespace selvo::ui::analytics
