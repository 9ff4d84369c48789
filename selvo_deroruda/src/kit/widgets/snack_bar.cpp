#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/widgets/gone_through.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace selvo::ui {

QWidget* SnackContent::build(QWidget* parent) const
{
    if (builder) {
        QWidget* built = builder();
        built->setParent(parent);
        return built;
    }
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("snackBarText"));
    label->setWordWrap(true);
    showWording(label, text);
    return label;
}

SnackBarQueue::~SnackBarQueue() = default;

AnimatedSnackBar* SnackBarQueue::current() const
{
    return static_cast<AnimatedSnackBar*>(m_current.data());
}

void SnackBarQueue::enqueue(QWidget* context, SnackBarItem item)
{
    m_items.push_back(std::move(item));
    if (m_showing)
        return;
    m_showing = true;
    m_overlay = OverlayHost::of(context);
    insertHead();
}

void SnackBarQueue::insertHead()
{
    QPointer<SnackBarQueue> guard(this);
    auto handled = std::make_shared<bool>(false);
    auto* bar = new AnimatedSnackBar(m_items.front(), [guard, handled] {
        *handled = true;
        if (guard)
            guard->onDismissed();
    });
    m_current = bar;
    // A window closed under its bar never dismisses it, and the queue would
    // wait forever: drop the run and keep the waiting bars for the next request.
    connect(bar, &QObject::destroyed, this, [this, handled] {
        if (*handled)
            return;
        *handled = true;
        m_current = nullptr;
        if (!m_items.empty())
            m_items.pop_front();
        m_showing = false;
        m_overlay = nullptr;
        emit currentChanged();
    });
    m_overlay->insert(bar);
    emit currentChanged();
}

void SnackBarQueue::withdraw(const QString& tag)
{
    if (tag.isEmpty() || m_items.empty())
        return;
    // The front item is the one on screen while a run is showing.
    for (auto it = m_items.begin() + (m_showing ? 1 : 0); it != m_items.end();)
        it = it->tag == tag ? m_items.erase(it) : it + 1;
    if (m_showing && m_items.front().tag == tag)
        if (AnimatedSnackBar* bar = current())
            bar->startExit();
}

void SnackBarQueue::onDismissed()
{
    if (m_current && m_overlay)
        m_overlay->remove(current());
    m_current = nullptr;
    if (!m_items.empty())
        m_items.pop_front();
    if (!m_items.empty() && m_overlay) {
        insertHead();
    } else {
        m_showing = false;
        m_items.clear();
        emit currentChanged();
    }
}

QColor getContrastColor(const QColor& background)
{
    return textColor(background) == QColor(0, 0, 0) ? QColor(0, 0, 0, 222) : QColor(255, 255, 255);
}

namespace {

// Leading mark, 12 gap, then the caller's content in the medium body style at
// weight 500 with 4 px above and below.
std::function<QWidget*()> wrapped(QWidget* context, const SnackContent& content, std::function<QWidget*()> mark,
                                  QColor textColour, bool keepBodyColour)
{
    const Theme theme = RootScope::themeOf(context);
    return [content, mark, textColour, keepBodyColour, theme]() -> QWidget* {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 4, 0, 4);
        layout->setSpacing(12);
        if (mark)
            layout->addWidget(mark(), 0, Qt::AlignVCenter);
        QWidget* body = content.build(row);
        body->setFont(theme.text.bodyMedium.withWeight(500).font());
        QPalette pal = body->palette();
        pal.setColor(QPalette::WindowText, keepBodyColour ? theme.colors.onSurface : textColour);
        body->setPalette(pal);
        layout->addWidget(body, 1);
        return row;
    };
}

class GlyphMark final : public QWidget {
public:
    GlyphMark(Glyph glyph, QColor color) : m_glyph(std::move(glyph)), m_color(color) { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintGlyph(p, rect(), m_glyph, m_color, 24);
    }

private:
    Glyph m_glyph;
    QColor m_color;
};

