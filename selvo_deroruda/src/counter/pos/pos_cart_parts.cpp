// The parts of the cart side the point of sale lays out around its panel: its
// snack bars, the category chips and the narrow layout's cart bar.
#include "selvo_deroruda/src/counter/pos/pos_cart_parts.h"

#include "selvo_deroruda/src/counter/pos/pos_catalogue.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>

namespace selvo::ui::pos {

namespace {

const QString kPosTag = QStringLiteral("pos");

QColor snackColour(const Theme& theme, PosSnack kind)
{
    switch (kind) {
    case PosSnack::info:
        return theme.colors.primary;
    case PosSnack::warning:
        return QColor(0xFB, 0x8C, 0x00);
    case PosSnack::error:
        return theme.colors.error;
    case PosSnack::success:
        return QColor(0x43, 0xA0, 0x47);
    }
    return theme.colors.primary;
}

const char* snackGlyph(PosSnack kind)
{
    switch (kind) {
    case PosSnack::info:
        return "info";
    case PosSnack::warning:
        return "warning";
    case PosSnack::error:
        return "error";
    case PosSnack::success:
        return "check_circle";
    }
    return "info";
}

// The cart icon with the number of lines in a badge (none for an empty cart).
QIcon cartIcon(const QColor& colour, int lines)
{
    QPixmap pixmap(QSize(30, 26) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paintGlyph(p, QRectF(0, 2, 24, 24), icons::rounded("shopping_cart"), colour, 22);
    if (lines > 0) {
        const QRectF badge(14, 0, 16, 16);
        p.setBrush(QColor(0xE5, 0x39, 0x35));
        p.setPen(Qt::NoPen);
        p.drawEllipse(badge);
        QFont font;
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter, QString::number(lines));
    }
    return QIcon(pixmap);
}

}  // namespace

void showPosSnackBar(QWidget* context, Wording text, PosSnack kind, std::optional<SnackBarAction> action)
{
    RootScope* scope = RootScope::of(context);
    if (!scope)
        return;
    if (kind == PosSnack::info)
        scope->snackBars()->withdraw(kPosTag);
    const Theme& theme = scope->theme();
    const QColor background = snackColour(theme, kind);
    const QColor foreground = getContrastColor(background);
    const char* glyph = snackGlyph(kind);
    SnackContent content(std::function<QWidget*()>([text = std::move(text), glyph, foreground] {
        auto* row = new QWidget;
        auto* box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(10);
        auto* icon = new QLabel(row);
        icon->setPixmap(glyphIcon(icons::rounded(glyph), foreground, 22).pixmap(22, 22));
        auto* label = new QLabel(row);
        showWording(label, text);
        label->setObjectName(QStringLiteral("posSnackText"));
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(foreground.name()));
        box->addWidget(icon);
        box->addWidget(label, 1);
        return row;
    }));
    const milliseconds duration(kind == PosSnack::error ? 10000 : kind == PosSnack::warning ? 5000 : 3000);
    showSnackBar(context, content, SnackBarOptions{std::move(action), background, duration, kPosTag});
}

namespace {

// The category's photo as the chip's round avatar, once the image cache has it.
void showChipPhoto(QPushButton* chip, const QString& address)
{
    constexpr int side = 22;
    chip->setIconSize(QSize(side, side));
    auto apply = [chip = QPointer<QPushButton>(chip), address] {
        const std::optional<QImage> image = NetworkImageCache::instance().image(address);
        if (!chip || !image || image->isNull())
            return;
        const qreal dpr = chip->devicePixelRatioF();
        QPixmap round(QSize(side, side) * dpr);
        round.setDevicePixelRatio(dpr);
        round.fill(Qt::transparent);
        QPainter p(&round);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(0, 0, side, side));
        p.setClipPath(circle);
        const QSizeF cover = QSizeF(image->size()).scaled(QSizeF(side, side), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF((side - cover.width()) / 2, (side - cover.height()) / 2, cover.width(), cover.height()),
                    *image);
        p.end();
        chip->setIcon(QIcon(round));
    };
    if (NetworkImageCache::instance().image(address))
        apply();
    else
        NetworkImageCache::instance().load(address, chip, apply);
}

}  // namespace

