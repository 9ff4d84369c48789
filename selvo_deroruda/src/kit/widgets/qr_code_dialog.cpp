#include "selvo_deroruda/src/kit/widgets/qr_code_dialog.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <qrencode.h>

#include <QFontMetricsF>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

QrMatrix encodeQr(const QString& data)
{
    const QByteArray utf8 = data.toUtf8();
    QRcode* code = QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()), 0,
                                     QR_ECLEVEL_M);
    QrMatrix m;
    if (!code)
        return m;
    m.size = code->width;
    m.modules.resize(std::size_t(m.size * m.size));
    for (int i = 0; i < m.size * m.size; ++i)
        m.modules[std::size_t(i)] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return m;
}

QrCodeView::QrCodeView(QString data, QWidget* parent) : QWidget(parent), m_matrix(encodeQr(data))
{
    setObjectName(QStringLiteral("qrCode"));
    setFixedSize(250, 250);
}

void QrCodeView::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    if (m_matrix.size == 0) {
        paintGlyph(p, rect(), icons::error(), theme.colors.error, 48);
        return;
    }
    constexpr double quiet = 10;
    const double cell = (width() - 2 * quiet) / m_matrix.size;
    p.setPen(Qt::NoPen);
    p.setBrush(theme.colors.onSurface);
    for (int y = 0; y < m_matrix.size; ++y)
        for (int x = 0; x < m_matrix.size; ++x)
            if (m_matrix.dark(x, y))
                p.drawRect(QRectF(quiet + x * cell, quiet + y * cell, cell + 0.02, cell + 0.02));
}

namespace {

class RoundedBox final : public QWidget {
public:
    explicit RoundedBox(QColor color, double radius = 12) : m_color(color), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(rect(), m_radius), m_color);
    }

private:
    QColor m_color;
    double m_radius;
};

class FramedCode final : public QWidget {
public:
    explicit FramedCode(QColor frame) : m_frame(frame) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(m_frame, 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    QColor m_frame;
};

QLabel* elided(QWidget* owner, const QString& text, const QFont& font, int lines)
{
    auto* label = new QLabel(text, owner);
    label->setFont(font);
    label->setWordWrap(lines > 1);
    label->setMaximumHeight(QFontMetrics(font).lineSpacing() * lines + 2);
    return label;
}

}  // namespace

QRCodeDialog::QRCodeDialog(QrCodeDialogOptions options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("qrCodeDialog"));
}

bool QRCodeDialog::event(QEvent* e)
{
    if (e->type() == QEvent::Polish && !m_built && isPlacedInWindow(this))
        build();
    return QWidget::event(e);
}

