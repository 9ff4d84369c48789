#include "selvo_deroruda/src/counter/partner/send_money_parts.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::partner {

namespace {

QWidget* iconTile(const Glyph& icon, const QColor& ground, const QColor& color, int side, QWidget* parent,
                  GlyphView** view = nullptr)
{
    auto* tile = new QFrame(parent);
    tile->setFixedSize(side, side);
    tile->setStyleSheet(QStringLiteral("QFrame { background: %1; border-radius: 12px; }").arg(ground.name(QColor::HexArgb)));
    auto* box = new QHBoxLayout(tile);
    box->setContentsMargins(0, 0, 0, 0);
    auto* glyph = new GlyphView(icon, color, side / 2, tile);
    box->addWidget(glyph, 0, Qt::AlignCenter);
    if (view)
        *view = glyph;
    return tile;
}

}  // namespace

void showPhoto(QLabel* target, const QString& url, double radius, std::function<void()> onShown)
{
    static const char* const wanted = "photoUrlWanted";
    target->setProperty(wanted, url);
    if (url.isEmpty())
        return;
    auto apply = [target = QPointer<QLabel>(target), url, radius, onShown = std::move(onShown)] {
        const std::optional<QImage> image = NetworkImageCache::instance().image(url);
        if (!target || !image || image->isNull() || target->property(wanted).toString() != url)
            return;
        const QSize side = target->size();
        const qreal dpr = target->devicePixelRatioF();
        QPixmap picture(side * dpr);
        picture.setDevicePixelRatio(dpr);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(side)), radius, radius);
        p.setClipPath(clip);
        const QSizeF cover = QSizeF(image->size()).scaled(QSizeF(side), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF((side.width() - cover.width()) / 2, (side.height() - cover.height()) / 2, cover.width(),
                           cover.height()),
                    *image);
        p.end();
        target->setPixmap(picture);
        if (onShown)
            onShown();
    };
    if (NetworkImageCache::instance().image(url))
        apply();
    else
        NetworkImageCache::instance().load(url, target, std::move(apply));
}

QToolButton* glyphButton(const QString& name, const Glyph& glyph, const QColor& colour, int size, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIconSize({size, size});
    button->setIcon(glyphIcon(glyph, colour, size));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

GlyphButton::GlyphButton(const QString& name, const char* variant, const Glyph& glyph, const QColor& colour,
                         QWidget* parent)
    : QPushButton(parent), m_glyph(glyph), m_colour(colour)
{
    setObjectName(name);
    setProperty("variant", QString::fromLatin1(variant));
    setCursor(Qt::PointingHandCursor);
    setFont(RootScope::themeOf(parent).text.labelLarge.withWeight(600).font());
    setIconSize({18, 18});
    auto* spinner = new CircularProgress(this);
    spinner->setFixedSize(16, 16);
    spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner = spinner;
    m_spinner->hide();
    restyle();
}

void GlyphButton::setLabel(const QString& text)
{
    setText(text);
    setAccessibleName(text);
    placeSpinner();
}

QString GlyphButton::label() const
{
    return text();
}

void GlyphButton::setBusy(bool busy)
{
    m_busy = busy;
    m_spinner->setVisible(busy);
    restyle();
}

void GlyphButton::setColour(const QColor& colour)
{
    m_colour = colour;
    restyle();
}

QSize GlyphButton::sizeHint() const
{
    const QSize base = QPushButton::sizeHint();
    return {base.width(), std::max(base.height(), 40)};
}

void GlyphButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::LayoutDirectionChange)
        restyle();
}

void GlyphButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    placeSpinner();
}

void GlyphButton::restyle()
{
    const QColor shown = isEnabled() ? m_colour : withOpacity(RootScope::themeOf(this).colors.onSurface, 0.38);
    if (m_busy) {  // the spinner stands where the icon was
        QPixmap empty(iconSize());
        empty.fill(Qt::transparent);
        setIcon(QIcon(empty));
    } else {
        setIcon(glyphIcon(m_glyph, shown, 18, isRightToLeft()));
    }
    setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(shown.name(QColor::HexArgb)));
    placeSpinner();
}

// Where the style draws the icon: the icon and label centred as one group,
// the icon first in reading order.
void GlyphButton::placeSpinner()
{
    const int group = iconSize().width() + 4 + fontMetrics().horizontalAdvance(text());
    int x = (width() - group) / 2;
    if (isRightToLeft())
        x = width() - x - iconSize().width();
    m_spinner->move(x + 1, (height() - m_spinner->height()) / 2);
}

DialogHeader::DialogHeader(const Glyph& icon, QWidget* parent) : QWidget(parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(iconTile(icon, withOpacity(theme.colors.primary, 0.12), theme.colors.primary, 48, this));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setFont(theme.text.titleMedium.withWeight(700).font());
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("dialogSubtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(theme.text.bodySmall.font());
    m_subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    row->addLayout(column, 1);
}

void DialogHeader::setTexts(const QString& title, const QString& subtitle)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
}

