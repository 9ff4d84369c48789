#include "selvo_deroruda/src/storefront/template_editor/publish_panel.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/shared/media/media_picker.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QFontMetricsF>
#include <QButtonGroup>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace selvo::ui {

namespace {

ScreenshotPicker& screenshotPicker()
{
    static ScreenshotPicker picker = [](QWidget* context, QString folder, MediaPickerOptions options) {
        return showMediaPicker(context, std::move(folder), std::move(options));
    };
    return picker;
}

enum class PublishStep { listing, media, demo };
constexpr int kStepCount = 3;
constexpr milliseconds kStepTransition{280};
constexpr double kStepSlide = 0.06;

QLabel* wrapped(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

// Holds the stacked step pages and slides the current one in: it fades in
// and moves over 6 % of its width from the side it comes from.
class StepSlider final : public QWidget {
public:
    StepSlider(QWidget* pages, Clock* clock, QWidget* parent) : QWidget(parent), m_pages(pages)
    {
        pages->setParent(this);
        m_fade = new QGraphicsOpacityEffect(pages);
        m_fade->setOpacity(1);
        pages->setGraphicsEffect(m_fade);
        m_slide = new Animation(clock, kStepTransition, Curve::easeOutCubic, this);
        m_slide->setRaw(1);
        connect(m_slide, &Animation::changed, this, [this] { place(); });
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }
    // `fromEnd`: the page comes in from the end side of the reading direction
    // (going forward), else from its start.
    void slideIn(bool fromEnd)
    {
        m_fromEnd = fromEnd;
        m_slide->setRaw(0);
        m_slide->forward();
        place();
    }
    [[nodiscard]] bool isSliding() const { return m_slide->isRunning(); }
    [[nodiscard]] QSize sizeHint() const override { return m_pages->sizeHint(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 120}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place()
    {
        const double v = m_slide->value();
        const int distance = static_cast<int>(width() * kStepSlide * (1 - v));
        // Forward pages come from the right in a left-to-right view.
        const bool fromRight = m_fromEnd != (layoutDirection() == Qt::RightToLeft);
        m_pages->setGeometry(fromRight ? distance : -distance, 0, width(), height());
        m_fade->setOpacity(v);
    }
    QWidget* m_pages;
    QGraphicsOpacityEffect* m_fade;
    Animation* m_slide;
    bool m_fromEnd = true;
};

class PublishStoreTemplatePanel final : public QWidget {
public:
    PublishStoreTemplatePanel(QWidget* context, std::optional<StoreTemplate> existing, QString storeName,
                              QString storeId)
        : QWidget(nullptr), m_context(context), m_storeId(std::move(storeId)), m_isUpdate(existing.has_value())
    {
        setObjectName(QStringLiteral("publishPanel"));
        if (existing) {
            m_policy = existing->policy;
            if (existing->imageUrl)
                if (auto cover = trimmedNonEmpty(QString::fromStdString(*existing->imageUrl)))
                    m_cover = QString::fromStdString(*cover);
            for (const std::string& shot : existing->screenshots)
                m_screenshots.push_back(QString::fromStdString(shot));
        }
        build(existing, storeName);
        goStep(PublishStep::listing, true, false);
    }

    [[nodiscard]] int step() const { return static_cast<int>(m_step); }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::LanguageChange)
            return;
        for (const auto& show : m_texts)
            show();
        showStepTexts();
        renderScreenshots();
    }

private:
    [[nodiscard]] const i18n::TranslationsTemplateEditorAr& texts() const
    {
        return RootScope::translationsOf(m_context.data()).templateEditor();
    }
    // Shows a text now and again after each language change.
    void follow(std::function<void()> show)
    {
        show();
        m_texts.push_back(std::move(show));
    }

    void build(const std::optional<StoreTemplate>& existing, const QString& storeName)
    {
        const Theme& theme = RootScope::themeOf(m_context);
        const auto& c = theme.colors;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 16);
        column->setSpacing(12);

        auto* header = new QHBoxLayout;
        auto* title = new QLabel(this);
        follow([this, title] { title->setText(m_isUpdate ? texts().updateMarketplaceListing() : texts().newMarketplaceListing()); });
        title->setObjectName(QStringLiteral("publishPanelTitle"));
        title->setFont(theme.text.titleLarge.withWeight(700).font());
        header->addWidget(title, 1);
        auto* close = new QToolButton(this);
        close->setObjectName(QStringLiteral("publishClose"));
        close->setAutoRaise(true);
        follow([this, close] { close->setToolTip(RootScope::translationsOf(m_context.data()).g().close()); });
        close->setIcon(glyphIcon(icons::rounded("close"), c.onSurface, 20));
        connect(close, &QToolButton::clicked, this, [this] { closeWith(std::nullopt); });
        header->addWidget(close);
        column->addLayout(header);

        auto* stepRow = new QHBoxLayout;
        stepRow->setSpacing(10);
        m_stepIcon = new QLabel(this);
        stepRow->addWidget(m_stepIcon, 0, Qt::AlignTop);
        auto* stepTexts = new QVBoxLayout;
        stepTexts->setSpacing(2);
        auto* titleRow = new QHBoxLayout;
        m_stepTitle = new QLabel(this);
        m_stepTitle->setObjectName(QStringLiteral("publishStepTitle"));
        m_stepTitle->setFont(theme.text.titleMedium.withWeight(600).font());
        titleRow->addWidget(m_stepTitle);
        m_stepBadge = new QLabel(this);
        m_stepBadge->setObjectName(QStringLiteral("publishStepBadge"));
        m_stepBadge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 9px; padding: 1px 8px; }")
                                       .arg(c.primaryContainer.name(), c.onPrimaryContainer.name()));
        titleRow->addWidget(m_stepBadge);
        titleRow->addStretch(1);
        stepTexts->addLayout(titleRow);
        m_stepSubtitle = wrapped(QString(), "publishStepSubtitle", this);
        m_stepSubtitle->setFont(theme.text.bodySmall.font());
        stepTexts->addWidget(m_stepSubtitle);
        stepRow->addLayout(stepTexts, 1);
        column->addLayout(stepRow);
        m_progress = new QProgressBar(this);
        m_progress->setObjectName(QStringLiteral("publishProgress"));
        m_progress->setRange(0, kStepCount);
        m_progress->setTextVisible(false);
        m_progress->setFixedHeight(4);
        column->addWidget(m_progress);

        m_pages = new QStackedWidget;
        m_pages->addWidget(scrolled(buildListing(existing, storeName)));
        m_pages->addWidget(scrolled(buildMedia()));
        m_pages->addWidget(scrolled(buildDemo(existing)));
        m_slider = new StepSlider(m_pages, RootScope::clockOf(m_context.data()), this);
        column->addWidget(m_slider, 1);

        auto* footer = new QHBoxLayout;
        m_back = new QPushButton(this);
        m_back->setObjectName(QStringLiteral("publishBack"));
        m_back->setProperty("variant", QStringLiteral("text"));
        m_back->setAutoDefault(false);
        connect(m_back, &QPushButton::clicked, this, [this] { back(); });
        footer->addWidget(m_back);
        footer->addStretch(1);
        m_next = new QPushButton(this);
        m_next->setObjectName(QStringLiteral("publishNext"));
        m_next->setProperty("variant", QStringLiteral("filled"));
        m_next->setAutoDefault(false);
        // Enter elsewhere in the panel: the route presses it, unless a field took the key or a button has the focus.
        markMainAction(m_next);
        connect(m_next, &QPushButton::clicked, this, [this] { next(); });
        footer->addWidget(m_next);
        column->addLayout(footer);
    }

    static QVBoxLayout* stepColumn(QWidget* body)
    {
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(10);
        return column;
    }

    QWidget* scrolled(QWidget* body)
    {
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(body);
        return scroll;
    }

    QWidget* buildListing(const std::optional<StoreTemplate>& existing, const QString& storeName)
    {
        const Theme& theme = RootScope::themeOf(m_context);
        auto* body = new QWidget;
        QVBoxLayout* column = stepColumn(body);
        auto* listingNote = wrapped(QString(), "publishListingNote", body);
        column->addWidget(listingNote);
        m_titleCtrl = new QLineEdit(existing ? QString::fromStdString(existing->title) : storeName, body);
        m_titleCtrl->setObjectName(QStringLiteral("publishTitle"));
        auto* titleLabel = new QLabel(body);
        column->addWidget(titleLabel);
        column->addWidget(m_titleCtrl);
        m_subtitleCtrl = new QLineEdit(existing && existing->subtitle ? QString::fromStdString(*existing->subtitle) : QString(), body);
        m_subtitleCtrl->setObjectName(QStringLiteral("publishSubtitle"));
        auto* subtitleLabel = new QLabel(body);
        column->addWidget(subtitleLabel);
        column->addWidget(m_subtitleCtrl);
        follow([this, listingNote, titleLabel, subtitleLabel] {
            const auto& t = texts();
            listingNote->setText(t.uploadsYourCurrentEditorStateAs());
            m_titleCtrl->setPlaceholderText(t.listingTitle());
            m_titleCtrl->setToolTip(t.listingTitle());
            titleLabel->setText(t.listingTitle());
            m_subtitleCtrl->setPlaceholderText(t.subtitleOptional());
            subtitleLabel->setText(t.subtitleOptional());
        });
        // The title's keyboard action moves on to the subtitle.
        connect(m_titleCtrl, &QLineEdit::returnPressed, m_subtitleCtrl, [this] { m_subtitleCtrl->setFocus(); });
        connect(m_subtitleCtrl, &QLineEdit::returnPressed, this, [this] { next(); });

        auto* visibility = new QLabel(body);
        visibility->setFont(theme.text.titleSmall.withWeight(600).font());
        column->addWidget(visibility);
        auto* group = new QButtonGroup(body);
        auto* pub = new QRadioButton(body);
        pub->setObjectName(QStringLiteral("publishPublic"));
        auto* unlisted = new QRadioButton(body);
        unlisted->setObjectName(QStringLiteral("publishUnlisted"));
        group->addButton(pub);
        group->addButton(unlisted);
        // Private and deprecated listings show neither and keep their policy.
        pub->setChecked(m_policy == TemplateComponentPolicy::public_);
        unlisted->setChecked(m_policy == TemplateComponentPolicy::unlisted);
        connect(pub, &QRadioButton::toggled, this, [this](bool on) { if (on) m_policy = TemplateComponentPolicy::public_; });
        connect(unlisted, &QRadioButton::toggled, this,
                [this](bool on) { if (on) m_policy = TemplateComponentPolicy::unlisted; });
        column->addWidget(pub);
        column->addWidget(unlisted);
        auto* note = wrapped(QString(), "publishUnlistedNote", body);
        note->setFont(theme.text.bodySmall.font());
        note->setContentsMargins(24, 0, 24, 0);
        column->addWidget(note);
        follow([this, visibility, pub, unlisted, note] {
            const auto& t = texts();
            visibility->setText(t.visibility());
            pub->setText(t.publicAppearsInBrowseTemplates());
            unlisted->setText(t.unlistedNotListedInBrowseStill());
            note->setText(t.unlistedPackagesAreHiddenFromPublic());
        });
        column->addStretch(1);
        return body;
    }

    QWidget* buildMedia()
    {
        const Theme& theme = RootScope::themeOf(m_context);
        auto* body = new QWidget;
        QVBoxLayout* column = stepColumn(body);
        auto* coverNote = wrapped(QString(), "publishCoverNote", body);
        column->addWidget(coverNote);
        m_cover_field = new ImagePickerAndUploader(
            ImageFieldOptions{.initialUrl = m_cover,
                              .folder = QStringLiteral("stores/") + m_storeId + QStringLiteral("/template-marketplace"),
                              .maxWidth = 800,
                              .maxHeight = 400,
                              .allowCompression = true,
                              .quality = 80,
                              .aspectRatio = 1.6},
            body);
        m_cover_field->setObjectName(QStringLiteral("publishCover"));
        m_cover_field->setFixedWidth(320);
        connect(m_cover_field, &ImagePickerAndUploader::uploaded, this, [this](const QString& url) { m_cover = url; });
        connect(m_cover_field, &ImagePickerAndUploader::removed, this, [this] { m_cover.reset(); });
        column->addWidget(m_cover_field, 0, Qt::AlignHCenter);

        auto* shotsRow = new QHBoxLayout;
        auto* shotsTitle = new QLabel(body);
        shotsTitle->setFont(theme.text.titleSmall.withWeight(600).font());
        shotsRow->addWidget(shotsTitle, 1);
        auto* add = new QPushButton(glyphIcon(icons::rounded("add_photo_alternate"), theme.colors.primary, 18), QString(),
                                    body);
        add->setObjectName(QStringLiteral("publishAddScreenshots"));
        add->setProperty("variant", QStringLiteral("text"));
        add->setAutoDefault(false);
        connect(add, &QPushButton::clicked, this, [this] { pickScreenshots(); });
        shotsRow->addWidget(add);
        column->addLayout(shotsRow);
        follow([this, coverNote, shotsTitle, add] {
            const auto& t = texts();
            coverNote->setText(t.wideCoverImageShownOnTemplate());
            shotsTitle->setText(t.screenshots());
            add->setText(t.addImages());
        });
        m_shotsBox = new QWidget(body);
        m_shotsBox->setObjectName(QStringLiteral("publishScreenshots"));
        new QVBoxLayout(m_shotsBox);
        m_shotsBox->layout()->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_shotsBox);
        column->addStretch(1);
        renderScreenshots();
        return body;
    }

    QWidget* buildDemo(const std::optional<StoreTemplate>& existing)
    {
        auto* body = new QWidget;
        QVBoxLayout* column = stepColumn(body);
        auto* demoNote = wrapped(QString(), "publishDemoNote", body);
        column->addWidget(demoNote);
        auto* demoLabel = new QLabel(body);
        column->addWidget(demoLabel);
        follow([this, demoNote, demoLabel] {
            demoNote->setText(texts().optionalUrlOfWorkingStorefrontUsing());
            demoLabel->setText(texts().demoUrl());
        });
        m_demoUrlCtrl = new QLineEdit(existing && existing->demoUrl ? QString::fromStdString(*existing->demoUrl) : QString(), body);
        m_demoUrlCtrl->setObjectName(QStringLiteral("publishDemoUrl"));
        m_demoUrlCtrl->setPlaceholderText(QStringLiteral("https://"));
        m_demoUrlCtrl->setLayoutDirection(Qt::LeftToRight);
        m_demoUrlCtrl->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        connect(m_demoUrlCtrl, &QLineEdit::returnPressed, this, [this] { next(); });
        column->addWidget(m_demoUrlCtrl);
        column->addStretch(1);
        return body;
    }

    void renderScreenshots()
    {
        const auto& t = texts();
        const auto& g = RootScope::translationsOf(m_context.data()).g();
        const Theme& theme = RootScope::themeOf(m_context);
        auto* layout = static_cast<QVBoxLayout*>(m_shotsBox->layout());
        retireLayoutItems(layout);
        if (m_screenshots.empty()) {
            auto* none = wrapped(t.optionalAddShotsOfKeyPages(), "publishNoScreenshots", m_shotsBox);
            none->setFont(theme.text.bodySmall.font());
            layout->addWidget(none);
            return;
        }
        for (int i = 0; i < static_cast<int>(m_screenshots.size()); ++i) {
            auto* row = new QWidget(m_shotsBox);
            row->setObjectName(QStringLiteral("publishScreenshot_%1").arg(i));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            const QString address = m_screenshots[static_cast<std::size_t>(i)];
            auto* text = new StartLabel(QString(), row);
            // Two lines at most, the rest cut with an ellipsis.
            const QFontMetrics metrics(text->font());
            const int lineWidth = 380;
            int cut = 0;
            while (cut < address.size() && metrics.horizontalAdvance(address.left(cut + 1)) <= lineWidth)
                ++cut;
            text->setText(cut >= address.size() ? address
                                                 : address.left(cut) + QLatin1Char('\n')
                                                       + elidedInOwnDirection(QFontMetricsF(metrics), address.mid(cut), lineWidth));
            text->setToolTip(address);
            text->setFont(theme.text.bodySmall.font());
            line->addWidget(text, 1);
            auto* remove = new QToolButton(row);
            remove->setObjectName(QStringLiteral("publishRemoveScreenshot"));
            remove->setAutoRaise(true);
            remove->setToolTip(g.deleteLabel());
            remove->setIcon(glyphIcon(icons::rounded("delete"), theme.colors.error, 18));
            connect(remove, &QToolButton::clicked, this, [this, i] {
                // Queued: the row that holds this button is rebuilt.
                QMetaObject::invokeMethod(this, [this, i] {
                    if (i < static_cast<int>(m_screenshots.size()))
                        m_screenshots.erase(m_screenshots.begin() + i);
                    renderScreenshots();
                }, Qt::QueuedConnection);
            });
            line->addWidget(remove, 0, Qt::AlignTop);
            layout->addWidget(row);
        }
    }

    QCoro::Task<> pickScreenshots()
    {
        QPointer<PublishStoreTemplatePanel> guard(this);
        MediaPickerOptions options;
        options.allowMultiSelect = true;
        options.allowedFileTypes = QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                               QStringLiteral("gif"), QStringLiteral("webp")};
        const ScreenshotPicker picker = screenshotPicker();
        auto task = picker(this, QStringLiteral("stores/") + m_storeId + QStringLiteral("/template-screenshots"), options);
        const std::optional<std::vector<FileObject>> picked = co_await std::move(task);
        if (!guard || !picked)
            co_return;
        for (const FileObject& file : *picked) {
            const QString url = QString::fromStdString(file.url()).trimmed();
            if (!url.isEmpty())
                m_screenshots.push_back(url);
        }
        renderScreenshots();
    }

    void goStep(PublishStep step, bool forward, bool animate = true)
    {
        const Theme& theme = RootScope::themeOf(m_context);
        m_step = step;
        m_forward = forward;
        const int number = static_cast<int>(step) + 1;
        const char* glyph = step == PublishStep::listing ? "sell" : step == PublishStep::media ? "image" : "rocket_launch";
        m_stepIcon->setPixmap(glyphIcon(icons::rounded(glyph), theme.colors.primary, 26).pixmap(26, 26));
        m_stepBadge->setText(QStringLiteral("%1/%2").arg(number).arg(kStepCount));
        m_progress->setValue(number);
        showStepTexts();
        m_pages->setCurrentIndex(static_cast<int>(step));
        if (animate)
            m_slider->slideIn(forward);
        if (step == PublishStep::listing)
            m_titleCtrl->setFocus();
        else if (step == PublishStep::demo)
            m_demoUrlCtrl->setFocus();
    }

    // The current step's title, subtitle and buttons.
    void showStepTexts()
    {
        const auto& t = texts();
        const auto& g = RootScope::translationsOf(m_context.data()).g();
        const PublishStep step = m_step;
        m_stepTitle->setText(step == PublishStep::listing ? t.listingDetails()
                             : step == PublishStep::media ? t.images()
                                                          : t.demoFinish());
        m_stepSubtitle->setText(step == PublishStep::listing ? t.titleSubtitleAndWhoCanDiscover()
                                : step == PublishStep::media ? t.coverImageAndOptionalScreenshotsFor()
                                                             : t.linkToLivePreviewThenPublish());
        m_back->setText(step == PublishStep::listing ? t.cancel() : g.back());
        m_next->setText(step != PublishStep::demo ? t.next() : m_isUpdate ? t.saveListingUpdate() : t.publishListing());
    }

    bool validateListing()
    {
        if (!m_titleCtrl->text().trimmed().isEmpty())
            return true;
        showSnackBar(m_context, [](const i18n::Translations& t) {
            return t.templateEditor().enterTitle();
        });
        return false;
    }

    void next()
    {
        switch (m_step) {
        case PublishStep::listing:
            if (validateListing())
                goStep(PublishStep::media, true);
            break;
        case PublishStep::media:
            goStep(PublishStep::demo, true);
            break;
        case PublishStep::demo:
            submit();
            break;
        }
    }

    void back()
    {
        switch (m_step) {
        case PublishStep::demo:
            goStep(PublishStep::media, false);
            break;
        case PublishStep::media:
            goStep(PublishStep::listing, false);
            break;
        case PublishStep::listing:
            closeWith(std::nullopt);
            break;
        }
    }

    void submit()
    {
        if (m_waitingForCover || !validateListing())
            return;
        if (fieldWorkRunning(this)) {
            // The cover on its way first: the listing leaves with its address.
            m_waitingForCover = true;
            m_next->setEnabled(false);
            afterFieldWork(this, [this](std::optional<QString> failure) {
                m_waitingForCover = false;
                m_next->setEnabled(true);
                if (failure) {
                    if (m_step != PublishStep::media)
                        goStep(PublishStep::media, false);  // where the cover shows what went wrong
                } else if (m_step == PublishStep::demo) {
                    submit();  // Back pressed meanwhile gave the publish up
                }
            });
            return;
        }
        PublishStoreTemplateResult result;
        result.title = m_titleCtrl->text().trimmed().toStdString();
        result.subtitle = trimmedNonEmpty(m_subtitleCtrl->text());
        result.policy = m_policy;
        result.imageUrl = trimmedNonEmpty(m_cover);
        for (const QString& shot : m_screenshots)
            if (auto kept = trimmedNonEmpty(shot))
                result.screenshots.push_back(*kept);
        result.demoUrl = trimmedNonEmpty(m_demoUrlCtrl->text());
        closeWith(std::move(result));
    }

    void closeWith(std::optional<PublishStoreTemplateResult> result)
    {
        Route* route = Route::of(this);
        if (!route || route->isCompleted())
            return;
        if (result)
            route->close(std::move(*result));
        else
            route->requestDismiss();
    }

    QPointer<QWidget> m_context;
    QString m_storeId;
    bool m_isUpdate;
    TemplateComponentPolicy m_policy = TemplateComponentPolicy::public_;
    std::optional<QString> m_cover;
    std::vector<QString> m_screenshots;
    PublishStep m_step = PublishStep::listing;
    bool m_forward = true;
    bool m_waitingForCover = false;

    QLabel* m_stepIcon = nullptr;
    QLabel* m_stepTitle = nullptr;
    QLabel* m_stepBadge = nullptr;
    QLabel* m_stepSubtitle = nullptr;
    QProgressBar* m_progress = nullptr;
    QStackedWidget* m_pages = nullptr;
    StepSlider* m_slider = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QLineEdit* m_titleCtrl = nullptr;
    QLineEdit* m_subtitleCtrl = nullptr;
    QLineEdit* m_demoUrlCtrl = nullptr;
    ImagePickerAndUploader* m_cover_field = nullptr;
    QWidget* m_shotsBox = nullptr;
    std::vector<std::function<void()>> m_texts;  // each shows texts in the current language
};

}  // namespace

