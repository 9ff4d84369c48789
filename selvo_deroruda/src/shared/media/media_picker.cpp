#include "selvo_deroruda/src/shared/media/media_picker.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shared/media/media_browser_view.h"
#include "selvo_deroruda/src/shared/media/media_entries_view.h"
#include "selvo_deroruda/src/shared/media/media_picker_upload_tab.h"
#include "selvo_deroruda/src/shared/media/media_rules.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

// The bottom sheet's frame: the kit's handle above a box of a fixed height
// whose top corners are rounded and clip the picker.
class PickerSheetFrame final : public QWidget {
public:
    PickerSheetFrame(QWidget* picker, int boxHeight) : m_boxHeight(boxHeight)
    {
        setObjectName(QStringLiteral("mediaPickerSheet"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new ButtomSheetHandler(this), 0, Qt::AlignHCenter);
        m_box = new QWidget(this);
        m_box->setObjectName(QStringLiteral("mediaPickerSheetBox"));
        m_box->setFixedHeight(boxHeight);
        auto* inner = new QVBoxLayout(m_box);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(picker);
        column->addWidget(m_box);
    }
    [[nodiscard]] QSize sizeHint() const override { return {800, m_boxHeight + 24}; }
    [[nodiscard]] QWidget* box() const { return m_box; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 24), 24, 24);
        painter.fillPath(path, RootScope::themeOf(this).colors.surface);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, m_box->width(), m_box->height() + 24), 24, 24);
        m_box->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    int m_boxHeight;
    QWidget* m_box;
};

}  // namespace

QString toString(MediaPickerPresentation presentation)
{
    return presentation == MediaPickerPresentation::dialog ? QStringLiteral("MediaPickerPresentation.dialog")
                                                           : QStringLiteral("MediaPickerPresentation.bottomSheet");
}

MediaPickerDialog::MediaPickerDialog(QString folder, MediaPickerOptions options, MediaPickerPresentation presentation,
                                     QWidget* parent)
    : QWidget(parent), m_presentation(presentation)
{
    setObjectName(QStringLiteral("mediaPicker"));
    setMaximumSize(800, 600);
    m_session = new MediaPickerSession(std::move(folder), std::move(options), this);
    auto* column = new QVBoxLayout(this);
    const int inset = presentation == MediaPickerPresentation::dialog ? 8 : 0;
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("mediaPickerTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(this);
    m_browsePage = new QWidget(m_pages);
    m_browsePage->setObjectName(QStringLiteral("mediaPickerBrowsePage"));
    auto* browseLayout = new QVBoxLayout(m_browsePage);
    browseLayout->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(m_browsePage);
    m_uploadTab = new MediaPickerUploadTab(m_session, m_pages);
    m_pages->addWidget(m_uploadTab);
    column->addWidget(m_pages, 1);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;")
                               .arg(RootScope::themeOf(parent).colors.outlineVariant.name()));
    column->addWidget(divider);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 16, 16, 16);
    bar->setSpacing(8);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("mediaPickerCount"));
    bar->addWidget(m_count);
    // Why Save is off: nothing chosen yet.
    m_saveHint = new QLabel(this);
    m_saveHint->setObjectName(QStringLiteral("mediaPickerSaveHint"));
    m_saveHint->setWordWrap(true);
    m_saveHint->setForegroundRole(QPalette::PlaceholderText);
    bar->addWidget(m_saveHint, 1);
    bar->addStretch(0);  // the free room: the hint's while it shows
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("mediaPickerCancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    bar->addWidget(m_cancel);
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("mediaPickerSave"));
    m_save->setProperty("variant", QStringLiteral("filled"));
    // Enter saves, not the upload tab's own Upload (filled too).
    markMainAction(m_save);
    bar->addWidget(m_save);
    column->addLayout(bar);

    connect(m_tabs, &QTabBar::currentChanged, this, &MediaPickerDialog::showTab);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (Route* route = Route::of(this); route && !route->isCompleted())
            route->dismiss();
    });
    connect(m_save, &QPushButton::clicked, this, &MediaPickerDialog::save);
    connect(m_session, &MediaPickerSession::changed, this, [this] {
        renderBar();
        if (m_browser)
            emit m_browser->controller()->changed();  // the browser shows the filtered selection
    });
    m_tabs->setCurrentIndex(1);
    showTab(1);
    retranslate();
}