RecipientCard::RecipientCard(const QString& name, bool changeable, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
    const Theme& theme = RootScope::themeOf(parent);
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                      .arg(name, withOpacity(theme.colors.primary, 0.06).name(QColor::HexArgb),
                           withOpacity(theme.colors.primary, 0.3).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(12);
    QWidget* tile = iconTile(icons::rounded("person"), withOpacity(theme.colors.primary, 0.14), theme.colors.primary,
                             44, this, &m_icon);
    m_photo = new QLabel(tile);
    m_photo->setObjectName(name + QStringLiteral("Photo"));
    m_photo->setGeometry(0, 0, 44, 44);
    m_photo->hide();
    row->addWidget(tile);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    m_title = new QLabel(this);
    m_title->setObjectName(name + QStringLiteral("Title"));
    m_title->setFont(theme.text.titleSmall.withWeight(700).font());
    titleRow->addWidget(m_title);
    m_check = new GlyphView(icons::rounded("check_circle"), theme.colors.primary, 18, this);
    titleRow->addWidget(m_check);
    titleRow->addStretch();
    column->addLayout(titleRow);
    m_lineRow = new QWidget(this);
    auto* line = new QHBoxLayout(m_lineRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    m_lineIcon = new GlyphView(icons::rounded("mail"), theme.colors.onSurfaceVariant, 14, m_lineRow);
    m_line = new QLabel(m_lineRow);
    m_line->setObjectName(name + QStringLiteral("Line"));
    m_line->setFont(theme.text.bodySmall.font());
    m_line->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    line->addWidget(m_lineIcon);
    line->addWidget(m_line, 1);
    column->addWidget(m_lineRow);
    row->addLayout(column, 1);
    if (changeable) {
        m_change = glyphButton(QStringLiteral("changeRecipientButton"), icons::rounded("edit"), theme.colors.primary, 20, this);
        row->addWidget(m_change);
    }
}

void RecipientCard::setContent(const Content& content)
{
    m_icon->setGlyph(content.icon);
    if (content.photoUrl != m_photoUrl) {
        m_photoUrl = content.photoUrl;
        m_photo->hide();
        m_icon->show();
        showPhoto(m_photo, m_photoUrl, 12, [this, url = m_photoUrl] {
            if (url != m_photoUrl)
                return;
            m_photo->show();
            m_icon->hide();
        });
    }
    m_title->setText(content.title);
    m_check->setVisible(content.confirmed);
    m_lineRow->setVisible(!content.line.isEmpty());
    m_line->setText(content.line);
    if (content.lineIcon)
        m_lineIcon->setGlyph(*content.lineIcon);
}

void RecipientCard::setChangeTooltip(const QString& text)
{
    if (m_change)
        m_change->setToolTip(text);
}

QString RecipientCard::title() const
{
    return m_title->text();
}

QString RecipientCard::line() const
{
    return m_lineRow->isHidden() ? QString() : m_line->text();
}

NoticeBanner::NoticeBanner(Kind kind, const QString& name, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
    const Theme& theme = RootScope::themeOf(parent);
    const QColor colour = kind == Kind::error ? theme.colors.error : theme.colors.primary;
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                      .arg(name, withOpacity(colour, 0.08).name(QColor::HexArgb),
                           withOpacity(colour, 0.3).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    if (kind == Kind::searching) {
        auto* spinner = new CircularProgress(this);
        spinner->setFixedSize(16, 16);
        row->addWidget(spinner);
    } else {
        row->addWidget(new GlyphView(icons::rounded("warning"), colour, 18, this));
    }
    m_text = new QLabel(this);
    m_text->setObjectName(name + QStringLiteral("Text"));
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    row->addWidget(m_text, 1);
}

void NoticeBanner::setText(const QString& text)
{
    m_text->setText(text);
}

QString NoticeBanner::text() const
{
    return m_text->text();
}

StepStack::StepStack(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

void StepStack::addWidget(QWidget* page)
{
    layout()->addWidget(page);
    m_pages.push_back(page);
    if (m_current < 0)
        m_current = 0;
    page->setVisible(m_pages.size() == 1);
}

void StepStack::setCurrentIndex(int index)
{
    if (index == m_current || index < 0 || index >= int(m_pages.size()))
        return;
    // The page coming shows before the one going hides, so the focus has a place to stay meanwhile.
    m_pages[std::size_t(index)]->show();
    m_pages[std::size_t(m_current)]->hide();
    m_current = index;
}

QWidget* StepStack::currentWidget() const
{
    return m_current >= 0 ? m_pages[std::size_t(m_current)] : nullptr;
}

}  // namespace selvo::ui::partner
