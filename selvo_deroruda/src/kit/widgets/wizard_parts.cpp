#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace selvo::ui {

FlexGrid::FlexGrid(int columns, int spacing, QList<QWidget*> children, std::optional<int> rowSpacing,
                   std::optional<int> columnSpacing, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("flexGrid"));
    if (children.isEmpty() || columns <= 0) {
        setFixedSize(0, 0);
        return;
    }
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(columnSpacing.value_or(spacing));
    grid->setVerticalSpacing(rowSpacing.value_or(spacing));
    for (int i = 0; i < children.size(); ++i)
        grid->addWidget(children[i], i / columns, i % columns, Qt::AlignTop);
    m_rows = int((children.size() + columns - 1) / columns);
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    for (QWidget* child : children)
        child->setSizePolicy(QSizePolicy::Ignored, child->sizePolicy().verticalPolicy());
}

QSize FlexGrid::sizeHint() const
{
    return m_rows == 0 ? QSize(0, 0) : QWidget::sizeHint();
}

// --- choice card ---

WizardChoiceCard::WizardChoiceCard(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(m_options.meta.isEmpty() ? 72 : 92);
    setAccessibleName(m_options.title + QStringLiteral(". ") + m_options.description);
    setProperty("focusRadius", 16);  // the kit's focus mark follows the card's corners
    if (m_options.onTap)
        chooseOnKeys(this, m_options.onTap, [this] { return m_options.selected; });
    // Ours from the start, so it goes with the card even if the card is never painted.
    if (m_options.leading)
        m_options.leading->setParent(this);
}

void WizardChoiceCard::setSelected(bool selected)
{
    m_options.selected = selected;
    update();
}

void WizardChoiceCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_options.onTap)
        m_options.onTap();
}

void WizardChoiceCard::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    const ColorScheme& c = theme.colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -5);
    const QPainterPath shape = roundedRect(frame, 16);
    if (m_options.selected) {
        paintShadow(p, shape, 4, withOpacity(c.primary, 0.12));
        p.fillPath(shape, withOpacity(c.primaryContainer.isValid() ? c.primaryContainer : c.primary, 0.35));
        p.setPen(QPen(c.primary, 2));
    } else {
        p.fillPath(shape, c.surface);
        p.setPen(QPen(withOpacity(c.outlineVariant, 0.6), 1));
    }
    p.drawPath(shape);

    const Qt::LayoutDirection dir = layoutDirection();
    const QRectF inner = frame.adjusted(16, 14, -16, -14);
    // Selection dot at the end edge.
    const QRectF dot = mirrored(QRectF(inner.right() - 22, inner.center().y() - 11, 22, 22), inner, dir);
    if (m_options.selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(c.primary);
        p.drawEllipse(dot);
        paintGlyph(p, dot, icons::check(), c.onPrimary, 14);
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(timesOpacity(c.outline, 0.6), 1.5));
        p.drawEllipse(dot.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    double x = inner.left();
    if (m_options.leading) {
        const QSize ls = m_options.leading->sizeHint();
        m_options.leading->setGeometry(
            mirrored(QRectF(x, inner.center().y() - ls.height() / 2.0, ls.width(), ls.height()), inner, dir).toRect());
        m_options.leading->show();
        x += ls.width() + 16;
    }
    const double textRight = inner.right() - 22 - 8;
    QFont titleFont = theme.text.titleMedium.withWeight(700).font();
    QFont descFont = theme.text.bodySmall.font();
    QFont metaFont = theme.text.labelSmall.font();
    metaFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    const QFontMetricsF tfm(titleFont), dfm(descFont), mfm(metaFont);
    double y = inner.top();
    const double total = tfm.height() + 4 + dfm.height() * 1.35 + (m_options.meta.isEmpty() ? 0 : 6 + mfm.height());
    y = inner.center().y() - total / 2;
    auto text = [&](const QFont& f, const QColor& col, const QString& s, double top, double h, double left,
                    double right) {
        p.setFont(f);
        p.setPen(col);
        const QRectF r = mirrored(QRectF(left, top, right - left, h), inner, dir);
        p.drawText(r, Qt::AlignVCenter | startSide(dir),
                   elidedInOwnDirection(QFontMetricsF(f), s, r.width()));
    };
    double titleRight = textRight;
    if (!m_options.badge.isEmpty()) {
        QFont badgeFont = theme.text.labelSmall.withWeight(700).font();
        const double bw = QFontMetricsF(badgeFont).horizontalAdvance(m_options.badge) + 16;
        const double tw = std::min(tfm.horizontalAdvance(m_options.title), textRight - x - bw - 8);
        const QRectF badge = mirrored(QRectF(x + tw + 8, y + (tfm.height() - 18) / 2, bw, 18), inner, dir);
        p.fillPath(roundedRect(badge, 999), c.primary);
        p.setFont(badgeFont);
        p.setPen(c.onPrimary);
        p.drawText(badge, Qt::AlignCenter, m_options.badge);
        titleRight = x + tw;
    }
    text(titleFont, c.onSurface, m_options.title, y, tfm.height(), x, titleRight);
    y += tfm.height() + 4;
    text(descFont, c.onSurfaceVariant, m_options.description, y, dfm.height() * 1.35, x, textRight);
    y += dfm.height() * 1.35;
    if (!m_options.meta.isEmpty())
        text(metaFont, withOpacity(c.onSurfaceVariant, 0.8), m_options.meta, y + 6, mfm.height(), x, textRight);
}

