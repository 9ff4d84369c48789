#include "selvo_deroruda/src/shared/media/media_browser_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/shared/media/media_dialogs.h"
#include "selvo_deroruda/src/shared/media/media_entries_view.h"
#include "selvo_deroruda/src/shared/media/media_rules.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

QToolButton* browserIconButton(const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIconSize(QSize(22, 22));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* centredLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QLabel* glyphLabel(QWidget* parent, const Glyph& glyph, const QColor& color, int size)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(glyphIcon(glyph, color, size).pixmap(size, size));
    return label;
}

}  // namespace

MediaBrowserView::MediaBrowserView(MediaBrowserOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_controller(new MediaBrowserController(mediaCallsOf(parent), m_options.initialPath, m_options.initialSelection,
                                              RootScope::clockOf(parent), this))
{
    setObjectName(QStringLiteral("mediaBrowser"));
    const Theme& theme = RootScope::themeOf(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("mediaHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(8, 6, 8, 6);
    m_back = browserIconButton(QStringLiteral("mediaBack"), header);
    connect(m_back, &QToolButton::clicked, m_controller, &MediaBrowserController::navigateUp);
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("mediaTitle"));
    m_title->setFont(theme.text.titleMedium.withWeight(600).font());
    auto* crumbScroll = new QScrollArea(header);
    crumbScroll->setObjectName(QStringLiteral("mediaCrumbScroll"));
    crumbScroll->setFrameShape(QFrame::NoFrame);
    crumbScroll->setWidgetResizable(true);
    crumbScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    crumbScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    crumbScroll->setFixedHeight(40);
    m_crumbs = new QWidget(crumbScroll);
    m_crumbRow = new QHBoxLayout(m_crumbs);
    m_crumbRow->setContentsMargins(0, 0, 0, 0);
    m_crumbRow->setSpacing(0);
    crumbScroll->setWidget(m_crumbs);
    m_viewToggle = browserIconButton(QStringLiteral("mediaViewToggle"), header);
    connect(m_viewToggle, &QToolButton::clicked, this, [this] {
        m_entries->setGridView(!m_entries->isGridView());
        render();
    });
    m_modeToggle = browserIconButton(QStringLiteral("mediaModeToggle"), header);
    connect(m_modeToggle, &QToolButton::clicked, m_controller, &MediaBrowserController::toggleMode);
    m_upload = browserIconButton(QStringLiteral("mediaUpload"), header);
    connect(m_upload, &QToolButton::clicked, this, [this] { m_controller->uploadFiles(this); });
    headerRow->addWidget(m_back);
    headerRow->addWidget(m_title, 1);
    headerRow->addWidget(crumbScroll, 1);
    headerRow->addWidget(m_viewToggle);
    headerRow->addWidget(m_modeToggle);
    headerRow->addWidget(m_upload);
    column->addWidget(header);

    m_loadingBar = new QProgressBar(this);
    m_loadingBar->setObjectName(QStringLiteral("mediaLoadingBar"));
    m_loadingBar->setRange(0, 0);
    m_loadingBar->setTextVisible(false);
    m_loadingBar->setFixedHeight(3);
    column->addWidget(m_loadingBar);

    m_pages = new QStackedWidget(this);
    auto* errorPage = new QWidget(m_pages);
    auto* errorColumn = new QVBoxLayout(errorPage);
    errorColumn->addStretch();
    errorColumn->addWidget(glyphLabel(errorPage, icons::rounded("error"), theme.colors.error, 64));
    m_errorText = centredLabel(QStringLiteral("mediaError"), errorPage);
    errorColumn->addWidget(m_errorText);
    m_retry = new QPushButton(errorPage);
    m_retry->setObjectName(QStringLiteral("mediaRetry"));
    m_retry->setProperty("variant", QStringLiteral("filled"));
    m_retry->setIcon(glyphIcon(icons::rounded("refresh"), theme.colors.onPrimary, 18));
    connect(m_retry, &QPushButton::clicked, this, [this] { m_controller->loadFiles(); });
    errorColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    errorColumn->addStretch();
    m_pages->addWidget(errorPage);

    auto* emptyPage = new QWidget(m_pages);
    auto* emptyColumn = new QVBoxLayout(emptyPage);
    emptyColumn->addStretch();
    emptyColumn->addWidget(glyphLabel(emptyPage, icons::rounded("folder_open"), theme.colors.onSurfaceVariant, 64));
    m_emptyTitle = centredLabel(QStringLiteral("mediaEmptyTitle"), emptyPage);
    m_emptyTitle->setFont(theme.text.titleMedium.font());
    m_emptyHint = centredLabel(QStringLiteral("mediaEmptyHint"), emptyPage);
    setLabelColor(m_emptyHint, theme.colors.onSurfaceVariant);
    m_emptyAll = new QPushButton(emptyPage);
    m_emptyAll->setObjectName(QStringLiteral("mediaEmptyAll"));
    m_emptyAll->setProperty("variant", QStringLiteral("filled"));
    connect(m_emptyAll, &QPushButton::clicked, this, [this] { m_controller->navigateToPath({}); });
    emptyColumn->addWidget(m_emptyTitle);
    emptyColumn->addWidget(m_emptyHint);
    emptyColumn->addWidget(m_emptyAll, 0, Qt::AlignHCenter);
    emptyColumn->addStretch();
    m_pages->addWidget(emptyPage);

    MediaEntriesView::Callbacks callbacks;
    callbacks.tap = [this](const FileObject& entry) { tapEntry(entry, m_options.allowMultiSelect); };
    callbacks.longPress = [this](const FileObject& entry) { tapEntry(entry, true); };
    callbacks.menu = [this](const FileObject& entry, QPoint at) { openEntryMenu(entry, at); };
    callbacks.remove = [this](const FileObject& entry) { askAndDelete(entry); };
    m_entries = new MediaEntriesView(m_controller, std::move(callbacks), m_pages);
    m_pages->addWidget(m_entries);
    column->addWidget(m_pages, 1);

    m_selectionBar = new QWidget(this);
    m_selectionBar->setObjectName(QStringLiteral("mediaSelectionBar"));
    m_selectionBar->setAutoFillBackground(true);
    auto* barRow = new QHBoxLayout(m_selectionBar);
    barRow->setContentsMargins(16, 10, 16, 10);
    auto* counts = new QVBoxLayout;
    m_selectionCount = new QLabel(m_selectionBar);
    m_selectionCount->setObjectName(QStringLiteral("mediaSelectionCount"));
    m_selectionCount->setFont(theme.text.titleSmall.font());
    m_selectionLimit = new QLabel(m_selectionBar);
    m_selectionLimit->setFont(theme.text.bodySmall.font());
    setLabelColor(m_selectionLimit, theme.colors.onSurfaceVariant);
    counts->addWidget(m_selectionCount);
    counts->addWidget(m_selectionLimit);
    barRow->addLayout(counts, 1);
    m_bulkDelete = new QPushButton(m_selectionBar);
    m_bulkDelete->setObjectName(QStringLiteral("mediaBulkDelete"));
    m_bulkDelete->setProperty("variant", QStringLiteral("tonal"));
    m_bulkDelete->setIcon(glyphIcon(icons::rounded("delete"), theme.colors.onSecondaryContainer, 18));
    connect(m_bulkDelete, &QPushButton::clicked, this, [this] { askAndDelete(std::nullopt); });
    m_reset = browserIconButton(QStringLiteral("mediaSelectionReset"), m_selectionBar);
    m_reset->setIcon(glyphIcon(icons::close(), theme.colors.onSurface, 22));
    connect(m_reset, &QToolButton::clicked, m_controller, &MediaBrowserController::clearSelection);
    barRow->addWidget(m_bulkDelete);
    barRow->addWidget(m_reset);
    auto* barShadow = new QGraphicsDropShadowEffect(m_selectionBar);
    barShadow->setBlurRadius(12);
    barShadow->setOffset(0, -2);
    barShadow->setColor(QColor(0, 0, 0, 40));
    m_selectionBar->setGraphicsEffect(barShadow);
    column->addWidget(m_selectionBar);

    m_uploadCard = new QFrame(this);
    m_uploadCard->setObjectName(QStringLiteral("mediaUploadCard"));
    m_uploadCard->setFixedWidth(300);
    m_uploadCard->setStyleSheet(QStringLiteral("#mediaUploadCard { background: %1; border-radius: 12px; }")
                                    .arg(theme.colors.surfaceContainerLow.name()));
    auto* cardShadow = new QGraphicsDropShadowEffect(m_uploadCard);
    cardShadow->setBlurRadius(16);
    cardShadow->setOffset(0, 4);
    cardShadow->setColor(QColor(0, 0, 0, 70));
    m_uploadCard->setGraphicsEffect(cardShadow);
    auto* cardColumn = new QVBoxLayout(m_uploadCard);
    cardColumn->setContentsMargins(14, 10, 8, 14);
    auto* cardHeader = new QHBoxLayout;
    cardHeader->addWidget(glyphLabel(m_uploadCard, icons::rounded("upload"), theme.colors.primary, 22));
    m_uploadTitle = new QLabel(m_uploadCard);
    m_uploadTitle->setFont(theme.text.titleSmall.font());
    cardHeader->addWidget(m_uploadTitle, 1);
    m_uploadCancel = browserIconButton(QStringLiteral("mediaUploadCancel"), m_uploadCard);
    m_uploadCancel->setIcon(glyphIcon(icons::close(), theme.colors.onSurface, 20));
    connect(m_uploadCancel, &QToolButton::clicked, m_controller, &MediaBrowserController::cancelUploads);
    cardHeader->addWidget(m_uploadCancel);
    cardColumn->addLayout(cardHeader);
    m_uploadRows = new QVBoxLayout;
    cardColumn->addLayout(m_uploadRows);
    m_uploadCard->hide();

    new WindowResizeWatch(this, [this] { m_entries->relayout(); });
    connect(m_controller, &MediaBrowserController::changed, this, &MediaBrowserView::render);
    render();
}

MediaBrowserView::~MediaBrowserView() = default;

void MediaBrowserView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) {
        m_crumbsFor = QStringLiteral("\x01");
        render();
    }
}

