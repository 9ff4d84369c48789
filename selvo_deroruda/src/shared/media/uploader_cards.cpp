#include "selvo_deroruda/src/shared/media/uploader_cards.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/media/media_rules.h"
#include "selvo_deroruda/src/shared/media/uploader_cubit.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace selvo::ui {
namespace {

constexpr double kCardRadius = 24;
// The uploaded card's buttons: a row this far in from the card's top and sides.
constexpr int kOverlayMargin = 16;
constexpr int kOverlayButtonHeight = 32;

// A rounded surface holding an aspect ratio; a click anywhere calls onTap.
class GlassContainer final : public QWidget {
public:
    GlassContainer(double aspectRatio, bool highlighted, QWidget* parent)
        : QWidget(parent), m_aspect(aspectRatio > 0 ? aspectRatio : 1.0), m_highlighted(highlighted)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setMinimumHeight(160);
    }
    std::function<void()> onTap;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return int(std::lround(width / m_aspect)); }
    [[nodiscard]] QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -3);
        QPainterPath shape;
        shape.addRoundedRect(box, kCardRadius, kCardRadius);
        p.fillPath(shape.translated(0, 2), QColor(0, 0, 0, m_highlighted ? 46 : 30));
        const auto& colors = RootScope::themeOf(this).colors;
        // The highlighted cards carry white text: a deep tint of the primary colour.
        const QColor fill = m_highlighted ? colors.primary.darker(260) : colors.surfaceContainerHigh;
        p.fillPath(shape, fill);
        p.setPen(QPen(QColor(255, 255, 255, m_highlighted ? 166 : 77), 1.4));
        p.drawPath(shape);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
            onTap();
    }

private:
    double m_aspect;
    bool m_highlighted;
};

const char* kGlassStyle = "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 rgba(255,255,255,115),"
                          " stop:1 rgba(255,255,255,51)); border: 1px solid rgba(255,255,255,89);"
                          " border-radius: 10px; color: white; padding: 4px 10px; min-height: 22px; max-height: 22px;";