// --- template card ---

LandingPageTemplateCard::LandingPageTemplateCard(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setCursor(Qt::PointingHandCursor);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    setAccessibleName(m_options.name);
    setProperty("focusRadius", kCardBorderRadius);
    if (m_options.onTap)
        tapOnKeys(this, m_options.onTap);  // a picker's tile picks and closes: Enter is its tap
}

void LandingPageTemplateCard::setPreview(const QPixmap& preview)
{
    m_preview = preview;
    update();
}

void LandingPageTemplateCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_options.onTap)
        m_options.onTap();
}

void LandingPageTemplateCard::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    const ColorScheme& c = theme.colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = roundedRect(r, kCardBorderRadius);
    p.save();
    p.setClipPath(shape);
    if (!m_preview.isNull()) {
        const QSizeF scaled = QSizeF(m_preview.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
        p.drawPixmap(QRectF(r.center().x() - scaled.width() / 2, r.center().y() - scaled.height() / 2, scaled.width(),
                            scaled.height()),
                     m_preview, m_preview.rect());
    } else {
        p.fillRect(r, c.surfaceContainerHighest);
        const double iconTop = r.center().y() - (m_options.name.isEmpty() ? 16 : 28);
        paintGlyph(p, QRectF(r.center().x() - 16, iconTop, 32, 32), icons::thin(0xE836), c.onSurfaceVariant, 32);
    }
    if (!m_options.name.isEmpty()) {
        QFont f = theme.text.labelSmall.withWeight(600).font();
        const double h = QFontMetricsF(f).lineSpacing() * 2 + 16;
        const QRectF band(r.left(), r.bottom() - h, r.width(), h);
        QLinearGradient fade(band.topLeft(), band.bottomLeft());
        fade.setColorAt(0, withOpacity(c.surfaceContainerHighest, 0));
        fade.setColorAt(1, c.surfaceContainerHighest);
        p.fillRect(band, fade);
        p.setFont(f);
        p.setPen(c.onSurface);
        p.drawText(band.adjusted(8, 8, -8, -8), Qt::AlignBottom | Qt::AlignHCenter | Qt::TextWordWrap, m_options.name);
    }
    if (m_options.selected) {
        const QRectF check(r.right() - 8 - 34, r.top() + 8, 34, 34);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(check);
        paintGlyph(p, check, icons::rounded("check_circle"), c.primary, 30);
        p.fillRect(r, withOpacity(c.primary, 0.2));
    }
    p.restore();
    p.setPen(QPen(withAlpha(c.outline, 50), 1));
    p.drawPath(shape);
}

// --- price badge ---

AiPriceBadge::AiPriceBadge(double price, QString currencyLabel, AiPriceBadgeTone tone, QWidget* parent)
    : QWidget(parent), m_price(price), m_currency(std::move(currencyLabel)), m_tone(tone)
{
    setObjectName(QStringLiteral("aiPriceBadge"));
    QFont f = RootScope::themeOf(nullptr).text.labelSmall.withWeight(600).withSize(11).font();
    setFont(f);
    // A pill as large as its text: a taller row (a button's label) would
    // stretch it into a circle.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Another language groups the digits otherwise: the pill takes the new width.
    onLanguageChange(this, [this] {
        updateGeometry();
        update();
    });
}

QString AiPriceBadge::priceText() const
{
    return dinarsDigits(m_price, RootScope::translationsOf(this));
}

QSize AiPriceBadge::sizeHint() const
{
    return {QFontMetrics(font()).horizontalAdvance(priceText()) + 16 + 4 + 12, 20};
}