void MediaBrowserView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    renderUploadCard();
}

void MediaBrowserView::render()
{
    const auto& texts = storesTexts(this);
    const auto& browser = texts.app().media().browser();
    const auto& general = texts.app().general();
    const Theme& theme = RootScope::themeOf(this);
    renderHeader();

    m_viewToggle->setToolTip(m_entries->isGridView() ? browser.switchToListMode() : browser.switchToGridMode());
    m_viewToggle->setIcon(glyphIcon(icons::rounded(m_entries->isGridView() ? "view_list" : "grid_view"),
                                    theme.colors.onSurface, 22));
    m_modeToggle->setToolTip(m_controller->flatMode() ? browser.switchToGridMode() : browser.switchToListMode());
    m_modeToggle->setIcon(glyphIcon(icons::rounded(m_controller->flatMode() ? "folder" : "list"),
                                    theme.colors.onSurface, 22));
    m_upload->setToolTip(browser.upload().upload());
    m_upload->setIcon(glyphIcon(icons::rounded("upload"), theme.colors.onSurface, 22));

    m_loadingBar->setVisible(m_controller->isLoading());
    if (m_controller->error()) {
        m_errorText->setText(*m_controller->error());
        m_retry->setText(general.retry());
        m_pages->setCurrentIndex(0);
    } else if (m_controller->files().empty() && !m_controller->isLoading()) {
        m_emptyTitle->setText(browser.noFilesFound());
        m_emptyHint->setText(browser.dragAndDropFilesHere());
        m_emptyAll->setText(general.all());
        m_emptyAll->setIcon(glyphIcon(icons::rounded("arrow_back", true), theme.colors.onPrimary, 18, isRtl(this)));
        m_pages->setCurrentIndex(1);
    } else {
        m_pages->setCurrentIndex(2);
    }

    const auto count = static_cast<qint64>(m_controller->selectedFiles().size());
    m_selectionBar->setVisible(count > 0);
    m_selectionCount->setText(count == 1 ? browser.fileSelected(count) : browser.filesSelected(count));
    m_selectionLimit->setText(browser.maximum99999Files());
    m_bulkDelete->setText(general.deleteLabel());
    m_reset->setToolTip(general.reset());
    m_selectionBar->setStyleSheet(QStringLiteral("#mediaSelectionBar { background: %1; }").arg(theme.colors.surface.name()));
    renderUploadCard();
}

