#include "selvo_deroruda/src/catalogue/image_editor/editor_page.h"

#include "selvo_deroruda/src/catalogue/image_editor/edit_render.h"
#include "selvo_deroruda/src/catalogue/image_editor/editor_canvas.h"
#include "selvo_deroruda/src/catalogue/image_editor/tool_pages.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace selvo::ui::image_editor {

namespace {

// The editor's loading dialog: a dimmed page with a spinner-like pulse.
class LoadingLayer final : public QWidget {
public:
    explicit LoadingLayer(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("editorLoadingDialog")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(0, 0, 0, 140));
        const QRectF box(width() / 2.0 - 70, height() / 2.0 - 60, 140, 120);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30, 235));
        p.drawRoundedRect(box, 18, 18);
        p.setPen(QPen(QColor(255, 255, 255, 60), 4));
        p.drawEllipse(QPointF(box.center().x(), box.top() + 44), 18, 18);
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(box.center().x() - 18, box.top() + 26, 36, 36), 90 * 16, -110 * 16);
        p.drawText(QRectF(box.left(), box.top() + 76, box.width(), 30), Qt::AlignCenter,
                   QStringLiteral("Loading"));
    }
};

// "Close Editor?": asked when the user closes with changes. It takes the keys
// while it shows: Escape cancels, Enter confirms, Tab walks its two buttons.
class CloseQuestion final : public QWidget {
    Q_OBJECT
public:
    CloseQuestion(std::function<void(bool)> onAnswer, QWidget* parent) : QWidget(parent), m_answer(std::move(onAnswer))
    {
        setObjectName(QStringLiteral("editorCloseQuestion"));
        setFocusPolicy(Qt::StrongFocus);
        auto* outer = new QVBoxLayout(this);
        auto* box = new QWidget(this);
        box->setObjectName(QStringLiteral("editorCloseBox"));
        box->setFixedWidth(340);
        box->setStyleSheet(QStringLiteral(
            "#editorCloseBox { background: #262626; border-radius: 18px; }"
            "QLabel { color: white; } QPushButton { color: white; background: transparent; border: none;"
            " padding: 8px 14px; font-weight: 600; } QPushButton:hover { background: rgba(255,255,255,30);"
            " border-radius: 8px; }"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(22, 20, 22, 12);
        auto* title = new QLabel(QStringLiteral("Close Editor?"), box);
        QFont font = title->font();
        font.setPixelSize(18);
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        auto* text = new QLabel(
            QStringLiteral("Are you sure you want to close the Image Editor? Your changes will not be saved."), box);
        text->setWordWrap(true);
        column->addWidget(title);
        column->addWidget(text);
        auto* row = new QHBoxLayout;
        row->addStretch();
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), box);
        cancel->setObjectName(QStringLiteral("editorCloseCancel"));
        auto* ok = new QPushButton(QStringLiteral("OK"), box);
        ok->setObjectName(QStringLiteral("editorCloseConfirm"));
        row->addWidget(cancel);
        row->addWidget(ok);
        column->addLayout(row);
        outer->addWidget(box, 0, Qt::AlignCenter);
        connect(cancel, &QPushButton::clicked, this, [this] { answer(false); });
        connect(ok, &QPushButton::clicked, this, [this] { answer(true); });
        setTabOrder(this, cancel);
        setTabOrder(cancel, ok);
    }

    void answer(bool yes)
    {
        if (m_answered)
            return;
        m_answered = true;
        m_answer(yes);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            answer(false);
        } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                   && !qobject_cast<QPushButton*>(focusWidget())) {
            answer(true);
        }
        event->accept();  // nothing reaches the editor under the question
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 140));
    }

private:
    std::function<void(bool)> m_answer;
    bool m_answered = false;
};

}  // namespace