void QRCodeDialog::build()
{
    m_built = true;
    const Theme& theme = RootScope::themeOf(this);
    const ColorScheme& c = theme.colors;
    setMaximumWidth(400);
    if (m_options.direction)
        setLayoutDirection(*m_options.direction);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    // Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* iconBox = new RoundedBox(c.primaryContainer);
    iconBox->setFixedSize(44, 44);
    auto* iconLayout = new QHBoxLayout(iconBox);
    iconLayout->setContentsMargins(10, 10, 10, 10);
    iconLayout->addWidget(new GlyphView(icons::qrCode(), c.primary, 24));
    header->addWidget(iconBox, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel;
    title->setObjectName(QStringLiteral("qrTitle"));
    title->setFont(theme.text.titleLarge.withWeight(700).font());
    showInLanguage(title, this, [title, text = m_options.title](const i18n::Translations& t) {
        const QString shown = text.in(t);
        title->setText(elidedInOwnDirection(QFontMetricsF(title->font()), shown, 260));
        title->setToolTip(shown);
    });
    titles->addWidget(title);
    auto* subtitle = new QLabel;
    showWording(subtitle, m_options.subtitle, this);
    subtitle->setObjectName(QStringLiteral("qrSubtitle"));
    subtitle->setWordWrap(true);
    subtitle->setFont(theme.text.bodySmall.font());
    QPalette sp = subtitle->palette();
    sp.setColor(QPalette::WindowText, withOpacity(c.onSurface, 0.6));
    subtitle->setPalette(sp);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("qrCloseIcon"));
    showTip(close, kitWording(&KitTexts::close), this);
    close->setIcon(glyphIcon(icons::close(), c.onSurface, 20));
    connect(close, &QToolButton::clicked, this, [this] {
        if (Route* r = Route::of(this))
            r->dismiss();
    });
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(24);

    if (!m_options.preInfoValue.isEmpty()) {
        auto* info = new RoundedBox(withOpacity(c.surfaceVariant, 0.5));
        info->setObjectName(QStringLiteral("qrPreInfo"));
        auto* row = new QHBoxLayout(info);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(8);
        if (m_options.preInfoIcon)
            row->addWidget(new GlyphView(*m_options.preInfoIcon, c.primary, 18));
        auto* value = elided(info, m_options.preInfoValue, theme.text.titleMedium.withWeight(600).font(), 2);
        value->setObjectName(QStringLiteral("qrPreInfoValue"));
        row->addWidget(value, 1);
        column->addWidget(info);
        column->addSpacing(16);
    }

    auto* framed = new FramedCode(withOpacity(c.outline, c.outline.alphaF() * 0.2));
    auto* framedLayout = new QVBoxLayout(framed);
    framedLayout->setContentsMargins(20, 20, 20, 20);
    framedLayout->addWidget(new QrCodeView(m_options.data));
    column->addWidget(framed, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    auto* valueBox = new RoundedBox(withOpacity(c.surfaceVariant, 0.5));
    valueBox->setObjectName(QStringLiteral("qrValueRow"));
    auto* valueRow = new QHBoxLayout(valueBox);
    valueRow->setContentsMargins(12, 6, 6, 6);
    valueRow->setSpacing(8);
    valueRow->addWidget(new GlyphView(m_options.valueIcon, c.onSurfaceVariant, 18));
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(12);
    auto* valueText = elided(valueBox, m_options.valueText, mono, 2);
    valueText->setObjectName(QStringLiteral("qrValueText"));
    QPalette vp = valueText->palette();
    vp.setColor(QPalette::WindowText, c.onSurfaceVariant);
    valueText->setPalette(vp);
    valueRow->addWidget(valueText, 1);
    auto* copyIcon = new QToolButton;
    copyIcon->setObjectName(QStringLiteral("qrCopyIcon"));
    showTip(copyIcon, kitWording(&KitTexts::copy), this);
    copyIcon->setIcon(glyphIcon(icons::copy(), c.onSurfaceVariant, 18));
    connect(copyIcon, &QToolButton::clicked, this, &QRCodeDialog::copyToClipboard);
    valueRow->addWidget(copyIcon);
    column->addWidget(valueBox);
    column->addSpacing(24);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* copy = new QPushButton;
    showWording(copy, m_options.copyButtonLabel.isEmpty() ? kitWording(&KitTexts::copy) : m_options.copyButtonLabel, this);
    copy->setObjectName(QStringLiteral("qrCopyButton"));
    copy->setProperty("variant", QStringLiteral("outlined"));
    copy->setIcon(glyphIcon(icons::copy(), c.primary, 18));
    connect(copy, &QPushButton::clicked, this, &QRCodeDialog::copyToClipboard);
    auto* closeButton = new QPushButton;
    showWording(closeButton, kitWording(&KitTexts::close), this);
    closeButton->setObjectName(QStringLiteral("qrCloseButton"));
    closeButton->setProperty("variant", QStringLiteral("filled"));
    markMainAction(closeButton);  // Enter closes, unless it stands on Copy
    connect(closeButton, &QPushButton::clicked, this, [this] {
        if (Route* r = Route::of(this))
            r->dismiss();
    });
    buttons->addWidget(copy, 1);
    buttons->addWidget(closeButton, 1);
    column->addLayout(buttons);
}

QSize QRCodeDialog::sizeHint() const
{
    if (!m_built && isPlacedInWindow(this))
        const_cast<QRCodeDialog*>(this)->build();
    return QWidget::sizeHint().boundedTo(QSize(400, QWIDGETSIZE_MAX)).expandedTo(QSize(360, 0));
}

void QRCodeDialog::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(rect(), 20), theme.colors.surfaceContainerHigh);
}

void QRCodeDialog::copyToClipboard()
{
    QGuiApplication::clipboard()->setText(m_options.data);
    showFloatingSnackBar(this, m_options.copiedMessage.isEmpty() ? kitWording(&KitTexts::copiedSuccessfully)
                                                                 : m_options.copiedMessage);
}

Route* openQRCodeDialog(QWidget* context, QrCodeDialogOptions options)
{
    auto* route = new DialogRoute(Route::Options{}, new QRCodeDialog(std::move(options)));
    route->setObjectName(QStringLiteral("qrCodeDialogRoute"));
    route->open(OverlayHost::rootOf(context));
    return route;
}

QCoro::Task<> showQRCodeDialog(QWidget* context, QrCodeDialogOptions options)
{
    auto result = openQRCodeDialog(context, std::move(options))->result<bool>();
    co_await result;
}

}  // namespace selvo::ui