QPushButton* glassButton(const QString& text, std::function<void()> onTap, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setStyleSheet(QString::fromLatin1(kGlassStyle));
    button->setFixedHeight(kOverlayButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QPushButton::clicked, parent, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return button;
}

// The glass style of a square icon button `side` pixels wide.
QString glassIconStyle(int side)
{
    const int padding = side >= 32 ? 6 : 4;
    return QString::fromLatin1(kGlassStyle) +
           QStringLiteral(" padding: %1px; min-width: %2px; max-width: %2px; min-height: %2px; max-height: %2px;")
               .arg(padding)
               .arg(side - 2 * padding);
}

QToolButton* glassIconButton(const Glyph& glyph, const QString& tooltip, std::function<void()> onTap,
                             QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(glyphIcon(glyph, Qt::white, 20));
    button->setIconSize({20, 20});
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setStyleSheet(glassIconStyle(32));
    button->setFixedSize(32, 32);
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QToolButton::clicked, parent, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return button;
}

QLabel* cardLabel(const QString& text, const QColor& color, QWidget* parent, int pixelSize = 15, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A message cut to three lines with an ellipsis at the label's width.
// Read in the window's language, again when it changes.
class ThreeLineLabel final : public QLabel {
public:
    ThreeLineLabel(Wording text, QWidget* parent, const QWidget* textsFrom) : QLabel(parent)
    {
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        showInLanguage(this, textsFrom, [this, text = std::move(text)](const i18n::Translations& t) {
            m_full = text.in(t);
            setToolTip(m_full);
            if (isVisible())
                fit();  // else at its first size
        });
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    void fit()
    {
        const QFontMetrics metrics(font());
        const QStringList lines = m_full.split(QLatin1Char('\n'));
        QStringList kept;
        for (qsizetype i = 0; i < lines.size() && i < 3; ++i)
            kept << elidedInOwnDirection(QFontMetricsF(metrics), lines[i], qMax(40, width()));
        if (lines.size() > 3 && !kept.isEmpty())
            kept.last() = metrics.elidedText(kept.last() + QStringLiteral(" …"), Qt::ElideLeft, qMax(40, width()));
        setText(kept.join(QLatin1Char('\n')));
    }

    QString m_full;
};

// The stored picture fitted inside the card, with a loading and a broken state.
class UploadedPicture final : public QWidget {
public:
    UploadedPicture(QString url, std::optional<int> maxWidth, std::optional<int> maxHeight, QWidget* parent)
        : QWidget(parent), m_url(std::move(url))
    {
        setMaximumSize(maxWidth.value_or(QWIDGETSIZE_MAX), maxHeight.value_or(QWIDGETSIZE_MAX));
        setMinimumHeight(qMin(200, maxHeight.value_or(200)));
        ImageCache* cache = ImageCache::of(parent);
        m_cache = cache;
        connect(cache, &ImageCache::loaded, this, [this](const QString& url) {
            if (url == m_url)
                update();
        });
        cache->load(m_url);
    }

    // Its buttons, named in the language of the window it is shown in, and
    // their row: labelled where they fit, icons with tooltips in a narrow card.
    void setButtons(QPushButton* edit, QPushButton* replace, QToolButton* remove, QBoxLayout* column, QBoxLayout* row)
    {
        m_edit = edit;
        m_replace = replace;
        m_remove = remove;
        m_column = column;
        m_row = row;
        retranslate();
    }

protected:
    bool event(QEvent* event) override
    {
        // Built before the field is placed: its texts are read again once it is.
        if (event->type() == QEvent::Show || event->type() == QEvent::LanguageChange)
            retranslate();
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        fitButtons(false);
    }

public:
    // Room for the labelled buttons, whichever form they have now.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QSize laid = QWidget::sizeHint();
        return {std::max(laid.width(), labelledWidth()), laid.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
        p.setClipPath(clip);
        const auto& colors = RootScope::themeOf(this).colors;
        p.fillRect(rect(), colors.surfaceContainerHighest);
        const auto image = m_cache ? m_cache->image(m_url) : std::nullopt;
        if (image && !image->isNull()) {
            QSize fitted = image->size().scaled(size(), Qt::KeepAspectRatio);
            const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, *image);
        } else if (m_cache && m_cache->hasFailed(m_url)) {
            p.fillRect(rect(), colors.errorContainer);
            const auto [area, size] = markPlace(48);
            paintGlyph(p, area, icons::rounded("broken_image"), colors.onErrorContainer, size);
        } else {
            const auto [area, size] = markPlace(36);
            paintGlyph(p, area, icons::rounded("progress_activity"), colors.primary, size);
        }
        QLinearGradient shade(0, 0, 0, 100);
        shade.setColorAt(0, QColor(0, 0, 0, 89));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRect(0, 0, width(), 100), shade);
    }

private:
    void retranslate()
    {
        if (!m_edit)
            return;
        const auto& texts = RootScope::translationsOf(this).app().media().imageField();
        m_edit->setProperty("label", texts.edit());
        m_replace->setProperty("label", texts.replace());
        m_remove->setToolTip(texts.removeImage());
        m_remove->setAccessibleName(texts.removeImage());
        fitButtons(true);
    }
    void fitButtons(bool relabel)
    {
        if (!m_edit)
            return;
        const bool compact = width() < labelledWidth();
        if (compact == m_compact && !relabel)
            return;
        m_compact = compact;
        const int side = buttonSide();
        const int margin = compact ? 6 : kOverlayMargin;
        m_column->setContentsMargins(margin, margin, margin, margin);
        m_row->setSpacing(compact ? 4 : 6);
        const std::pair<QPushButton*, const char*> labelledButtons[] = {{m_edit, "edit"}, {m_replace, "swap_horiz"}};
        for (const auto& [button, glyph] : labelledButtons) {
            const QString label = button->property("label").toString();
            button->setText(compact ? QString() : label);
            button->setToolTip(compact ? label : QString());
            button->setAccessibleName(label);
            button->setIcon(compact ? glyphIcon(icons::rounded(glyph), Qt::white, 16) : QIcon());
            button->setIconSize({16, 16});
            button->setStyleSheet(compact ? glassIconStyle(side) : QString::fromLatin1(kGlassStyle));
            button->setMinimumWidth(compact ? side : 0);
            button->setMaximumWidth(compact ? side : QWIDGETSIZE_MAX);
            button->setFixedHeight(side);
        }
        m_remove->setStyleSheet(glassIconStyle(side));
        m_remove->setIconSize(compact ? QSize(16, 16) : QSize(20, 20));
        m_remove->setFixedSize(side, side);
        update();
    }
    [[nodiscard]] int buttonSide() const { return m_compact ? 26 : kOverlayButtonHeight; }
    // The width the row needs with its buttons labelled.
    [[nodiscard]] int labelledWidth() const
    {
        if (!m_edit)
            return 0;
        const QFontMetrics metrics(m_edit->font());
        auto labelled = [&](const QPushButton* button) {
            return metrics.horizontalAdvance(button->property("label").toString()) + 24;
        };
        return 2 * kOverlayMargin + labelled(m_edit) + labelled(m_replace) + kOverlayButtonHeight + 2 * 6;
    }
    // Where a mark of `size` goes: the card's middle, or below the buttons'
    // row when the card is too low for both (a wide logo), smaller if need be.
    [[nodiscard]] std::pair<QRect, int> markPlace(int size) const
    {
        const int rowBottom = (m_compact ? 6 : kOverlayMargin) + buttonSide();
        if (height() / 2 - size / 2 >= rowBottom + 4)
            return {rect(), size};
        const QRect below = rect().adjusted(0, rowBottom, 0, 0);
        return {below, std::max(16, std::min(size, below.height() - 8))};
    }

    QString m_url;
    QPointer<ImageCache> m_cache;
    QPushButton* m_edit = nullptr;
    QPushButton* m_replace = nullptr;
    QToolButton* m_remove = nullptr;
    QBoxLayout* m_column = nullptr;
    QBoxLayout* m_row = nullptr;
    bool m_compact = false;
};

// The idle card's mark gives way to its line where the card is too low for
// both (a category's small picture): the line says what to do, the mark only shows it.
class IdleMarkFit final : public QObject {
public:
    IdleMarkFit(QWidget* card, QWidget* mark, QLabel* line) : QObject(card), m_card(card), m_mark(mark), m_line(line)
    {
        card->installEventFilter(this);
        line->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((watched == m_card && event->type() == QEvent::Resize) ||
            (watched == m_line && event->type() == QEvent::LanguageChange))
            QMetaObject::invokeMethod(this, &IdleMarkFit::fit, Qt::QueuedConnection);  // the line's new text first
        return false;
    }

private:
    void fit()
    {
        const QMargins margins = m_card->layout()->contentsMargins();
        const int width = m_card->width() - margins.left() - margins.right();
        const int room = m_card->height() - margins.top() - margins.bottom();
        const int lineHeight = m_line->heightForWidth(width);
        const int needed = m_mark->sizeHint().height() + m_card->layout()->spacing() + lineHeight;
        m_mark->setVisible(needed <= room);
        // The card's own height follows its width, so its layout gives the wrapped line only its hint's height.
        m_line->setMinimumHeight(std::min(lineHeight, room));
    }

    QWidget* m_card;
    QWidget* m_mark;
    QLabel* m_line;
};

}  // namespace

