#include "selvo_deroruda/src/storefront/store_templates/theme_panel.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_templates.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/store_templates/templates_rules.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace selvo::ui::store_templates {

namespace {

// A picture by address covering its box, or the gradient placeholder with an icon.
class CoverPicture final : public QWidget {
public:
    CoverPicture(QString url, double iconSize, double radius, QWidget* parent)
        : QWidget(parent), m_url(std::move(url)), m_iconSize(iconSize), m_radius(radius)
    {
        connect(ImageCache::of(parent), &ImageCache::loaded, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = roundedRect(QRectF(rect()), m_radius);
        p.setClipPath(shape);
        ImageCache* cache = ImageCache::of(this);
        std::optional<QImage> image;
        if (!m_url.isEmpty() && isFetchableImageUrl(QUrl(m_url))) {
            image = cache->image(m_url, size());
            if (!image && !cache->hasFailed(m_url))
                cache->load(m_url);
        }
        if (image) {
            const QSizeF scaled = QSizeF(image->size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(QRectF(rect()).center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), *image);
            return;
        }
        QLinearGradient fill(rect().topLeft(), rect().bottomRight());
        fill.setColorAt(0, c.primaryContainer);
        fill.setColorAt(1, c.tertiaryContainer);
        p.fillRect(rect(), fill);
        paintGlyph(p, QRectF(rect()), icons::rounded(m_iconSize > 40 ? "palette" : "image"), c.onPrimaryContainer,
                   m_iconSize);
    }

private:
    QString m_url;
    double m_iconSize;
    double m_radius;
};

QLabel* pill(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 12px;"
                                        " padding: 3px 10px; }")
                             .arg(colour.name(), withOpacity(colour, 0.12).name(QColor::HexArgb),
                                  withOpacity(colour, 0.5).name(QColor::HexArgb)));
    return label;
}

class StoreTemplateThemePanel final : public QWidget {
public:
    StoreTemplateThemePanel(QWidget* context, bool active, ThemePanelActions actions, StoreTemplate item)
        : m_active(active), m_actions(std::move(actions)), m_item(std::move(item))
    {
        setObjectName(QStringLiteral("storeTemplateThemePanel"));
        const Theme& theme = RootScope::themeOf(context);
        const ColorScheme& c = theme.colors;
        m_translations = &RootScope::translationsOf(context);
        const QString imageUrl = m_item.imageUrl ? QString::fromStdString(*m_item.imageUrl).trimmed() : QString();
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        outer->addWidget(scroll);
        auto* body = new QWidget(scroll);
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);

