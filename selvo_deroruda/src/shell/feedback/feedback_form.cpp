#include "selvo_deroruda/src/shell/feedback/feedback_form.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_app_bar_actions.h"

#include "selvo/files/file_object.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/image_editor.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/shell/feedback/feedback_rules.h"
#include "selvo_deroruda/src/kit/widgets/field_problems.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

using FeedbackSection = i18n::TranslationsAppAppBarActionsFeedbackAr;

// One text of the feedback form's section, as a Wording.
Wording feedbackWording(const QString& (FeedbackSection::*text)() const)
{
    return sectionText([](const i18n::Translations& t) -> const auto& { return t.app().appBarActions().feedback(); }, text);
}

const FeedbackSection& feedbackTexts(const QWidget* widget)
{
    return RootScope::translationsOf(widget).app().appBarActions().feedback();
}

QLabel* boldLabel(const Wording& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    showWording(label, text, parent);
    QFont f = label->font();
    f.setWeight(QFont::Bold);
    label->setFont(f);
    return label;
}

QToolButton* roundAction(const char* icon, const Wording& tip, const QString& name, bool dark, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    showTip(button, tip, parent);
    button->setIcon(glyphIcon(icons::rounded(icon), dark ? QColor(Qt::white) : QColor(0x55, 0x55, 0x55), 20));
    button->setIconSize(QSize(20, 20));
    if (dark)
        button->setStyleSheet(QStringLiteral("QToolButton { min-width: 36px; max-width: 36px; min-height: 36px;"
                                             " max-height: 36px; padding: 0; border-radius: 18px;"
                                             " background: rgba(0,0,0,150); }"));
    return button;
}

// The screenshot fitted in at most 200 high, rounded, with a light grey border.
class ScreenshotPreview final : public QWidget {
public:
    ScreenshotPreview(const QByteArray& bytes, QWidget* parent) : QWidget(parent), m_image(QImage::fromData(bytes))
    {
        setObjectName(QStringLiteral("feedbackScreenshotPreview"));
        setFixedHeight(200);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (auto* actions = findChild<QWidget*>(QStringLiteral("feedbackScreenshotActions")))
            actions->move(int(shownBox().right()) - 8 - actions->width(), 8);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        if (m_image.isNull())
            return;
        const QRectF box = shownBox();
        QPainterPath clip;
        clip.addRoundedRect(box, 8, 8);
        p.setClipPath(clip);
        p.drawImage(box, m_image);
        p.setClipping(false);
        p.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 1));
        p.drawPath(clip);
    }

private:
    [[nodiscard]] QRectF shownBox() const
    {
        if (m_image.isNull())
            return QRectF(rect());
        const QSizeF shown = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        return QRectF(QPointF((width() - shown.width()) / 2, 0), shown);
    }

    QImage m_image;
};

// A 60 × 60 thumbnail of an address (a broken-image box when it cannot load).
class AttachmentThumb final : public QWidget {
public:
    AttachmentThumb(QString url, QWidget* parent) : QWidget(parent), m_url(std::move(url))
    {
        setFixedSize(60, 60);
        connect(ImageCache::of(parent), &ImageCache::loaded, this, [this](const QString& u) {
            if (u == m_url)
                update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 4, 4);
        ImageCache* cache = ImageCache::of(this);
        if (const auto image = cache->image(m_url, size() * 2)) {
            p.setClipPath(clip);
            const QSizeF cover = QSizeF(size()).scaled(QSizeF(image->size()), Qt::KeepAspectRatio);
            p.drawImage(QRectF(rect()), *image,
                        QRectF((image->width() - cover.width()) / 2, (image->height() - cover.height()) / 2,
                               cover.width(), cover.height()));
            return;
        }
        p.fillPath(clip, QColor(0xEE, 0xEE, 0xEE));
        if (cache->hasFailed(m_url))
            paintGlyph(p, QRectF(rect()), icons::rounded("broken_image"), QColor(0x88, 0x88, 0x88), 24);
        else
            cache->load(m_url);
    }

private:
    QString m_url;
};

}  // namespace