ImageEditorPage::ImageEditorPage(EditorConfig config, QWidget* parent)
    : QWidget(parent), m_config(config), m_model(new EditModel({}, this))
{
    setObjectName(QStringLiteral("imageEditorPage"));
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x11, 0x11, 0x11));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    setPalette(dark);
    m_canvas = new EditorCanvas(m_model, this);
    m_canvas->hide();
    connect(m_model, &EditModel::changed, this, &ImageEditorPage::changed);
    connect(m_canvas, &EditorCanvas::interactionChanged, this, [this](bool active) {
        emit interactionChanged(active);
        emit changed();
    });
    connect(m_canvas, &EditorCanvas::layerDoubleClicked, this, [this](int id) {
        if (const LayerPtr layer = m_model->layer(id); layer && std::holds_alternative<TextContent>(layer->content))
            openTool(EditorTool::text, id);
    });
}

ImageEditorPage::~ImageEditorPage() = default;

void ImageEditorPage::setSourceImage(QImage image)
{
    m_loadError.clear();
    m_model->setSource(std::move(image));
    m_canvas->setVisible(hasImage());
    m_canvas->lower();
    update();
}

void ImageEditorPage::setLoadFailed(QString message)
{
    m_loadError = std::move(message);
    update();
}

QString ImageEditorPage::statusText() const
{
    if (hasImage())
        return {};
    const i18n::Translations& t = RootScope::translationsOf(this);
    return m_loadError.isEmpty() ? t.g().loading() : t.app().media().imageEditor().couldNotLoadImage();
}

void ImageEditorPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        update();  // the painted status reads the texts again
}

void ImageEditorPage::undo()
{
    m_model->undo();
}

void ImageEditorPage::redo()
{
    m_model->redo();
}

void ImageEditorPage::openTool(EditorTool tool, int layerId)
{
    if (tool == EditorTool::none || !hasImage())
        return;
    QWidget* focus = QApplication::focusWidget();
    if (!m_toolPage)
        m_toolOpener = focus && isAncestorOf(focus) ? focus : nullptr;
    dropToolPage();
    m_tool = tool;
    m_toolPage = createToolPage(tool, this, layerId);
    layoutChildren();
    m_toolPage->show();
    m_toolPage->raise();
    emit changed();
}

void ImageEditorPage::closeTool()
{
    if (!m_toolPage)
        return;
    dropToolPage();
    // The action that opened the tool shows again: the focus goes back to it.
    if (QWidget* opener = std::exchange(m_toolOpener, nullptr); opener && opener->isVisible() && opener->isEnabled())
        giveFocusBack(opener);
}

void ImageEditorPage::dropToolPage()
{
    if (!m_toolPage)
        return;
    m_toolPage->deleteLater();
    m_toolPage->hide();
    m_toolPage = nullptr;
    m_tool = EditorTool::none;
    m_canvas->setMode(CanvasMode::layers);
    m_canvas->setPreviewCrop(std::nullopt);
    m_canvas->setPreviewAdjustments(std::nullopt);
    emit changed();
}

bool ImageEditorPage::isLayerInteracting() const
{
    return m_canvas->mode() == CanvasMode::layers && m_canvas->isInteracting();
}

void ImageEditorPage::doneEditing()
{
    if (m_finished || !hasImage())
        return;
    m_finished = true;
    const QByteArray png = exportPng(m_model->document(), m_config.maxOutput);
    emit done(png);
}

void ImageEditorPage::closeEditor()
{
    if (m_finished || m_asking)
        return;
    if (!m_model->hasChanges()) {
        m_finished = true;
        emit closed();
        return;
    }
    m_asking = true;
    // The focus goes back where the user was once the question is answered.
    QWidget* focused = QApplication::focusWidget();
    QPointer<QWidget> before = focused && (focused == this || isAncestorOf(focused)) ? focused : nullptr;
    auto* question = new CloseQuestion(
        [this, before](bool yes) {
            m_asking = false;
            if (auto* q = findChild<QWidget*>(QStringLiteral("editorCloseQuestion"))) {
                q->hide();
                q->deleteLater();
            }
            if (!yes && before && before->isVisible())
                before->setFocus(Qt::OtherFocusReason);
            if (yes && !m_finished) {
                m_finished = true;
                // After the key or click that answered has been handled: the
                // page (and the button pressed) may go as it closes.
                QMetaObject::invokeMethod(this, [this] { emit closed(); }, Qt::QueuedConnection);
            }
        },
        this);
    question->setGeometry(rect());
    question->show();
    question->raise();
    question->setFocus(Qt::OtherFocusReason);
}