int MediaPickerDialog::currentTab() const
{
    return m_pages->currentIndex();
}

void MediaPickerDialog::showTab(int index)
{
    if (m_tabs->currentIndex() != index) {
        m_tabs->setCurrentIndex(index);  // comes back here
        return;
    }
    if (index == 0 && !m_browser) {
        // A fresh browser each time the tab is shown, over the picker's selection.
        MediaBrowserOptions options;
        options.initialPath = m_session->browseStartPath();
        options.allowMultiSelect = m_session->options().allowMultiSelect;
        options.initialSelection = m_session->selection();
        QPointer<MediaPickerSession> session(m_session);
        options.onFilesSelected = [session](const std::vector<FileObject>& files) {
            if (session)
                session->handleFilesSelected(files);
        };
        m_browser = new MediaBrowserView(std::move(options), m_browsePage);
        m_browsePage->layout()->addWidget(m_browser);
    } else if (index != 0 && m_browser) {
        m_browser->deleteLater();
        m_browser = nullptr;
    }
    m_pages->setCurrentIndex(index);
}

void MediaPickerDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void MediaPickerDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& colors = RootScope::themeOf(this).colors;
    QPainterPath path;
    if (m_presentation == MediaPickerPresentation::dialog)
        path.addRoundedRect(QRectF(rect()), 28, 28);
    else
        path.addRect(QRectF(rect()));
    painter.fillPath(path, m_presentation == MediaPickerPresentation::dialog ? colors.surfaceContainerHigh : colors.surface);
}

void MediaPickerDialog::retranslate()
{
    const auto& app = storesTexts(this).app();
    m_tabs->setTabText(0, app.media().browser().browse());
    m_tabs->setTabText(1, app.media().browser().upload().uploadFile());
    m_cancel->setText(app.general().cancel());
    m_save->setText(app.general().save());
    renderBar();
}

void MediaPickerDialog::renderBar()
{
    const auto& browser = storesTexts(this).app().media().browser();
    const qint64 count = qint64(m_session->selection()->size());
    m_count->setVisible(count > 0);
    m_count->setText(count == 1 ? browser.fileSelected(count) : browser.filesSelected(count));
    const bool canSave = m_session->canSave();
    m_save->setEnabled(canSave);
    m_saveHint->setText(canSave ? QString() : browser.chooseAFileToSave());
    m_saveHint->setVisible(!canSave);
    m_save->setToolTip(m_saveHint->text());
}

void MediaPickerDialog::save()
{
    Route* route = Route::of(this);
    if (!route || route->isCompleted() || !m_session->canSave())
        return;
    route->close(std::any(m_session->result()));
}

QCoro::Task<std::optional<std::vector<FileObject>>> showMediaPicker(QWidget* context, QString folder,
                                                                    MediaPickerOptions options)
{
    QWidget* window = context->window();
    const QSize windowSize = window ? window->size() : QSize();
    Route* route = nullptr;
    if (!media::isCompactPickerWindow(windowSize)) {
        auto* picker = new MediaPickerDialog(std::move(folder), std::move(options), MediaPickerPresentation::dialog,
                                             window);  // parented so it reads the window's texts
        route = new DialogRoute(Route::Options{}, picker);
        route->setObjectName(QStringLiteral("mediaPickerDialogRoute"));
    } else {
        auto* picker = new MediaPickerDialog(std::move(folder), std::move(options),
                                             MediaPickerPresentation::bottomSheet, window);
        // The handle sits above the box; together they stay inside the window.
        const int box = std::min(media::pickerSheetBoxHeight(windowSize.height()), windowSize.height() - 24);
        auto* frame = new PickerSheetFrame(picker, box);
        route = new SheetRoute(Route::Options{}, frame, 1.0);
        route->setObjectName(QStringLiteral("mediaPickerSheetRoute"));
    }
    route->open(OverlayHost::rootOf(context));
    auto result = route->result<std::vector<FileObject>>();
    co_return co_await result;
}

}  // namespace selvo::ui