void MediaBrowserView::renderHeader()
{
    const auto& general = storesTexts(this).app().general();
    const Theme& theme = RootScope::themeOf(this);
    const QString& path = m_controller->currentPath();
    m_back->setVisible(!path.isEmpty());
    m_back->setToolTip(general.back());
    m_back->setIcon(glyphIcon(icons::rounded("arrow_back", true), theme.colors.onSurface, 22, isRtl(this)));
    const bool flat = m_controller->flatMode();
    m_title->setVisible(flat);
    m_crumbs->parentWidget()->parentWidget()->setVisible(!flat);
    m_title->setText(path.isEmpty() ? general.all() : path);
    if (flat || m_crumbsFor == path)
        return;
    m_crumbsFor = path;
    retireLayoutItems(m_crumbRow);
    const QStringList pieces = media::pathPieces(path);
    auto crumb = [&](const QString& text, const QString& name, bool current, std::function<void()> go) {
        auto* button = new QToolButton(m_crumbs);
        button->setObjectName(name);
        button->setText(text);
        button->setAutoRaise(true);
        button->setEnabled(!current);
        button->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: 600; padding: 4px 6px; }")
                                  .arg((current ? theme.colors.onSurface : theme.colors.primary).name()));
        connect(button, &QToolButton::clicked, m_controller, std::move(go));
        button->ensurePolished();
        button->setMinimumWidth(button->sizeHint().width() + 12);  // the bold text is wider than the hint
        m_crumbRow->addWidget(button);
        return button;
    };
    QToolButton* root = crumb(general.all(), QStringLiteral("crumbRoot"), pieces.isEmpty(),
                              [this] { m_controller->navigateToPath({}); });
    root->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    root->setIcon(glyphIcon(icons::rounded("home"), pieces.isEmpty() ? theme.colors.onSurface : theme.colors.primary, 18));
    root->setMinimumWidth(root->sizeHint().width() + 12);
    for (int i = 0; i < pieces.size(); ++i) {
        m_crumbRow->addWidget(glyphLabel(m_crumbs, icons::rounded("chevron_right", true), theme.colors.onSurfaceVariant, 20));
        const QString target = pieces.mid(0, i + 1).join(QLatin1Char('/'));
        crumb(pieces.at(i), QStringLiteral("crumb-%1").arg(i), i == pieces.size() - 1,
              [this, target] { m_controller->navigateToPath(target); });
    }
    m_crumbRow->addStretch();
}