        // Hero, 1.6 : 1, with the close button at its top end.
        auto* hero = new CoverPicture(imageUrl, 54, 18, body);
        hero->setObjectName(QStringLiteral("themeHero"));
        hero->setFixedHeight(220);
        auto* heroRow = new QHBoxLayout(hero);
        heroRow->setContentsMargins(10, 10, 10, 10);
        heroRow->addStretch(1);
        auto* close = new QToolButton(hero);
        close->setObjectName(QStringLiteral("themeClose"));
        follow([this, close] { close->setToolTip(m_translations->g().close()); });
        close->setIcon(glyphIcon(icons::rounded("close"), c.onSurface, 18));
        close->setFixedSize(34, 34);
        close->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 17px; }").arg(c.surface.name()));
        connect(close, &QToolButton::clicked, this, [this] { closePanel(); });
        heroRow->addWidget(close, 0, Qt::AlignTop);
        column->addWidget(hero);

        auto* identity = new QHBoxLayout;
        auto* icon = new CoverPicture(imageUrl, 30, 16, body);
        icon->setFixedSize(76, 76);
        identity->addWidget(icon, 0, Qt::AlignTop);
        auto* names = new QVBoxLayout;
        auto* title = new StartLabel(QString::fromStdString(m_item.title), body);
        title->setObjectName(QStringLiteral("themeTitle"));
        title->setWordWrap(true);
        title->setFont(theme.text.titleLarge.withWeight(700).font());
        names->addWidget(title);
        const QString subtitle = m_item.subtitle ? QString::fromStdString(*m_item.subtitle).trimmed() : QString();
        if (!subtitle.isEmpty()) {
            auto* sub = new StartLabel(subtitle, body);
            sub->setWordWrap(true);
            sub->setForegroundRole(QPalette::PlaceholderText);
            names->addWidget(sub);
        }
        auto* tags = new QHBoxLayout;
        if (m_active) {
            QLabel* active = pill(QString(), c.primary, body);
            follow([this, active] { active->setText(texts().active()); });
            tags->addWidget(active);
        }
        const QString category = m_item.category ? QString::fromStdString(*m_item.category).trimmed() : QString();
        if (!category.isEmpty())
            tags->addWidget(pill(category, c.tertiary, body));
        tags->addStretch(1);
        names->addLayout(tags);
        identity->addLayout(names, 1);
        column->addLayout(identity);

        auto* actionsRow = new QHBoxLayout;
        m_primary = new BusyButton(QString(), icons::rounded(m_active ? "tune" : "download"), body);
        m_primary->setObjectName(QStringLiteral("themePrimary"));
        m_primary->setProperty("variant", QStringLiteral("filled"));
        markMainAction(m_primary);  // Enter installs, or customises the active one
        connect(m_primary, &QPushButton::clicked, this, [this] {
            if (m_active) {
                runCustomize();
            } else {
                auto task = runInstall();
                Q_UNUSED(task);
            }
        });
        actionsRow->addWidget(m_primary, 1);
        auto* demo = new QPushButton(body);
        follow([this, demo] {
            m_primary->setText(m_active ? texts().actions().customize() : texts().actions().install());
            demo->setText(texts().actions().demo());
        });
        demo->setObjectName(QStringLiteral("themeDemo"));
        demo->setProperty("variant", QStringLiteral("tonal"));
        const std::optional<QString> demoUrl = openableDemoUrl(m_item.demoUrl);
        demo->setEnabled(bool(demoUrl));
        connect(demo, &QPushButton::clicked, this, [this, demoUrl] {
            if (demoUrl)
                openLinkOrTell(this, QUrl(*demoUrl));
        });
        actionsRow->addWidget(demo, 1);
        column->addLayout(actionsRow);

        auto* metrics = new QHBoxLayout;
        for (const auto label : {&TemplatesDetail::category, &TemplatesDetail::highlights, &TemplatesDetail::previews}) {
            auto* cell = new QVBoxLayout;
            auto* soon = new QLabel(body);
            follow([this, soon] { soon->setText(texts().themeDetail().comingSoon()); });
            soon->setAlignment(Qt::AlignCenter);
            soon->setFont(theme.text.titleSmall.withWeight(700).font());
            cell->addWidget(soon);
            auto* name = new QLabel(body);
            follow([this, name, label] { name->setText((texts().themeDetail().*label)()); });
            name->setAlignment(Qt::AlignCenter);
            name->setForegroundRole(QPalette::PlaceholderText);
            cell->addWidget(name);
            metrics->addLayout(cell, 1);
        }
        column->addLayout(metrics);

        auto* paragraph = new StartLabel(QString(), body);
        follow([this, paragraph] {
            paragraph->setText(m_active ? texts().youAreUsingThisDesignOpen() : texts().thisAppliesLayoutAndStylesTo());
        });
        paragraph->setWordWrap(true);
        column->addWidget(paragraph);

        if (!m_item.tags.empty()) {
            auto* tagScroll = new QScrollArea(body);
            tagScroll->setObjectName(QStringLiteral("themeTags"));
            tagScroll->setFrameShape(QFrame::NoFrame);
            tagScroll->setFixedHeight(40);
            tagScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            tagScroll->setWidgetResizable(true);
            auto* strip = new QWidget(tagScroll);
            auto* row = new QHBoxLayout(strip);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            for (std::size_t i = 0; i < m_item.tags.size() && i < 10; ++i) {
                QLabel* tag = pill(QString::fromStdString(m_item.tags[i]), c.secondary, strip);
                tag->setObjectName(QStringLiteral("themeTag"));
                row->addWidget(tag);
            }
            row->addStretch(1);
            tagScroll->setWidget(strip);
            column->addWidget(tagScroll);
        }
        if (!m_item.screenshots.empty()) {
            auto* heading = new StartLabel(QString(), body);
            follow([this, heading] { heading->setText(texts().themeDetail().screenshots()); });
            heading->setFont(theme.text.titleSmall.withWeight(700).font());
            column->addWidget(heading);
            auto* shots = new QScrollArea(body);
            shots->setObjectName(QStringLiteral("themeScreenshots"));
            shots->setFrameShape(QFrame::NoFrame);
            shots->setFixedHeight(186);
            shots->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            shots->setWidgetResizable(true);
            auto* strip = new QWidget(shots);
            auto* row = new QHBoxLayout(strip);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(12);
            for (std::size_t i = 0; i < m_item.screenshots.size() && i < 12; ++i) {
                auto* shot = new CoverPicture(QString::fromStdString(m_item.screenshots[i]), 24, 14, strip);
                shot->setObjectName(QStringLiteral("themeScreenshot"));
                shot->setFixedSize(106, 170);
                row->addWidget(shot);
            }
            row->addStretch(1);
            shots->setWidget(strip);
            column->addWidget(shots);
        }
        auto* getHeading = new StartLabel(QString(), body);
        follow([this, getHeading] { getHeading->setText(texts().themeDetail().whatYouGet()); });
        getHeading->setFont(theme.text.titleSmall.withWeight(700).font());
        column->addWidget(getHeading);
        using Text = const QString& (TemplatesDetail::*)() const;
        const std::tuple<const char*, Text, Text> bullets[] = {
            {"devices", &TemplatesDetail::responsiveStorefront, &TemplatesDetail::designedToLookPolishedOnMobile},
            {"palette", &TemplatesDetail::visualCustomization, &TemplatesDetail::customizeBrandColorsSectionsAndContent},
            {"rocket_launch", &TemplatesDetail::fastLaunch, &TemplatesDetail::installThemeFirstThenTuneExperience}};
        for (const auto& [glyph, heading, text] : bullets) {
            auto* row = new QHBoxLayout;
            auto* mark = new QLabel(body);
            mark->setFixedSize(36, 36);
            mark->setAlignment(Qt::AlignCenter);
            mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;")
                                    .arg(withOpacity(c.primary, 0.12).name(QColor::HexArgb)));
            mark->setPixmap(glyphIcon(icons::rounded(glyph), c.primary, 18).pixmap(18, 18));
            row->addWidget(mark, 0, Qt::AlignTop);
            auto* lines = new QVBoxLayout;
            auto* h = new StartLabel(QString(), body);
            h->setFont(theme.text.bodyMedium.withWeight(700).font());
            lines->addWidget(h);
            auto* d = new StartLabel(QString(), body);
            d->setWordWrap(true);
            d->setForegroundRole(QPalette::PlaceholderText);
            lines->addWidget(d);
            follow([this, h, d, heading = heading, text = text] {
                h->setText((texts().themeDetail().*heading)());
                d->setText((texts().themeDetail().*text)());
            });
            row->addLayout(lines, 1);
            column->addLayout(row);
        }
        column->addStretch(1);
        scroll->setWidget(body);
    }

    [[nodiscard]] QSize sizeHint() const override { return {400, 720}; }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::LanguageChange)
            return;
        m_translations = &RootScope::translationsOf(this);
        for (const auto& show : m_texts)
            show();
    }