QWidget* buildIdleCard(QWidget* parent, std::function<void()> onTap, double aspectRatio)
{
    auto* card = new GlassContainer(aspectRatio, false, parent);
    card->setObjectName(QStringLiteral("uploader-idle"));
    card->setCursor(Qt::PointingHandCursor);
    card->onTap = std::move(onTap);
    const auto& colors = RootScope::themeOf(parent).colors;
    QColor iconColor = colors.onSurface;
    iconColor.setAlphaF(0.95f);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch();
    auto* mark = new GlyphView(icons::rounded("image"), iconColor, 56, card);
    column->addWidget(mark, 0, Qt::AlignHCenter);
    QLabel* choose = cardLabel(QString(), colors.onSurface, card);
    showWording(choose, [](const i18n::Translations& t) { return t.app().media().imageField().dragOrTapToChoose(); }, parent);
    column->addWidget(choose);
    new IdleMarkFit(card, mark, choose);
    column->addStretch();
    return card;
}

QWidget* buildUploadingCard(QWidget* parent, std::function<void()> onCancel, const UploaderUploadingState& state,
                            double aspectRatio)
{
    auto* card = new GlassContainer(aspectRatio, true, parent);
    card->setObjectName(QStringLiteral("uploader-uploading"));
    const double shown = media::clampProgress(state.progress);
    const bool finite = std::isfinite(state.progress);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    column->addStretch();
    SelvoAnimatedLogo::Options logoOptions;
    logoOptions.color = QColor(Qt::white);
    logoOptions.progress = shown;
    auto* logo = new SelvoAnimatedLogo(logoOptions, card);
    logo->setFixedSize(48, 48);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    QLabel* uploading = cardLabel(QString(), Qt::white, card, 15, true);
    showWording(uploading, [](const i18n::Translations& t) { return t.app().media().imageField().uploadingImage(); }, parent);
    column->addWidget(uploading);
    auto* percent = cardLabel(QString::number(std::lround(shown * 100)) + QLatin1Char('%'), Qt::white, card);
    percent->setObjectName(QStringLiteral("uploaderPercent"));
    column->addWidget(percent);
    auto* bar = new QProgressBar(card);
    bar->setObjectName(QStringLiteral("uploaderBar"));
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    if (finite)
        bar->setRange(0, 1000), bar->setValue(int(std::lround(shown * 1000)));
    else
        bar->setRange(0, 0);  // runs while the total is unknown
    const QColor primary = RootScope::themeOf(parent).colors.primary;
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(255,255,255,46); border: none; border-radius: 3px; }"
                                      " QProgressBar::chunk { background: %1; border-radius: 3px; }")
                           .arg(primary.name()));
    column->addWidget(bar);
    column->addStretch();

    auto* cancel = glassIconButton(icons::close(), QString(), std::move(onCancel), card);
    showTip(cancel, [](const i18n::Translations& t) { return t.app().media().imageField().cancelUpload(); }, parent);
    cancel->setObjectName(QStringLiteral("uploaderCancel"));
    cancel->adjustSize();
    auto place = [card, cancel] {
        const int x = card->isRightToLeft() ? 12 : card->width() - cancel->width() - 12;
        cancel->move(x, 12);
        cancel->raise();
    };
    class Placer final : public QObject {
    public:
        Placer(std::function<void()> place, QObject* parent) : QObject(parent), m_place(std::move(place)) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange)
                m_place();
            return false;
        }

    private:
        std::function<void()> m_place;
    };
    card->installEventFilter(new Placer(place, card));
    place();
    return card;
}