void MediaBrowserView::renderUploadCard()
{
    const auto& uploads = m_controller->uploadProgress();
    m_uploadCard->setVisible(!uploads.empty());
    if (uploads.empty())
        return;
    const auto& texts = storesTexts(this);
    m_uploadTitle->setText(texts.app().media().browser().upload().uploadFile());
    m_uploadCancel->setToolTip(texts.app().general().cancel());
    // One block per entry; blocks are few (one batch), so they are rebuilt.
    retireLayoutItems(m_uploadRows);
    for (const auto& [id, entry] : uploads) {
        auto* block = new QWidget(m_uploadCard);
        block->setObjectName(QStringLiteral("mediaUploadBlock"));
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 6, 6, 0);
        auto* name = new QLabel(block);
        name->setText(elidedInOwnDirection(QFontMetricsF(name->fontMetrics()), entry.name, 260));
        auto* bar = new QProgressBar(block);
        bar->setRange(0, 1000);
        bar->setValue(static_cast<int>(media::clampProgress(entry.fraction) * 1000));
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        auto* percent = new QLabel(media::browserPercentText(entry.fraction), block);
        percent->setObjectName(QStringLiteral("mediaUploadPercent"));
        blockColumn->addWidget(name);
        blockColumn->addWidget(bar);
        blockColumn->addWidget(percent);
        m_uploadRows->addWidget(block);
    }
    m_uploadCard->adjustSize();
    const int bottom = m_selectionBar->isVisible() ? m_selectionBar->y() : height();  // above the selection bar
    m_uploadCard->move(width() - m_uploadCard->width() - 16, bottom - m_uploadCard->height() - 16);
    m_uploadCard->raise();
}