FeedbackFormContent::FeedbackFormContent(std::optional<QByteArray> screenshot, MediaPickFunction picker,
                                         FeedbackCallsRef calls, QWidget* parent)
    : QWidget(parent), m_screenshot(std::move(screenshot)), m_picker(std::move(picker)), m_calls(std::move(calls))
{
    setObjectName(QStringLiteral("feedbackForm"));
    if (!m_picker)
        m_picker = pickFromMediaLibrary;
    if (m_screenshot && m_screenshot->isEmpty())
        m_screenshot.reset();
    // the form dialog scrolls it and holds it to its width
    QWidget* body = this;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);

    m_screenshotBlock = new QWidget(body);
    m_column->addWidget(m_screenshotBlock);
    m_column->addWidget(boldLabel(feedbackWording(&FeedbackSection::describe), body));
    m_description = new QPlainTextEdit(body);
    m_description->setObjectName(QStringLiteral("feedbackDescription"));
    showInLanguage(m_description, body, [edit = m_description](const i18n::Translations& t) {
        edit->setPlaceholderText(t.app().appBarActions().feedback().describeHint());
    });
    m_description->setFixedHeight(100);
    m_column->addWidget(m_description);
    auto* under = new QHBoxLayout;
    m_error = new QLabel(body);
    m_error->setObjectName(QStringLiteral("feedbackDescriptionError"));
    m_error->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    m_error->hide();
    m_counter = new QLabel(QStringLiteral("0/1000"), body);
    m_counter->setObjectName(QStringLiteral("feedbackCounter"));
    m_counter->setMinimumWidth(m_counter->fontMetrics().horizontalAdvance(QStringLiteral("0000/1000")) + 8);
    m_error->setWordWrap(true);
    under->addWidget(m_error, 1);
    under->addWidget(m_counter);
    m_column->addLayout(under);
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        QString text = m_description->toPlainText();
        if (text.size() > 1000) {
            // at most 1000 characters, as a field with a limit types them
            text.truncate(1000);
            QSignalBlocker block(m_description);
            m_description->setPlainText(text);
            m_description->moveCursor(QTextCursor::End);
        }
        m_counter->setText(QStringLiteral("%1/1000").arg(text.size()));
        m_touched = true;
        showError();
    });

    m_column->addWidget(boldLabel(feedbackWording(&FeedbackSection::attachments), body));
    m_cards = new QWidget(body);
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_cards);
    auto* add = new QPushButton(glyphIcon(icons::rounded("attach_file"), QColor(0x18, 0xAC, 0x18), 18), QString(), body);
    showWording(add, feedbackWording(&FeedbackSection::addFiles), body);
    add->setObjectName(QStringLiteral("feedbackAddFiles"));
    add->setProperty("variant", QStringLiteral("outlined"));
    connect(add, &QPushButton::clicked, this, [this] { addAttachment(); });
    m_column->addWidget(add, 0, Qt::AlignLeading);
    m_column->addStretch();
    rebuild();
    onLanguageChange(this, [this] { showError(); });
}

QString FeedbackFormContent::text() const
{
    return m_description->toPlainText().trimmed();
}

void FeedbackFormContent::showError()
{
    const auto error = feedback::descriptionError(m_description->toPlainText(), RootScope::translationsOf(this));
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value() && m_touched);
    // Marked so: the form's check shows it and puts the cursor in it.
    setFieldInvalid(m_description, error.has_value() && m_touched);
}

bool FeedbackFormContent::validate()
{
    m_touched = true;
    showError();
    return !feedback::descriptionError(m_description->toPlainText(), RootScope::translationsOf(this));
}