QColor fallbackBackground(const Theme& theme)
{
    if (theme.snackBar.background.isValid())
        return theme.snackBar.background;
    if (theme.colors.surfaceContainerHighest.isValid())
        return theme.colors.surfaceContainerHighest;
    return theme.colors.surface;
}

QColor tinted(const Theme& theme, QRgb light, QRgb dark)
{
    const QColor base = QColor::fromRgba(theme.isDark() ? dark : light);
    const QColor toward = theme.colors.primaryContainer.isValid() ? theme.colors.primaryContainer : theme.colors.primary;
    return lerp(base, toward, 0.3);
}

std::function<QWidget*()> glyphMark(Glyph glyph, QColor background)
{
    return [glyph, background] { return new GlyphMark(glyph, getContrastColor(background)); };
}

}  // namespace

void showSnackBar(QWidget* context, const SnackContent& content, SnackBarOptions options)
{
    RootScope* scope = RootScope::of(context);
    if (!scope)
        return;
    const Theme& theme = scope->theme();
    const int viewWidth = context->window()->width();
    SnackBarItem item;
    item.content = [content](QWidget* bar) { return content.build(bar); };
    item.action = options.action;
    item.duration = options.duration;
    item.width = viewWidth >= 600 ? 400.0 : double(viewWidth - 32);
    item.backgroundColor = options.backgroundColor.isValid() ? options.backgroundColor : fallbackBackground(theme);
    item.radius = theme.snackBar.radius;
    item.outline = theme.snackBar.outline;
    item.elevation = theme.snackBar.elevation;
    item.showCloseIcon = options.action ? false : theme.snackBar.showCloseIcon;
    if (theme.snackBar.closeIconColor.isValid())
        item.closeIconColor = theme.snackBar.closeIconColor;
    item.margin = theme.snackBar.inset;
    item.tag = options.tag;
    // An action offered from a screen's page goes with the page: once the
    // merchant left it, nothing is left for it to act on.
    if (options.action && !options.endsWith && !Route::of(context))
        options.endsWith = context;
    if (options.endsWith && item.tag.isEmpty()) {
        static quint64 owned = 0;
        item.tag = QStringLiteral("endsWith:%1").arg(++owned);
    }
    const QString tag = item.tag;
    SnackBarQueue* queue = scope->snackBars();
    queue->enqueue(context, std::move(item));
    if (QWidget* owner = options.endsWith) {
        const auto withdraw = [queue = QPointer<SnackBarQueue>(queue), tag] {
            if (queue)
                queue->withdraw(tag);
        };
        QObject::connect(owner, &QObject::destroyed, queue, withdraw);
        if (Route* route = Route::of(owner))
            route->onCompleted([withdraw](bool) { withdraw(); });
    }
}

void showErrorSnackBar(QWidget* context, const SnackContent& content, std::optional<SnackBarAction> action)
{
    const Theme& theme = RootScope::themeOf(context);
    const QColor bg = theme.colors.error;
    showSnackBar(context, wrapped(context, content, glyphMark(icons::errorOutline(), bg), getContrastColor(bg), false),
                 {std::move(action), bg, milliseconds(10000)});
}

void showSuccessSnackBar(QWidget* context, const SnackContent& content, std::optional<SnackBarAction> action)
{
    const Theme& theme = RootScope::themeOf(context);
    const QColor bg = tinted(theme, 0xFF43A047, 0xFF388E3C);
    showSnackBar(context, wrapped(context, content, glyphMark(icons::checkCircleOutline(), bg), getContrastColor(bg), false),
                 {std::move(action), bg, milliseconds(3000)});
}

void showInfoSnackBar(QWidget* context, const SnackContent& content, std::optional<SnackBarAction> action)
{
    const Theme& theme = RootScope::themeOf(context);
    const QColor bg = theme.colors.primary;
    showSnackBar(context, wrapped(context, content, glyphMark(icons::infoOutline(), bg), getContrastColor(bg), false),
                 {std::move(action), bg, milliseconds(3000)});
}