QByteArray ImageEditorPage::captureEditorImage() const
{
    return exportPng(m_model->document(), m_config.maxOutput);
}

double ImageEditorPage::pictureUnitsPerPixel() const
{
    const double scale = std::sqrt(std::abs(m_canvas->pictureToWidget().determinant()));
    return scale > 0 ? 1.0 / scale : 1.0;
}

int ImageEditorPage::addLayerAtCentre(Layer layer)
{
    const QPointF centre = m_canvas->pictureToWidget().inverted().map(QRectF(m_canvas->rect()).center());
    layer.transform.offset = centre;
    const int id = m_model->addLayer(std::move(layer));
    m_canvas->selectLayer(id);
    return id;
}

void ImageEditorPage::showLoadingDialog()
{
    if (m_loadingCount++ > 0)
        return;
    m_loading = new LoadingLayer(this);
    m_loading->setGeometry(rect());
    m_loading->show();
    m_loading->raise();
}

void ImageEditorPage::hideLoadingDialog()
{
    if (m_loadingCount == 0 || --m_loadingCount > 0)
        return;
    if (m_loading) {
        m_loading->hide();
        m_loading->deleteLater();
        m_loading = nullptr;
    }
}

void ImageEditorPage::setMainLayers(QList<QWidget*> layers)
{
    m_mainLayers.clear();
    for (QWidget* layer : layers) {
        layer->setParent(this);
        m_mainLayers << layer;
    }
    layoutChildren();
}

QImage ImageEditorPage::blurredBehind(const QRect& rect, int blur) const
{
    const QImage& frame = m_canvas->frame();
    const QRect area = rect.translated(-m_canvas->pos()).intersected(frame.rect());
    if (area.isEmpty())
        return {};
    // blur a quarter-size copy: cheap, and the glass hides the detail anyway
    QImage small = frame.copy(area).scaled(std::max(1, area.width() / 4), std::max(1, area.height() / 4),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    blurImage(small, std::max(1.0, blur / 8.0));
    return small.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ImageEditorPage::layoutChildren()
{
    m_canvas->setGeometry(rect());
    if (m_toolPage)
        m_toolPage->setGeometry(rect());
    for (const auto& layer : m_mainLayers)
        if (layer)
            layer->setGeometry(rect());
    if (m_loading) {
        m_loading->setGeometry(rect());
        m_loading->raise();
    }
    if (auto* q = findChild<QWidget*>(QStringLiteral("editorCloseQuestion"))) {
        q->setGeometry(rect());
        q->raise();
    }
}

void ImageEditorPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void ImageEditorPage::keyPressEvent(QKeyEvent* event)
{
    if (m_asking) {
        // A key that missed the question (the focus was moved under it) answers it or does nothing.
        if (auto* question = findChild<CloseQuestion*>(QStringLiteral("editorCloseQuestion")); question && event->key() == Qt::Key_Escape)
            question->answer(false);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else if (event->key() == Qt::Key_Escape) {
        if (isToolOpen()) {
            if (auto* page = static_cast<ToolPage*>(m_toolPage))
                page->cancel();
            closeTool();
        } else {
            closeEditor();
        }
    } else if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && !isToolOpen() &&
               m_canvas->selectedLayer()) {
        m_model->removeLayer(m_canvas->selectedLayer());
    } else {
        QWidget::keyPressEvent(event);
    }
}

void ImageEditorPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x11, 0x11, 0x11));
    if (!hasImage()) {
        p.setPen(QColor(255, 255, 255, 180));
        p.drawText(rect(), Qt::AlignCenter, statusText());
    }
}

}  // namespace selvo::ui::image_editor

#include "editor_page.moc"