void FeedbackFormContent::rebuild()
{
    for (QWidget* child : m_screenshotBlock->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        retireWidget(child);
    delete m_screenshotBlock->layout();
    m_screenshotBlock->setVisible(m_screenshot.has_value());
    if (m_screenshot) {
        auto* column = new QVBoxLayout(m_screenshotBlock);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(boldLabel(feedbackWording(&FeedbackSection::screenshot), m_screenshotBlock));
        auto* preview = new ScreenshotPreview(*m_screenshot, m_screenshotBlock);
        column->addWidget(preview);
        auto* actions = new QWidget(preview);
        actions->setObjectName(QStringLiteral("feedbackScreenshotActions"));
        auto* row = new QHBoxLayout(actions);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* edit = roundAction("edit", feedbackWording(&FeedbackSection::editImage), QStringLiteral("feedbackScreenshotEdit"),
                                 true, actions);
        auto* remove = roundAction("delete", feedbackWording(&FeedbackSection::deleteImage),
                                   QStringLiteral("feedbackScreenshotDelete"), true, actions);
        row->addWidget(edit);
        row->addWidget(remove);
        actions->setFixedSize(80, 36);
        connect(edit, &QToolButton::clicked, this, [this] { editScreenshot(); });
        connect(remove, &QToolButton::clicked, this, &FeedbackFormContent::deleteScreenshot);
    }

    retireLayoutItems(m_cardColumn);
    for (int i = 0; i < m_attachments.size(); ++i) {
        const QString url = m_attachments[i];
        const bool image = feedback::isImageAttachment(url);
        auto* card = new QWidget(m_cards);
        card->setObjectName(QStringLiteral("feedbackAttachment_%1").arg(i));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(6, 4, 6, 4);
        if (image) {
            row->addWidget(new AttachmentThumb(url, card));
        } else {
            auto* icon = new QLabel(card);
            icon->setPixmap(glyphIcon(icons::rounded("description"), QColor(0x66, 0x66, 0x66), 28).pixmap(28, 28));
            row->addWidget(icon);
        }
        auto* title = new QLabel(feedback::lastPathPart(url), card);
        title->setObjectName(QStringLiteral("feedbackAttachmentTitle"));
        row->addWidget(title, 1);
        auto* edit = roundAction("edit", feedbackWording(image ? &FeedbackSection::editImage : &FeedbackSection::editFile),
                                 QStringLiteral("feedbackAttachmentEdit"), false, card);
        auto* remove = roundAction("delete", feedbackWording(image ? &FeedbackSection::deleteImage : &FeedbackSection::deleteFile),
                                   QStringLiteral("feedbackAttachmentDelete"), false, card);
        row->addWidget(edit);
        row->addWidget(remove);
        connect(edit, &QToolButton::clicked, this, [this, i] { editAttachment(i); });
        connect(remove, &QToolButton::clicked, this, [this, i] { removeAttachment(i); });
        m_cardColumn->addWidget(card);
    }
    if (!m_attachments.isEmpty())
        m_cardColumn->addSpacing(8);
    m_cards->setVisible(!m_attachments.isEmpty());
}

void FeedbackFormContent::deleteScreenshot()
{
    m_screenshot.reset();
    rebuild();
    showSuccessSnackBar(this, feedbackWording(&FeedbackSection::screenshotDeleted));
}

QCoro::Task<> FeedbackFormContent::editScreenshot()
{
    if (!m_screenshot)
        co_return;
    QPointer<FeedbackFormContent> guard(this);
    const QByteArray bytes = *m_screenshot;
    const ImageEditor::Options options;
    std::optional<QByteArray> edited;
    std::optional<Wording> failure;
    try {
        auto editing = ImageEditor::of(this)->editBytes(this, bytes, options);
        edited = co_await std::move(editing);
    } catch (...) {
        failure = failureWording(std::current_exception());
    }
    if (!guard)
        co_return;
    if (failure) {
        showErrorSnackBar(this, [why = *failure](const i18n::Translations& t) {
            return t.app().appBarActions().feedback().screenshotEditFailed(why.in(t));
        });
        co_return;
    }
    if (!edited)
        co_return;
    m_screenshot = std::move(*edited);
    rebuild();
    showSuccessSnackBar(this, feedbackWording(&FeedbackSection::screenshotEdited));
}

QCoro::Task<> FeedbackFormContent::addAttachment()
{
    QPointer<FeedbackFormContent> guard(this);
    MediaPickRequest request;
    request.folder = QStringLiteral("feedback_attachments");
    request.initialPath = request.folder;
    request.allowMultiSelect = true;
    const MediaPickFunction pick = m_picker;
    std::optional<std::vector<PickedStoredFile>> chosen;
    std::optional<Wording> failure;
    try {
        auto picking = pick(this, request);
        chosen = co_await std::move(picking);
    } catch (...) {
        failure = failureWording(std::current_exception());
    }
    if (!guard)
        co_return;
    if (failure) {
        showErrorSnackBar(this, [why = *failure](const i18n::Translations& t) {
            return t.app().appBarActions().feedback().attachmentAddFailed(why.in(t));
        });
        co_return;
    }
    if (!chosen || chosen->empty())
        co_return;
    for (const PickedStoredFile& picked : *chosen) {
        FileObject file;
        file.path = picked.path.toStdString();
        m_attachments << QString::fromStdString(file.url());
    }
    rebuild();
}

void FeedbackFormContent::removeAttachment(int index)
{
    if (index < 0 || index >= m_attachments.size())
        return;
    m_attachments.removeAt(index);
    rebuild();
    showSuccessSnackBar(this, feedbackWording(&FeedbackSection::attachmentDeleted));
}

QCoro::Task<> FeedbackFormContent::editAttachment(int index)
{
    if (index < 0 || index >= m_attachments.size())
        co_return;
    QPointer<FeedbackFormContent> guard(this);
    const QString url = m_attachments[index];
    const ImageEditor::Options options;
    std::optional<QByteArray> edited;
    try {
        auto editing = ImageEditor::of(this)->edit(this, url, options);
        edited = co_await std::move(editing);
    } catch (...) {
        if (guard)
            showErrorSnackBar(this, [why = failureWording(std::current_exception())](const i18n::Translations& t) {
                return t.app().appBarActions().feedback().imageEditFailed(why.in(t));
            });
        co_return;
    }
    if (!guard || !edited)
        co_return;
    const QString name = QStringLiteral("edited_") + feedback::lastPathPart(url);
    const std::optional<QString> folder = QStringLiteral("feedback_attachments");
    // A send pressed meanwhile waits for the edited picture's address.
    QPointer<FieldWork> work(new FieldWork(this));
    work->start();
    std::optional<QString> stored;
    std::optional<Wording> failure;
    try {
        auto uploading = m_calls->uploadBytes(std::move(*edited), name, folder);
        stored = co_await std::move(uploading);
    } catch (...) {
        failure = failureWording(std::current_exception());
    }
    if (!guard)
        co_return;
    if (failure || !stored) {
        const Wording why = failure.value_or(Wording(QString()));
        const QString text = feedbackTexts(this).editedImageUploadFailed(why.in(RootScope::translationsOf(this)));
        showErrorSnackBar(this, [why](const i18n::Translations& t) {
            return t.app().appBarActions().feedback().editedImageUploadFailed(why.in(t));
        });
        if (work) {
            work->end(text);
            work->deleteLater();
        }
        co_return;
    }
    // the list may have changed meanwhile: replace the same address where it now is
    const int at = m_attachments.indexOf(url);
    if (at >= 0) {
        m_attachments[at] = *stored;
        rebuild();
        showSuccessSnackBar(this, feedbackWording(&FeedbackSection::imageEditedAndUploaded));
    }
    if (work) {
        work->end();
        work->deleteLater();
    }
}

}  // namespace selvo::ui