QWidget* buildUploadedCard(QWidget* parent, std::optional<int> maxHeight, std::optional<int> maxWidth,
                           std::function<void()> onRemove, std::function<void()> onEdit,
                           std::function<void()> onReplace, const UploaderUploadedState& state)
{
    const QString first = state.urls.isEmpty() ? QString() : state.urls.first();
    auto* picture = new UploadedPicture(first, maxWidth, maxHeight, parent);
    picture->setObjectName(QStringLiteral("uploader-uploaded-") + first);
    auto* column = new QVBoxLayout(picture);
    column->setContentsMargins(kOverlayMargin, kOverlayMargin, kOverlayMargin, kOverlayMargin);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* edit = glassButton(QString(), std::move(onEdit), picture);
    edit->setObjectName(QStringLiteral("uploaderEdit"));
    auto* replace = glassButton(QString(), std::move(onReplace), picture);
    replace->setObjectName(QStringLiteral("uploaderReplace"));
    auto* remove = glassIconButton(icons::rounded("delete"), QString(), std::move(onRemove), picture);
    remove->setObjectName(QStringLiteral("uploaderRemove"));
    picture->setButtons(edit, replace, remove, column, row);
    row->addWidget(edit);
    row->addWidget(replace);
    row->addStretch();
    row->addWidget(remove);
    column->addLayout(row);
    column->addStretch();
    return picture;
}

QWidget* buildErrorCard(QWidget* parent, std::function<void()> onCancel, std::function<void()> onRetry,
                        const UploaderErrorState& state, double aspectRatio)
{
    auto* card = new GlassContainer(aspectRatio, true, parent);
    card->setObjectName(QStringLiteral("uploader-error-") + QString::number(state.revision));
    card->onTap = onRetry;
    const auto& colors = RootScope::themeOf(parent).colors;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    column->addStretch();
    column->addWidget(new GlyphView(icons::error(), colors.error, 56, card), 0, Qt::AlignHCenter);
    QLabel* failed = cardLabel(QString(), Qt::white, card, 16, true);
    showWording(failed, [](const i18n::Translations& t) { return t.app().media().imageField().uploadFailed(); }, parent);
    column->addWidget(failed);
    auto* message = new ThreeLineLabel(state.message, card, parent);
    message->setObjectName(QStringLiteral("uploaderErrorMessage"));
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, 217));
    message->setPalette(palette);
    column->addWidget(message);
    auto* retry = new QPushButton(glyphIcon(icons::rounded("refresh"), colors.onPrimary, 18), QString(), card);
    showWording(retry, [](const i18n::Translations& t) { return t.app().media().imageField().retry(); }, parent);
    retry->setObjectName(QStringLiteral("uploaderRetry"));
    retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 16px; padding: 6px 16px; }")
                             .arg(colors.primary.name(), colors.onPrimary.name()));
    QObject::connect(retry, &QPushButton::clicked, card, [onRetry] {
        if (onRetry)
            onRetry();
    });
    auto* cancel = new QPushButton(card);
    showWording(cancel, [](const i18n::Translations& t) { return t.app().media().imageField().cancel(); }, parent);
    cancel->setObjectName(QStringLiteral("uploaderErrorCancel"));
    cancel->setFlat(true);
    cancel->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; padding: 4px 12px; }"));
    QObject::connect(cancel, &QPushButton::clicked, card, [onCancel = std::move(onCancel)] {
        if (onCancel)
            onCancel();
    });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addWidget(cancel, 0, Qt::AlignHCenter);
    column->addStretch();
    return card;
}

}  // namespace selvo::ui
