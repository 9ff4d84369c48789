#include "selvo_deroruda/src/shell/update/update_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_desktop_update.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/log_addresses.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shell/update/desktop_update_coordinator.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcUpdateDialog, "selvo.update.dialog")

namespace {

// The 80 px circle with the primary colour fading to 70 % and a white glyph.
class UpdateBadge final : public QWidget {
public:
    explicit UpdateBadge(bool mandatory, QWidget* parent = nullptr) : QWidget(parent), m_mandatory(mandatory)
    {
        setFixedSize(80, 80);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor primary = RootScope::themeOf(this).colors.primary;
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, primary);
        QColor faded = primary;
        faded.setAlphaF(0.7f);
        gradient.setColorAt(1, faded);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawEllipse(rect());
        const Glyph glyph = icons::rounded(m_mandatory ? "system_update" : "download");
        paintGlyph(p, QRectF(20, 20, 40, 40), glyph, Qt::white, 40, isRightToLeft());
    }

private:
    bool m_mandatory;
};

}  // namespace

int updatePercent(double progress)
{
    return int(std::lround(std::clamp(progress, 0.0, 1.0) * 100.0));
}

MerchantDesktopUpdateDialog::MerchantDesktopUpdateDialog(UpdateDialogOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("merchantDesktopUpdateDialog"));
    setMaximumWidth(400);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SelvoCard(SelvoCard::Options{QColor(), 24, std::nullopt}, this);
    outer->addWidget(card);
    auto* column = card->contentLayout();
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    column->addWidget(new UpdateBadge(m_options.mandatory, card), 0, Qt::AlignHCenter);
    m_title = new QLabel(card);
    m_title->setObjectName(QStringLiteral("updateTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);

    m_notes = new QTextBrowser(card);
    m_notes->setObjectName(QStringLiteral("updateNotes"));
    m_notes->setOpenLinks(false);
    m_notes->setFrameShape(QFrame::NoFrame);
    m_notes->setMaximumHeight(220);
    m_notes->viewport()->setAutoFillBackground(false);
    m_notes->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    connect(m_notes, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { openOutside(this, url); });
    column->addWidget(m_notes);

    m_statusRow = new QWidget(card);
    auto* statusColumn = new QVBoxLayout(m_statusRow);
    statusColumn->setContentsMargins(0, 0, 0, 0);
    statusColumn->setSpacing(8);
    auto* statusLine = new QHBoxLayout;
    m_status = new QLabel(m_statusRow);
    m_status->setObjectName(QStringLiteral("updateStatus"));
    m_percent = new QLabel(m_statusRow);
    m_percent->setObjectName(QStringLiteral("updatePercent"));
    statusLine->addWidget(m_status, 1);
    statusLine->addWidget(m_percent);
    statusColumn->addLayout(statusLine);
    m_bar = new QProgressBar(m_statusRow);
    m_bar->setObjectName(QStringLiteral("updateProgress"));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    statusColumn->addWidget(m_bar);
    column->addWidget(m_statusRow);

    m_errorLabel = new QLabel(card);
    m_errorLabel->setObjectName(QStringLiteral("updateError"));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    column->addWidget(m_errorLabel);
    m_website = new QPushButton(card);
    m_website->setObjectName(QStringLiteral("updateOpenWebsite"));
    m_website->setProperty("variant", QStringLiteral("text"));
    connect(m_website, &QPushButton::clicked, this, &MerchantDesktopUpdateDialog::openWebFallback);
    column->addWidget(m_website, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    m_later = new QPushButton(card);
    m_later->setObjectName(QStringLiteral("updateLater"));
    m_later->setProperty("variant", QStringLiteral("text"));
    m_later->setVisible(!m_options.mandatory);
    connect(m_later, &QPushButton::clicked, this, [this] {
        if (Route* route = Route::of(this))
            route->dismiss();
    });
    buttons->addWidget(m_later);
    m_main = new QPushButton(card);
    m_main->setObjectName(QStringLiteral("updateMain"));
    m_main->setProperty("variant", QStringLiteral("filled"));
    connect(m_main, &QPushButton::clicked, this, &MerchantDesktopUpdateDialog::runMainAction);
    buttons->addWidget(m_main);
    column->addLayout(buttons);
    m_built = true;
}

MerchantDesktopUpdateDialog::~MerchantDesktopUpdateDialog()
{
    if (m_coordinator)
        m_coordinator->dispose();
}

DesktopUpdateCoordinator* MerchantDesktopUpdateDialog::ensureCoordinator()
{
    if (!m_coordinator) {
        // Not a child: it outlives the dialog until its last operation ends.
        m_coordinator = new DesktopUpdateCoordinator(m_options.updater, RootScope::clockOf(this));
        connect(m_coordinator, &DesktopUpdateCoordinator::changed, this, &MerchantDesktopUpdateDialog::render);
    }
    return m_coordinator;
}

void MerchantDesktopUpdateDialog::runMainAction()
{
    if (m_phase == Phase::readyToRestart)
        onRestartPressed();
    else if (m_phase == Phase::idle)
        onUpdatePressed();
}

QString MerchantDesktopUpdateDialog::errorForDisplay(const QString& error) const
{
    if (m_standardError)
        return i18n::translationsOf(this).app().desktopUpdate().couldNotDownloadUpdatePackageTry();
    return error;
}

QCoro::Task<> MerchantDesktopUpdateDialog::onUpdatePressed()
{
    QPointer<MerchantDesktopUpdateDialog> guard(this);
    QPointer<DesktopUpdateCoordinator> coordinator(ensureCoordinator());
    auto fail = [this](const QString& error, bool standard) {
        m_phase = Phase::idle;
        m_error = error;
        m_standardError = standard;
        render();
    };
    try {
        m_phase = Phase::checking;
        m_error.reset();
        m_standardError = false;
        render();
        co_await coordinator->checkForRemoteUpdate();
        if (!guard || !coordinator)
            co_return;
        const auto& last = coordinator->lastError();
        if ((last && *last == QLatin1String(DesktopUpdateCoordinator::kNoRemoteUpdate)) || !coordinator->hasRemoteUpdate()) {
            fail(QString(), true);
            co_return;
        }
        if (last) {
            fail(*last, last->contains(QLatin1String("hashes.json")));
            co_return;
        }
        m_phase = Phase::downloading;
        render();
        co_await coordinator->startDownload();
        if (!guard || !coordinator)
            co_return;
        if (const auto& error = coordinator->lastError()) {
            fail(*error, error->contains(QLatin1String("hashes.json")));
            co_return;
        }
        m_phase = Phase::readyToRestart;
        render();
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        qCWarning(lcUpdateDialog).noquote() << "Desktop update failed: " + withoutAddressQueries(text);
        if (guard)
            fail(text, false);
    }
}

QCoro::Task<> MerchantDesktopUpdateDialog::onRestartPressed()
{
    QPointer<MerchantDesktopUpdateDialog> guard(this);
    QPointer<DesktopUpdateCoordinator> coordinator(ensureCoordinator());
    m_main->setEnabled(false);
    co_await coordinator->restartApp();
    if (!guard || !coordinator)
        co_return;
    if (const auto& error = coordinator->lastError()) {
        m_phase = coordinator->downloadFinished() ? Phase::readyToRestart : Phase::idle;
        m_error = *error;
        m_standardError = false;
    }
    render();
}

void MerchantDesktopUpdateDialog::openWebFallback()
{
    if (!openOutside(this, m_options.webFallback))
        qCWarning(lcUpdateDialog).noquote() << "launchUrl: could not open" << addressForLog(m_options.webFallback);
}

void MerchantDesktopUpdateDialog::render()
{
    if (!m_built || !RootScope::of(this))
        return;
    const auto& texts = i18n::translationsOf(this).app().desktopUpdate();
    const Theme& theme = RootScope::themeOf(this);
    const bool busy = m_phase == Phase::checking || m_phase == Phase::downloading;
    m_statusRow->setVisible(busy);
    if (busy) {
        m_status->setText(m_phase == Phase::checking ? texts.checkingForUpdate() : texts.downloadingUpdate());
        const double progress = m_coordinator && m_phase == Phase::downloading ? m_coordinator->downloadProgress() : 0.0;
        m_percent->setText(texts.downloadProgress(updatePercent(progress)));
        if (m_phase == Phase::checking) {
            m_bar->setRange(0, 0);
        } else {
            m_bar->setRange(0, 1000);
            m_bar->setValue(int(std::lround(std::clamp(progress, 0.0, 1.0) * 1000)));
        }
    }
    const bool hasError = m_error.has_value();
    m_errorLabel->setVisible(hasError);
    m_website->setVisible(hasError);
    if (hasError) {
        m_errorLabel->setText(errorForDisplay(*m_error));
        QPalette pal = m_errorLabel->palette();
        pal.setColor(QPalette::WindowText, theme.colors.error);
        m_errorLabel->setPalette(pal);
    }
    if (m_phase == Phase::readyToRestart) {
        m_main->setText(texts.restartToUpdate());
        m_main->setIcon(QIcon());
        m_main->setEnabled(true);
    } else {
        m_main->setText(texts.update());
        m_main->setIcon(glyphIcon(icons::rounded("download"), theme.colors.onPrimary, 18));
        m_main->setEnabled(!busy);
    }
    if (Route* route = Route::of(this))
        route->relayout();
}

void MerchantDesktopUpdateDialog::retranslate()
{
    if (!RootScope::of(this))
        return;
    const auto& app = i18n::translationsOf(this).app();
    const auto& texts = app.desktopUpdate();
    m_title->setText(m_options.mandatory ? texts.mandatoryUpdate() : texts.updateAvailable());
    QFont font = RootScope::themeOf(this).text.titleLarge.font();
    font.setBold(true);
    m_title->setFont(font);
    m_notes->setMarkdown(m_options.whatsnew.trimmed().isEmpty() ? texts.newVersionOfAppIsAvailable() : m_options.whatsnew);
    QTextOption option(Qt::AlignLeft);  // mirrored by the text direction
    option.setTextDirection(layoutDirection());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_notes->document()->setDefaultTextOption(option);
    fitNotes();
    m_website->setText(texts.openWebsite());
    m_later->setText(app.general().later());
    render();
}

void MerchantDesktopUpdateDialog::fitNotes()
{
    // As tall as the notes, scrolling beyond 220.
    QTextDocument* document = m_notes->document();
    const int width = m_notes->viewport()->width() > 40 ? m_notes->viewport()->width() : 330;
    document->setTextWidth(width);
    const int height = qMin(220, int(document->size().height()) + 2 * m_notes->frameWidth() + 4);
    if (m_notes->height() != height)
        m_notes->setFixedHeight(height);
}

void MerchantDesktopUpdateDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitNotes();
}

void MerchantDesktopUpdateDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange)
        retranslate();
    QWidget::changeEvent(event);
}

void MerchantDesktopUpdateDialog::showEvent(QShowEvent* event)
{
    retranslate();
    QWidget::showEvent(event);
}

Route* showMerchantDesktopUpdateDialog(QWidget* context, UpdateDialogOptions options)
{
    const bool mandatory = options.mandatory;
    auto onDismissed = options.onDismissed;
    auto* dialog = new MerchantDesktopUpdateDialog(std::move(options));
    Route::Options routeOptions;
    routeOptions.barrierColor = QColor(0, 0, 0, 153);
    routeOptions.barrierDismissible = !mandatory;
    routeOptions.escapeDismisses = !mandatory;
    auto* route = new DialogRoute(routeOptions, dialog);
    route->setObjectName(QStringLiteral("desktopUpdateRoute"));
    route->onCompleted([onDismissed](bool) {
        if (onDismissed)
            onDismissed();
    });
    route->open(OverlayHost::rootOf(context));
    return route;
}

}  // namespace selvo::ui