QWidget* buildChips(const List<EmbaddedCategory>& categories, const QString& selected, const QString& allLabel,
                    std::function<void(const QString&)> onSelect)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("posChipRow"));
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(8, 4, 8, 4);
    box->setSpacing(8);
    auto add = [&](const QString& label, const QString& name, const std::optional<std::string>& photo, bool checked) {
        auto* chip = new QPushButton(label, row);
        chip->setObjectName(QStringLiteral("posChip"));
        chip->setProperty("category", name);
        chip->setCheckable(true);
        chip->setChecked(checked);
        chip->setProperty("variant", checked ? QStringLiteral("tonal") : QStringLiteral("outlined"));
        chip->setFixedHeight(30);
        if (photo && !photo->empty())
            showChipPhoto(chip, QString::fromStdString(*photo));
        QObject::connect(chip, &QPushButton::clicked, chip, [onSelect, name, checked] {
            // A selected category chip deselects to All.
            onSelect(checked ? QString() : name);
        });
        box->addWidget(chip);
    };
    add(allLabel, QString(), std::nullopt, selected.isEmpty());
    for (const EmbaddedCategory& category : categories) {
        const QString name = QString::fromStdString(category.name);
        add(name, name, category.photoUrl, selected == name);
    }
    box->addStretch();
    return row;
}

CartBar::CartBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("posCartBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("posCartBarButton"));
    m_button->setProperty("variant", QStringLiteral("filled"));
    m_button->setMinimumHeight(44);
    m_button->setIconSize(QSize(30, 26));
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (onOpen)
            onOpen();
    });
    m_avatars = new QWidget(this);
    m_avatars->setFixedHeight(40);
    m_avatars->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_button, 1);
    row->addWidget(m_avatars);
}

int CartBar::avatarCount() const
{
    return int(std::min<std::size_t>(m_lines.size(), 3));
}

QString CartBar::moreText() const
{
    return m_lines.size() > 3 ? QStringLiteral("+%1").arg(m_lines.size() - 3) : QString();
}

void CartBar::setCart(const std::vector<OrderItem>& lines, const QString& label, bool enabled)
{
    m_lines = lines;
    const Theme& theme = RootScope::themeOf(this);
    m_button->setText(label);
    m_button->setIcon(cartIcon(theme.colors.onPrimary, int(lines.size())));
    m_button->setEnabled(enabled);
    const int circles = avatarCount() + (lines.size() > 3 ? 1 : 0);
    m_avatars->setVisible(circles > 0);
    m_avatars->setFixedWidth(circles > 0 ? 36 + 20 * (circles - 1) : 0);
    update();
}

void CartBar::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The raised bar.
    QPainterPath bar;
    bar.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 16, 16);
    p.fillPath(bar.translated(0, 2), withOpacity(theme.colors.shadow, 0.18));
    p.fillPath(bar, theme.colors.surfaceContainerHigh);
    if (m_lines.empty() || !m_avatars->isVisible())
        return;
    const QRectF strip = m_avatars->geometry();
    auto circleAt = [&](double fromRight) { return QRectF(strip.right() - fromRight - 36, strip.top() + 2, 36, 36); };
    if (m_lines.size() > 3) {
        const QRectF more = circleAt(60);
        p.setBrush(theme.colors.surface);
        p.setPen(Qt::NoPen);
        p.drawEllipse(more);
        p.setBrush(theme.colors.primary);
        p.drawEllipse(more.adjusted(2, 2, -2, -2));
        QFont font = theme.text.labelSmall.withWeight(700).font();
        p.setFont(font);
        p.setPen(theme.colors.onPrimary);
        p.drawText(more, Qt::AlignCenter, moreText());
    }
    // The first line's avatar lies on top, at the right edge.
    for (int i = avatarCount() - 1; i >= 0; --i) {
        const QRectF circle = circleAt(20.0 * i);
        p.setBrush(theme.colors.surface);
        p.setPen(Qt::NoPen);
        p.drawEllipse(circle);
        paintProductPicture(p, circle.adjusted(2, 2, -2, -2), m_lines[std::size_t(i)].productPhotoUrl, this, 16);
    }
}

void withdrawPosSnackBars(QWidget* context)
{
    if (RootScope* scope = RootScope::of(context))
        scope->snackBars()->withdraw(kPosTag);
}

}  // namespace selvo::ui::pos
