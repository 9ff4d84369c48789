#include "selvo_deroruda/src/shell/profile/profile_parts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/profile/profile_texts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

ProfileAvatar::ProfileAvatar(std::optional<QString> url, QWidget* parent) : QWidget(parent), m_url(std::move(url))
{
    setObjectName(QStringLiteral("profilePhoto"));
    setFixedSize(100, 100);
}

void ProfileAvatar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_connected || !m_url || m_url->isEmpty())
        return;
    m_connected = true;
    ImageCache* cache = ImageCache::of(this);
    connect(cache, &ImageCache::loaded, this, [this](const QString& loaded) {
        if (m_url && loaded == *m_url)
            update();
    });
    cache->load(*m_url);
}

void ProfileAvatar::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    p.fillPath(circle, theme.colors.surfaceContainerHighest);
    const std::optional<QImage> image =
        m_url && !m_url->isEmpty() ? ImageCache::of(this)->image(*m_url, size() * devicePixelRatioF()) : std::nullopt;
    if (image) {
        p.setClipPath(circle);
        const QSizeF scaled = QSizeF(image->size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled), *image);
        return;
    }
    paintGlyph(p, QRectF(rect()), icons::rounded("person"), theme.colors.onSurfaceVariant, 50);
}

namespace profile_parts {

std::optional<QString> formatPasskeyDate(const std::optional<QString>& text)
{
    const std::optional<QString> unknown;
    if (!text)
        return unknown;
    QDateTime moment = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(*text, Qt::ISODate);
    if (!moment.isValid())
        return unknown;
    // The date as written, whatever the local zone.
    static const QRegularExpression datePart(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2}))"));
    const auto match = datePart.match(*text);
    if (!match.hasMatch())
        return unknown;
    return QStringLiteral("%1/%2/%3").arg(match.captured(1).toInt()).arg(match.captured(2).toInt()).arg(match.captured(3).toInt());
}

QString passkeyTitle(const Json& passkey, std::size_t index)
{
    const Json name = passkey["deviceName"];
    if (name->is_string() && !name->get<std::string>().empty())
        return QString::fromStdString(name->get<std::string>());
    return QStringLiteral("Passkey %1").arg(index + 1);
}

namespace {

class ConfirmBox final : public QWidget {
public:
    ConfirmBox(const Wording& title, const Wording& text, const Wording& yes, const Wording& no, QWidget* context)
    {
        setObjectName(QStringLiteral("profileConfirm"));
        setFixedWidth(360);
        const Theme& theme = RootScope::themeOf(context);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 16);
        column->setSpacing(12);
        auto* heading = new QLabel(this);
        showWording(heading, title, context);
        heading->setFont(theme.text.titleLarge.withWeight(700).font());
        column->addWidget(heading);
        auto* body = new QLabel(this);
        showWording(body, text, context);
        body->setObjectName(QStringLiteral("profileConfirmText"));
        body->setWordWrap(true);
        column->addWidget(body);
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        auto* noButton = new QPushButton(this);
        showWording(noButton, no, context);
        noButton->setObjectName(QStringLiteral("profileConfirmNo"));
        noButton->setProperty("variant", QStringLiteral("text"));
        auto* yesButton = new QPushButton(this);
        showWording(yesButton, yes, context);
        yesButton->setObjectName(QStringLiteral("profileConfirmYes"));
        yesButton->setProperty("variant", QStringLiteral("filled"));
        actions->addWidget(noButton);
        actions->addWidget(yesButton);
        column->addLayout(actions);
        connect(noButton, &QPushButton::clicked, this, [this] {
            if (Route* route = Route::of(this))
                route->close(false);
        });
        connect(yesButton, &QPushButton::clicked, this, [this] {
            if (Route* route = Route::of(this))
                route->close(true);
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF(rect()), 24), RootScope::themeOf(this).colors.surfaceContainerHigh);
    }
};

}  // namespace

QCoro::Task<bool> askConfirmation(QWidget* context, Wording title, Wording text, Wording yes, Wording no)
{
    OverlayHost* host = OverlayHost::rootOf(context);
    if (!host)
        co_return false;
    auto* route = new DialogRoute(Route::Options{}, new ConfirmBox(title, text, yes, no, context));
    route->open(host);
    auto result = route->result<bool>();
    const std::optional<bool> answer = co_await result;
    co_return answer.value_or(false);
}

QWidget* sectionHeading(const char* icon, const QString& text, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* row = new QWidget(parent);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(16, 4, 16, 0);
    box->setSpacing(16);
    box->addWidget(new GlyphView(icons::rounded(icon), theme.colors.onSurfaceVariant, 22, row));
    auto* label = new QLabel(text, row);
    label->setFont(theme.text.titleSmall.font());
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    box->addWidget(label, 1);
    return row;
}

QWidget* listRow(const char* icon, QWidget* title, const QString& subtitle, QWidget* trailing, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* row = new QWidget(parent);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(16, 8, 8, 8);
    box->setSpacing(16);
    box->addWidget(new GlyphView(icons::rounded(icon), theme.colors.onSurfaceVariant, 22, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Latin texts (names, ids) still start at the start edge in right to left.
    const Qt::Alignment start = (parent->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    title->setParent(row);
    if (auto* label = qobject_cast<QLabel*>(title))
        label->setAlignment(start | Qt::AlignVCenter);
    texts->addWidget(title);
    if (!subtitle.isEmpty()) {
        auto* sub = new QLabel(subtitle, row);
        sub->setWordWrap(true);
        sub->setAlignment(start | Qt::AlignVCenter);
        sub->setFont(theme.text.bodySmall.font());
        sub->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
        texts->addWidget(sub);
    }
    box->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(row);
        box->addWidget(trailing);
    }
    return row;
}

QToolButton* iconButton(const char* icon, const QString& name, QWidget* parent, const QString& tooltip)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIcon(glyphIcon(icons::rounded(icon), theme.colors.primary, 20));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(tooltip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QWidget* divider(int indent, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* holder = new QWidget(parent);
    auto* box = new QHBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->addSpacing(indent);  // at the start edge, either direction
    auto* line = new QFrame(holder);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(theme.dividerColor.name(QColor::HexArgb)));
    box->addWidget(line, 1);
    return holder;
}

}  // namespace profile_parts

}  // namespace selvo::ui
