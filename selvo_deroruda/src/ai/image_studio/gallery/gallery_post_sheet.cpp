#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_post_sheet.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_model.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// A square (or round) picture of the post drawn from the thumbnails.
class PostPicture final : public QWidget {
public:
    PostPicture(QString url, GalleryThumbnails* thumbnails, bool round, int edge)
        : m_url(std::move(url)), m_thumbnails(thumbnails), m_round(round), m_edge(edge)
    {
        connect(thumbnails, &GalleryThumbnails::ready, this, [this](const QString& done) {
            if (done == m_url)
                update();
        });
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return !m_round; }
    [[nodiscard]] int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        QPainterPath shape;
        if (m_round)
            shape.addEllipse(box);
        else
            shape = roundedRect(box, 18);
        p.setClipPath(shape);
        p.fillRect(box, c.surfaceContainerHighest);
        // The gallery that holds the pictures may go first (Remix leaves its page as the sheet slides out).
        const auto picture = m_thumbnails ? m_thumbnails->image(m_url, m_edge) : std::nullopt;
        if (picture) {
            const QSizeF scaled = QSizeF(picture->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), *picture);
        } else if (m_url.isEmpty() || !m_thumbnails || m_thumbnails->hasFailed(m_url)) {
            paintGlyph(p, box, icons::rounded(m_round ? "person" : "image"), c.onSurfaceVariant, box.height() * 0.5);
        }
    }

private:
    QString m_url;
    QPointer<GalleryThumbnails> m_thumbnails;
    bool m_round;
    int m_edge;
};

// As tall as the post at the sheet's width; the route caps it and it scrolls then.
class PostSheetScroll final : public QScrollArea {
public:
    [[nodiscard]] bool hasHeightForWidth() const override { return widget() != nullptr; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        QWidget* page = widget();
        if (!page)
            return QScrollArea::heightForWidth(width);
        return page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
    }
};

QToolButton* iconButton(const QString& name, const Wording& tooltip, const QWidget* textsFrom)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(40, 40);
    button->setIconSize(QSize(24, 24));
    showTip(button, tooltip, textsFrom);
    return button;
}

// A text of the gallery's, read again in each language.
Wording galleryText(const QString& (i18n::TranslationsAppStoresViewsAiToolsGalleryAr::*text)() const)
{
    return [text](const i18n::Translations& t) { return (t.app().stores().views().aiTools().gallery().*text)(); };
}

}  // namespace

void showGalleryPostSheet(QWidget* context, const GalleryItem& item, GalleryThumbnails* thumbnails,
                          GalleryPostSheetActions actions)
{
    const Theme& theme = RootScope::themeOf(context);
    const ColorScheme& c = theme.colors;
    auto* sheet = new PostSheetScroll;
    sheet->setObjectName(QStringLiteral("galleryPostSheet"));
    sheet->setWidgetResizable(true);
    sheet->setFrameShape(QFrame::NoFrame);
    sheet->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* route = new SheetRoute({}, sheet, 0.92);
    route->open(OverlayHost::rootOf(context));

    auto* page = new QWidget;
    sheet->setWidget(page);
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(12, 0, 12, 12);
    // The sheet's surface: without it the post's texts stood over the gallery behind the barrier.
    SelvoCard::Options surface;
    surface.color = c.surfaceContainerLow;
    surface.radius = 28;
    auto* body = new SelvoCard(surface);
    body->setObjectName(QStringLiteral("galleryPostSurface"));
    body->setMaximumWidth(560);
    outer->addStretch(1);
    outer->addWidget(body, 100);
    outer->addStretch(1);
    QVBoxLayout* column = body->contentLayout();
    column->setContentsMargins(16, 4, 16, 20);
    column->setSpacing(12);
    column->addWidget(new ButtomSheetHandler, 0, Qt::AlignHCenter);

    auto* header = new QHBoxLayout;
    auto* avatar = new PostPicture(item.userPhoto, thumbnails, true, 64);
    avatar->setFixedSize(36, 36);
    header->addWidget(avatar);
    auto* name = new QLabel(galleryShownName(item));
    name->setTextFormat(Qt::PlainText);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    header->addWidget(name, 1);
    auto* close = iconButton(QStringLiteral("galleryPostClose"), kitWording(&KitTexts::close), context);
    close->setIcon(glyphIcon(icons::rounded("close"), c.onSurfaceVariant, 22));
    header->addWidget(close);
    column->addLayout(header);

    auto* picture = new PostPicture(item.imageUrl, thumbnails, false, 640);
    QSizePolicy square(QSizePolicy::Preferred, QSizePolicy::Preferred);
    square.setHeightForWidth(true);
    picture->setSizePolicy(square);
    picture->setMinimumHeight(200);
    column->addWidget(picture);

    auto* actionsRow = new QHBoxLayout;
    using Gallery = i18n::TranslationsAppStoresViewsAiToolsGalleryAr;
    auto* like = iconButton(QStringLiteral("galleryPostLike"), galleryText(&Gallery::like), context);
    const auto paintLike = [like, actions, c] {
        const bool liked = actions.isLiked && actions.isLiked();
        like->setIcon(glyphIcon(icons::rounded(liked ? "favorite" : "favorite_border"),
                                liked ? QColor(0xE5, 0x39, 0x35) : c.onSurface, 24));
        like->setProperty("liked", liked);
    };
    paintLike();
    QObject::connect(like, &QToolButton::clicked, like, [actions, paintLike] {
        if (actions.toggleLike)
            actions.toggleLike();
        paintLike();
    });
    actionsRow->addWidget(like);
    auto* copy = iconButton(QStringLiteral("galleryPostCopy"), galleryText(&Gallery::copyPrompt), context);
    copy->setIcon(glyphIcon(icons::rounded("content_copy"), c.onSurface, 22));
    copy->setEnabled(!item.prompt.isEmpty());
    QPointer<Route> open(route);
    QPointer<QWidget> where(context);
    const QString prompt = item.prompt;
    QObject::connect(copy, &QToolButton::clicked, copy, [prompt, open, where, copied = galleryText(&Gallery::copied)] {
        QGuiApplication::clipboard()->setText(prompt);
        if (open && !open->isCompleted() && where)
            showSnackBar(where, copied, {.duration = milliseconds(4000)});
    });
    actionsRow->addWidget(copy);
    actionsRow->addStretch(1);
    auto* remix = new QPushButton(glyphIcon(icons::rounded("auto_awesome"), c.onSecondaryContainer, 18), QString());
    showWording(remix, galleryText(&Gallery::remix), context);
    remix->setObjectName(QStringLiteral("galleryPostRemix"));
    remix->setProperty("variant", QStringLiteral("tonal"));
    QObject::connect(remix, &QPushButton::clicked, remix, [open, actions] {
        if (open && !open->isCompleted())
            open->dismiss();
        if (actions.remix)
            actions.remix();
    });
    actionsRow->addWidget(remix);
    column->addLayout(actionsRow);

    auto* heading = new QLabel;
    showWording(heading, galleryText(&Gallery::prompt), context);
    heading->setFont(theme.text.titleSmall.font());
    column->addWidget(heading);
    auto* text = new QLabel(prompt.isEmpty() ? QStringLiteral("—") : prompt);
    text->setObjectName(QStringLiteral("galleryPostPrompt"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setMargin(12);
    text->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 12px; }").arg(c.outlineVariant.name()));
    column->addWidget(text);
    column->addStretch(1);
    QObject::connect(close, &QToolButton::clicked, route, &Route::dismiss);
}

}  // namespace selvo::ui