std::optional<std::string> trimmedNonEmpty(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed.toStdString();
}

PublishStoreTemplateResult publishResultOf(const StoreTemplate& listing)
{
    PublishStoreTemplateResult result;
    result.title = QString::fromStdString(listing.title).trimmed().toStdString();
    result.subtitle = trimmedNonEmpty(listing.subtitle ? std::optional(QString::fromStdString(*listing.subtitle)) : std::nullopt);
    result.policy = listing.policy;
    result.imageUrl = trimmedNonEmpty(listing.imageUrl ? std::optional(QString::fromStdString(*listing.imageUrl)) : std::nullopt);
    for (const std::string& shot : listing.screenshots)
        if (auto kept = trimmedNonEmpty(QString::fromStdString(shot)))
            result.screenshots.push_back(*kept);
    result.demoUrl = trimmedNonEmpty(listing.demoUrl ? std::optional(QString::fromStdString(*listing.demoUrl)) : std::nullopt);
    return result;
}

PublishStoreTemplateResult publishChangesOver(const PublishStoreTemplateResult& opened, const PublishStoreTemplateResult& mine,
                                              PublishStoreTemplateResult theirs)
{
    const auto take = [&](auto PublishStoreTemplateResult::*field) {
        if (!(mine.*field == opened.*field))
            theirs.*field = mine.*field;
    };
    take(&PublishStoreTemplateResult::title);
    take(&PublishStoreTemplateResult::subtitle);
    take(&PublishStoreTemplateResult::policy);
    take(&PublishStoreTemplateResult::imageUrl);
    take(&PublishStoreTemplateResult::screenshots);
    take(&PublishStoreTemplateResult::demoUrl);
    return theirs;
}

void setPublishScreenshotPicker(ScreenshotPicker picker)
{
    screenshotPicker() = picker ? std::move(picker) : [](QWidget* context, QString folder, MediaPickerOptions options) {
        return showMediaPicker(context, std::move(folder), std::move(options));
    };
}

QCoro::Task<std::optional<PublishStoreTemplateResult>> showPublishStoreTemplatePanel(
    QWidget* context, std::optional<StoreTemplate> existing, QString storeName, QString storeId)
{
    auto* panel = new PublishStoreTemplatePanel(context, std::move(existing), std::move(storeName), std::move(storeId));
    auto* content = new StandardPanelContent(
        panel, {.mode = PanelMode::automatic, .width = 520, .showCloseButton = false, .askBeforeLeavingEdits = true});
    auto result = showPanel<PublishStoreTemplateResult>(context, content,
                                                        {.mode = PanelMode::automatic, .barrierDismissible = false});
    co_return co_await std::move(result);
}

}  // namespace selvo::ui