void showWarningSnackBar(QWidget* context, const SnackContent& content, milliseconds duration)
{
    const Theme& theme = RootScope::themeOf(context);
    const QColor bg = tinted(theme, 0xFFFB8C00, 0xFFF57C00);
    showSnackBar(context, wrapped(context, content, glyphMark(icons::warning(), bg), getContrastColor(bg), false),
                 {std::nullopt, bg, duration});
}

LoadingBarId showLoadingSnackBar(QWidget* context, const Wording& text)
{
    static quint64 shown = 0;
    LoadingBarId bar{QStringLiteral("loading:%1").arg(++shown)};
    const Theme& theme = RootScope::themeOf(context);
    auto logo = [] {
        auto* l = new SelvoAnimatedLogo;
        l->setFixedSize(24, 24);
        return static_cast<QWidget*>(l);
    };
    showSnackBar(context, wrapped(context, text, logo, theme.colors.onSurface, true),
                 {std::nullopt, QColor(), milliseconds(30000), bar.tag});
    return bar;
}

void endLoadingSnackBar(QWidget* context, const LoadingBarId& bar)
{
    if (RootScope* scope = RootScope::of(context))
        scope->snackBars()->withdraw(bar.tag);
}

namespace {

class FloatingBar final : public OverlayEntry {
public:
    FloatingBar(const QWidget* context, const Wording& text, QColor background, QColor foreground)
        : m_background(background)
    {
        setObjectName(QStringLiteral("floatingSnackBar"));
        m_label = new QLabel(this);
        m_label->setObjectName(QStringLiteral("floatingSnackBarText"));
        m_label->setWordWrap(true);
        showWording(m_label, text, context);
        QPalette pal = m_label->palette();
        pal.setColor(QPalette::WindowText, foreground);
        m_label->setPalette(pal);
    }
    void layoutIn(const QRect& r) override
    {
        m_windowRect = r;
        const QRect area = r.marginsRemoved(QMargins(16, 16, 16, 16));
        const int w = std::min(area.width(), 560);
        const int h = m_label->heightForWidth(w - 32) + 28;
        setGeometry(area.left() + (area.width() - w) / 2, area.bottom() + 1 - h, w, h);
        m_label->setGeometry(16, 14, w - 32, h - 28);
    }
    [[nodiscard]] QString text() const { return m_label->text(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(rect(), 12), m_background);
    }
    void changeEvent(QEvent* event) override
    {
        OverlayEntry::changeEvent(event);
        // The label reads its new text after this (a widget hands the event
        // on to its children), so the bar takes its new height after that.
        if (event->type() == QEvent::LanguageChange)
            QMetaObject::invokeMethod(this, [this] { layoutIn(m_windowRect); }, Qt::QueuedConnection);
    }

private:
    QColor m_background;
    QLabel* m_label;
    QRect m_windowRect;
};

}  // namespace

void showFloatingSnackBar(QWidget* context, const Wording& text, QColor background, milliseconds duration)
{
    OverlayHost* host = OverlayHost::of(context);
    for (OverlayEntry* e : host->entries())
        if (e->objectName() == QStringLiteral("floatingSnackBar"))
            host->remove(e);
    const Theme& theme = RootScope::themeOf(context);
    const QColor bg = background.isValid() ? background : theme.colors.inverseSurface;
    auto* bar = new FloatingBar(context, text, bg, background.isValid() ? getContrastColor(bg) : theme.colors.onInverseSurface);
    host->insert(bar);
    QPointer<FloatingBar> guard(bar);
    RootScope::clockOf(context)->singleShot(duration, bar, [host, guard] {
        if (guard)
            host->remove(guard);
    });
}

void showPlainSuccessSnackBar(QWidget* context, const Wording& text)
{
    showFloatingSnackBar(context, text, QColor(0xFF4CAF50));
}

Wording mayHaveGoneThroughWording()
{
    return [](const i18n::Translations& t) { return t.g().mayHaveGoneThrough(); };
}

void showMayHaveGoneThrough(QWidget* context)
{
    showWarningSnackBar(context, mayHaveGoneThroughWording(), milliseconds(8000));
}

}  // namespace selvo::ui