void AiPriceBadge::paintEvent(QPaintEvent*)
{
    const ColorScheme& c = RootScope::themeOf(this).colors;
    const QColor fg = m_tone == AiPriceBadgeTone::onFilled ? c.onPrimary : c.onSurfaceVariant;
    const QColor bg = m_tone == AiPriceBadgeTone::onFilled ? withOpacity(c.onPrimary, 0.22) : c.surfaceContainerHighest;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(rect(), 999), bg);
    const QRectF inner = QRectF(rect()).adjusted(8, 0, -8, 0);
    const int tw = QFontMetrics(font()).horizontalAdvance(priceText());
    const Qt::LayoutDirection dir = layoutDirection();
    p.setPen(fg);
    p.setFont(font());
    p.drawText(mirrored(QRectF(inner.left(), 0, tw, height()), inner, dir), Qt::AlignCenter, priceText());
    paintGlyph(p, mirrored(QRectF(inner.left() + tw + 4, (height() - 12) / 2.0, 12, 12), inner, dir),
               icons::thin(0xE2DE), fg, 12);
}

// --- wizard bottom bar ---

namespace {

// The next button holds a row (label and price badge) when priced: it asks for
// the row's width, not its own empty text's.
class RowSizedButton final : public QPushButton {
public:
    [[nodiscard]] QSize sizeHint() const override
    {
        if (!layout())
            return QPushButton::sizeHint();
        const QSize row = layout()->sizeHint();
        return {row.width(), std::max(QPushButton::sizeHint().height(), row.height())};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return layout() ? sizeHint() : QPushButton::minimumSizeHint(); }
};

}  // namespace

SelvoWizardBottomBar::SelvoWizardBottomBar(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("wizardBottomBar"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 0, 24, 24);
    outer->addStretch(1);
    SelvoCard::Options cardOptions;
    cardOptions.blur = 10;
    cardOptions.radius = 100;
    auto* card = new SelvoCard(cardOptions);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    card->contentLayout()->addLayout(row);
    m_back = new QPushButton;
    m_back->setObjectName(QStringLiteral("wizardBack"));
    m_back->setProperty("variant", QStringLiteral("text"));
    m_next = new RowSizedButton;
    m_next->setObjectName(QStringLiteral("wizardNext"));
    m_next->setProperty("variant", QStringLiteral("filled"));
    m_next->setLayoutDirection(Qt::LeftToRight);
    markMainAction(m_next);  // Enter in a step's field goes on
    row->addWidget(m_back);
    row->addWidget(m_next);
    outer->addWidget(card);
    outer->addStretch(1);
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (m_options.canGoBack && m_options.onBack)
            m_options.onBack();
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_options.canGoNext && !m_options.busy && m_options.onNext)
            m_options.onNext();
    });
    render();
}

void SelvoWizardBottomBar::setOptions(Options options)
{
    m_options = std::move(options);
    render();
}

void SelvoWizardBottomBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        render();
}

bool SelvoWizardBottomBar::showsPriceChip() const
{
    return !m_options.busy && m_options.price && !m_options.currencyLabel.isEmpty();
}

void SelvoWizardBottomBar::render()
{
    const ColorScheme& c = RootScope::themeOf(this).colors;
    const bool rtl = isRightToLeft();
    m_back->setText(m_options.backLabel);
    m_back->setIcon(glyphIcon(icons::thin(0xE138, true), c.primary, 18, rtl));
    m_back->setEnabled(m_options.canGoBack);
    m_next->setEnabled(m_options.canGoNext && !m_options.busy);
    m_next->setToolTip(m_options.canGoNext ? QString() : m_options.whyNotNext);
    m_next->setIcon(glyphIcon(icons::thin(0xE13A, true), c.onPrimary, 18, rtl));
    // The price rides inside the next button: its label and the badge in a row.
    delete m_next->layout();
    delete m_badge;
    m_badge = nullptr;
    for (QLabel* old : m_next->findChildren<QLabel*>())
        delete old;
    if (!showsPriceChip()) {
        m_next->setText(m_options.nextLabel);
        m_next->setMinimumWidth(0);
        return;
    }
    m_next->setText(QString());
    m_next->setIcon(QIcon());
    auto* row = new QHBoxLayout(m_next);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    auto* label = new QLabel(m_options.nextLabel);
    label->setObjectName(QStringLiteral("wizardNextLabel"));
    label->setStyleSheet(QStringLiteral("color: rgba(%1,%2,%3,%4);")
                             .arg(c.onPrimary.red())
                             .arg(c.onPrimary.green())
                             .arg(c.onPrimary.blue())
                             .arg(c.onPrimary.alpha()));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge = new AiPriceBadge(*m_options.price, m_options.currencyLabel, AiPriceBadgeTone::onFilled);
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    row->addWidget(m_badge);
    m_next->updateGeometry();
}

}  // namespace selvo::ui