void MediaBrowserView::tapEntry(const FileObject& entry, bool multiple)
{
    if (entry.isDirectory()) {
        m_controller->navigateToFolder(entry);
        return;
    }
    if (!m_controller->isSelectable(entry))
        return;
    m_controller->toggleSelection(entry, multiple);
    if (m_options.onFilesSelected)
        m_options.onFilesSelected(m_controller->selectedFiles());
}

void MediaBrowserView::openEntryMenu(const FileObject& entry, QPoint globalPos)
{
    const Theme& theme = RootScope::themeOf(this);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mediaEntryMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool fromGrid = m_entries->isGridView();
    auto add = [&](const QString& text, const char* icon, const QString& action, const QColor& color) {
        QAction* item = menu->addAction(glyphIcon(icons::rounded(icon), color, 18), text);
        item->setObjectName(QStringLiteral("mediaMenu-") + action);
        connect(item, &QAction::triggered, this, [this, entry, action, fromGrid] { runEntryAction(entry, action, fromGrid); });
    };
    const auto& texts = storesTexts(this).app();
    add(texts.media().browser().open(), "open_in_new", QStringLiteral("open"), theme.colors.onSurface);
    add(texts.media().browser().copyLink(), "link", QStringLiteral("copy"), theme.colors.onSurface);
    add(texts.general().deleteLabel(), "delete", QStringLiteral("delete"), theme.colors.error);
    menu->popup(globalPos);
}

void MediaBrowserView::runEntryAction(const FileObject& entry, const QString& action, bool fromGrid)
{
    const QString url = QString::fromStdString(entry.url());
    if (action == QLatin1String("open")) {
        openLinkOrTell(this, QUrl(url));
    } else if (action == QLatin1String("copy")) {
        UrlLauncher::of(this)->copyText(url);
        showFloatingSnackBar(
            this,
            [fromGrid](const i18n::Translations& t) {
                const auto& browser = t.app().media().browser();
                return fromGrid ? browser.urlCopiedToClipboard() : browser.linkCopied();
            },
            {}, milliseconds(2000));
    } else if (action == QLatin1String("delete")) {
        // The failure shows as the error view.
        auto run = [](QPointer<MediaBrowserController> controller, FileObject file) -> QCoro::Task<> {
            try {
                co_await controller->deleteFile(std::move(file));
            } catch (...) {
            }
        };
        run(m_controller, entry);
    }
}

QCoro::Task<> MediaBrowserView::askAndDelete(std::optional<FileObject> one)
{
    QPointer<MediaBrowserView> guard(this);
    auto* text = new QLabel;
    showWording(text, [](const i18n::Translations& t) { return t.app().media().browser().confirmDeleteThisFile(); }, this);
    text->setWordWrap(true);
    const bool yes = co_await media::askDeleteConfirmation(this, text);
    if (!guard || !yes)
        co_return;
    std::vector<FileObject> entries = m_controller->selectedFiles();
    if (one)
        entries = {*one};
    const std::size_t count = entries.size();
    bool failed = false;
    try {
        co_await m_controller->deleteFiles(std::move(entries));
    } catch (...) {
        failed = true;
    }
    if (!guard)
        co_return;
    if (failed) {
        showErrorSnackBar(this, [](const i18n::Translations& t) { return t.app().general().operationFailed(); });
        co_return;
    }
    showFloatingSnackBar(this, [count](const i18n::Translations& t) {
        const auto& browser = t.app().media().browser();
        return count == 1 ? browser.fileDeletedSuccessfully() : browser.filesDeletedSuccessfully(static_cast<int>(count));
    });
}

}  // namespace selvo::ui