private:
    using TemplatesDetail = i18n::TranslationsTemplatesThemeDetailAr;

    [[nodiscard]] const i18n::TranslationsTemplatesAr& texts() const { return m_translations->templates(); }
    // Shows a text now and again after each language change.
    void follow(std::function<void()> show)
    {
        show();
        m_texts.push_back(std::move(show));
    }

    void closePanel()
    {
        if (Route* route = Route::of(this); route && !route->isCompleted())
            route->dismiss();
    }
    void runCustomize()
    {
        const auto customize = m_actions.customize;
        closePanel();
        if (customize)
            customize();
    }
    QCoro::Task<> runInstall()
    {
        if (m_installing || !m_actions.install)
            co_return;
        m_installing = true;
        m_primary->setBusy(true);
        m_primary->setEnabled(false);
        QPointer<StoreTemplateThemePanel> guard(this);
        const auto install = m_actions.install;
        auto task = install();
        co_await std::move(task);
        if (!guard)
            co_return;
        m_installing = false;
        closePanel();
    }

    bool m_active;
    ThemePanelActions m_actions;
    StoreTemplate m_item;
    BusyButton* m_primary = nullptr;
    bool m_installing = false;
    const i18n::Translations* m_translations = nullptr;
    std::vector<std::function<void()>> m_texts;  // each shows texts in the current language
};

}  // namespace

QCoro::Task<> showStoreTemplateThemePanel(QWidget* context, bool isActive, ThemePanelActions actions,
                                          StoreTemplate storeTemplate)
{
    auto* panel = new StoreTemplateThemePanel(context, isActive, std::move(actions), std::move(storeTemplate));
    auto* content = new StandardPanelContent(panel, {.mode = PanelMode::automatic, .showCloseButton = false});
    auto result = showPanel<bool>(context, content, {.mode = PanelMode::automatic});
    co_await std::move(result);
}

}  // namespace selvo::ui::store_templates
