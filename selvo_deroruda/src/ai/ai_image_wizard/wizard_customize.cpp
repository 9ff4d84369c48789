// The customize step: reference images, their labels, picking more from the
// media library and the generation settings dialog.
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_image_prompt_wizard.h"
#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_parts.h"
#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_view.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/shared/media/media_picker.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_rules.h"
#include "selvo_deroruda/src/storefront/schema_props/schema_props_form.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include <QFontMetricsF>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

constexpr QSize kThumbSize(124, 112);

const QStringList& aspectRatios()
{
    static const QStringList ratios = {QStringLiteral("1:1"),  QStringLiteral("16:9"), QStringLiteral("9:16"),
                                       QStringLiteral("4:3"),  QStringLiteral("3:4"),  QStringLiteral("4:5"),
                                       QStringLiteral("9:32"), QStringLiteral("1:8"),  QStringLiteral("8:1"),
                                       QStringLiteral("1:4"),  QStringLiteral("4:1")};
    return ratios;
}

// The generation settings: prompt, aspect ratio, output form, the advanced
// switch and, while it is on, the template's variables. Edits go straight to
// the wizard; the variables part is built again when the switch changes.
class SettingsDialogContent final : public QWidget {
public:
    explicit SettingsDialogContent(ProductImagePromptWizardView* wizard) : m_wizard(wizard)
    {
        setObjectName(QStringLiteral("generationSettingsDialog"));
        setAutoFillBackground(true);
        setFixedWidth(400 + 48 + 12);
        m_outer = new QVBoxLayout(this);
        m_outer->setContentsMargins(0, 0, 0, 0);
        build();
    }

    [[nodiscard]] QSize sizeHint() const override { return {460, 600}; }

protected:
    // Its texts are read as it is built: built again in the new language, what
    // it shows coming from the wizard (the kit hands the focus to the control of the same name).
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::LanguageChange || !m_wizard || !m_content)
            return;
        retireWidget(m_content);
        m_advanced = nullptr;
        build();
        rebuildAdvanced();
    }

public:
    // The title, the fields and Close, in the texts of the dialog's language.
    void build()
    {
        ProductImagePromptWizardView* wizard = m_wizard;
        const auto& t = ordersTexts(wizard).imagePromptWizard().customizeStep();
        m_content = new QWidget(this);
        m_outer->addWidget(m_content);
        auto* outer = new QVBoxLayout(m_content);
        outer->setContentsMargins(24, 20, 24, 16);
        outer->addWidget(wizard_parts::heading(t.generationSettings(), QStringLiteral("settingsTitle")));
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* body = new QWidget;
        m_column = new QVBoxLayout(body);
        m_column->setContentsMargins(0, 8, 12, 8);
        m_column->setSpacing(16);

        auto* promptBox = new QWidget;
        auto* promptColumn = new QVBoxLayout(promptBox);
        promptColumn->setContentsMargins(0, 0, 0, 0);
        promptColumn->addWidget(new QLabel(t.customPrompt()));
        m_prompt = new QPlainTextEdit(wizard->customPrompt());
        m_prompt->setObjectName(QStringLiteral("customPrompt"));
        m_prompt->setPlaceholderText(t.addYourOwnInstructionsToAppend());
        m_prompt->setFixedHeight(m_prompt->fontMetrics().lineSpacing() * 3 + 16);
        connect(m_prompt, &QPlainTextEdit::textChanged, this, [this] {
            if (m_wizard)
                m_wizard->setCustomPrompt(m_prompt->toPlainText());
        });
        promptColumn->addWidget(m_prompt);
        m_column->addWidget(promptBox);

        auto* ratioBox = new QWidget;
        auto* ratioColumn = new QVBoxLayout(ratioBox);
        ratioColumn->setContentsMargins(0, 0, 0, 0);
        ratioColumn->addWidget(new QLabel(t.aspectRatio()));
        auto* ratio = new QComboBox;
        ratio->setObjectName(QStringLiteral("aspectRatioBox"));
        ratio->addItems(aspectRatios());
        ratio->setCurrentIndex(int(aspectRatios().indexOf(wizard->aspectRatio())));
        connect(ratio, &QComboBox::activated, this, [this, ratio](int index) {
            if (m_wizard && index >= 0)
                m_wizard->setAspectRatio(ratio->itemText(index));
        });
        ratioColumn->addWidget(ratio);
        m_column->addWidget(ratioBox);

        ImageGenerationOutputSettingsForm::Options output;
        output.imageSize = wizard->imageSize();
        output.resolution = wizard->resolution();
        output.imageSizeLabel = t.imageSizeLabel();
        output.resolutionLabel = t.resolutionLabel();
        output.imageSizeText = [&t](const QString& value) {
            return value == QLatin1String("1K") ? t.imageSize1K() : value == QLatin1String("2K") ? t.imageSize2K()
                                                                                                 : t.imageSize4K();
        };
        output.resolutionText = [&t](const QString& value) {
            return value == QLatin1String("MEDIA_RESOLUTION_LOW")      ? t.inputResolutionLow()
                   : value == QLatin1String("MEDIA_RESOLUTION_MEDIUM") ? t.inputResolutionMedium()
                                                                       : t.inputResolutionHigh();
        };
        output.onImageSizeChanged = [this](const QString& value) {
            if (m_wizard)
                m_wizard->setImageSize(value);
        };
        output.onResolutionChanged = [this](const QString& value) {
            if (m_wizard)
                m_wizard->setResolution(value);
        };
        m_column->addWidget(new ImageGenerationOutputSettingsForm(std::move(output)));

        auto* switchRow = new QWidget;
        auto* switchLayout = new QHBoxLayout(switchRow);
        switchLayout->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        texts->addWidget(new QLabel(t.advancedOptions()));
        auto* subtitle = new QLabel(t.expertUsersCanOverrideTemplateVariables());
        subtitle->setWordWrap(true);
        texts->addWidget(subtitle);
        switchLayout->addLayout(texts, 1);
        auto* advanced = new QCheckBox;
        advanced->setObjectName(QStringLiteral("advancedOptions"));
        advanced->setChecked(wizard->showAdvanced());
        connect(advanced, &QCheckBox::toggled, this, [this](bool on) {
            if (!m_wizard)
                return;
            m_wizard->setShowAdvanced(on);
            rebuildAdvanced();
        });
        switchLayout->addWidget(advanced);
        m_column->addWidget(switchRow);
        m_column->addStretch(1);
        scroll->setWidget(body);
        outer->addWidget(scroll, 1);

        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        auto* close = new QPushButton(ordersTexts(wizard).g().close());
        close->setObjectName(QStringLiteral("settingsClose"));
        close->setProperty("variant", QStringLiteral("text"));
        connect(close, &QPushButton::clicked, this, [this] {
            if (Route* route = Route::of(this))
                route->dismiss();
        });
        actions->addWidget(close);
        outer->addLayout(actions);
    }

    // Built once the dialog sits in the window, so its texts follow the language.
    void rebuildAdvanced()
    {
        delete m_advanced;
        m_advanced = nullptr;
        if (!m_wizard || !m_wizard->showAdvanced() || !m_wizard->selectedTemplate())
            return;
        const Json schema = m_wizard->selectedTemplate()->propsSchema.json();
        if (!schema.isObject() || schema.size() == 0) {
            m_advanced = wizard_parts::emptyState(
                icons::rounded("tune"),
                ordersTexts(m_wizard).imagePromptWizard().customizeStep().thisTemplateHasNoAdvancedOptions(),
                QStringLiteral("noAdvancedOptions"));
        } else {
            QPointer<ProductImagePromptWizardView> wizard = m_wizard;
            m_advanced = new SchemaPropsForm(
                schema, m_wizard->propValues(),
                [wizard](const QString& key, const Json& v) {
                    if (wizard)
                        wizard->setPropValue(key, v);
                },
                m_column->parentWidget());
        }
        m_column->insertWidget(m_column->count() - 1, m_advanced);
    }

private:
    QPointer<ProductImagePromptWizardView> m_wizard;
    QVBoxLayout* m_outer;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column;
    QPlainTextEdit* m_prompt;
    QWidget* m_advanced = nullptr;
};

}  // namespace

SourceImageCard::SourceImageCard(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("source_") + m_options.source.id);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    m_edit = new QPushButton(this);
    m_edit->setObjectName(QStringLiteral("editLabel"));
    m_edit->setProperty("variant", QStringLiteral("text"));
    m_edit->setFlat(true);
    m_edit->setFixedSize(24, 24);
    placeEditButton();
    m_edit->setIcon(glyphIcon(icons::rounded("edit"), RootScope::themeOf(this).colors.primary, 16));
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (m_options.onEditLabel)
            m_options.onEditLabel();
    });
    ImageCache* cache = ImageCache::of(this);
    const QString url = m_options.source.url;
    if (!cache->image(url, kThumbSize) && !cache->hasFailed(url)) {
        connect(cache, &ImageCache::loaded, this, [this, url](const QString& done) {
            if (done == url)
                update();
        });
        cache->load(url);
    }
}

void SourceImageCard::placeEditButton()
{
    m_edit->setGeometry(mirrored(QRectF(124 - 28, 148 - 30, 24, 24), QRectF(rect()), layoutDirection()).toRect());
}

void SourceImageCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placeEditButton();
}

void SourceImageCard::paintEvent(QPaintEvent*)
{
    const ColorScheme& c = RootScope::themeOf(this).colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QPainterPath shape = roundedRect(card, 20);
    p.fillPath(shape, c.surfaceContainerLow);
    const QRectF image(card.left() + 6, card.top() + 6, card.width() - 12, 100);
    p.save();
    p.setClipPath(roundedRect(image, 14));
    ImageCache* cache = ImageCache::of(this);
    if (auto picture = cache->image(m_options.source.url, kThumbSize)) {
        const QSizeF scaled = QSizeF(picture->size()).scaled(image.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(image.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        p.drawImage(target, *picture);
    } else {
        p.fillRect(image, c.surfaceContainerHighest);
        paintGlyph(p, image, icons::rounded(cache->hasFailed(m_options.source.url) ? "broken_image" : "image"),
                   c.onSurfaceVariant, 28);
    }
    p.restore();
    const QRectF labelRect = mirrored(QRectF(card.left() + 10, card.bottom() - 32, card.width() - 44, 24), card,
                                      layoutDirection());
    p.setPen(c.onSurface);
    QFont font = this->font();
    font.setPixelSize(12);
    p.setFont(font);
    const QString elided = elidedInOwnDirection(QFontMetricsF(font), m_options.label, int(labelRect.width()));
    p.drawText(labelRect, Qt::AlignVCenter | startSide(layoutDirection()), elided);
    if (m_options.selected) {
        const QRectF badge = mirrored(QRectF(card.right() - 30, card.top() + 10, 22, 22), card, layoutDirection());
        p.setPen(Qt::NoPen);
        p.setBrush(c.primary);
        p.drawEllipse(badge);
        paintGlyph(p, badge, icons::rounded("check"), c.onPrimary, 16);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(m_options.selected ? QPen(c.primary, 2) : QPen(c.outlineVariant, 1));
    p.drawPath(shape);
}

void SourceImageCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_options.onTap)
        m_options.onTap();
}

QWidget* ProductImagePromptWizardView::buildCustomizeStep()
{
    const auto& w = texts().imagePromptWizard();
    if (!m_template)
        return wizard_parts::emptyState(icons::rounded("style"), w.templateStep().selectTemplateFirst(),
                                        QStringLiteral("customize_empty"));
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("customize_step"));
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* choose = new QPushButton(w.actions().chooseImage());
    choose->setObjectName(QStringLiteral("chooseImage"));
    connect(choose, &QPushButton::clicked, this, [this] { pickSourceFromLibrary(); });
    const ColorScheme& c = RootScope::themeOf(this).colors;
    if (m_sources.empty()) {
        column->addStretch(1);
        column->addWidget(wizard_parts::emptyState(icons::rounded("add_photo_alternate"), w.customizeStep().selectMedia(),
                                                   QStringLiteral("noSources")));
        choose->setProperty("variant", QStringLiteral("filled"));
        choose->setIcon(glyphIcon(icons::rounded("photo_library"), c.onPrimary, 18));
        column->addWidget(choose, 0, Qt::AlignHCenter);
        column->addStretch(1);
        return step;
    }
    column->addWidget(wizard_parts::heading(w.customizeStep().selectMedia(), QStringLiteral("selectMediaTitle")));
    auto* strip = new QScrollArea;
    strip->setObjectName(QStringLiteral("sourceStrip"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setFixedHeight(148 + 14);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->viewport()->setAutoFillBackground(false);
    auto* row = new QWidget;
    row->setAutoFillBackground(false);
    auto* cards = new QHBoxLayout(row);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    for (const ProductImagePromptSource& source : m_sources) {
        const bool selected = std::any_of(m_selected.begin(), m_selected.end(),
                                          [&](const ProductImagePromptSource& s) { return s.id == source.id; });
        SourceImageCard::Options card{source, selected, labelOf(source), [this, source] { toggleSource(source); },
                                      [this, source] { openSetLabelDialog(source); }};
        cards->addWidget(new SourceImageCard(std::move(card)));
    }
    cards->addStretch(1);
    strip->setWidget(row);
    strip->setWidgetResizable(true);
    column->addWidget(strip);
    choose->setProperty("variant", QStringLiteral("text"));
    choose->setIcon(glyphIcon(icons::rounded("add_photo_alternate"), c.primary, 18));
    column->addWidget(choose, 0, Qt::AlignLeading);
    column->addStretch(1);
    return step;
}

void ProductImagePromptWizardView::toggleSource(const ProductImagePromptSource& source)
{
    m_selected = image_wizard::toggledSelection(std::move(m_selected), source);
    invalidateOutput();
    changed();
}

void ProductImagePromptWizardView::setSourceLabel(const QString& id, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        m_sourceLabels.remove(id);
    else
        m_sourceLabels.insert(id, trimmed);
    invalidateOutput();
    changed();
}

QCoro::Task<> ProductImagePromptWizardView::openSetLabelDialog(ProductImagePromptSource source)
{
    QPointer<ProductImagePromptWizardView> guard(this);
    auto* field = new QLineEdit(labelOf(source));
    field->setObjectName(QStringLiteral("labelField"));
    showInLanguage(field, this, [field](const i18n::Translations& in) {
        field->setPlaceholderText(in.imagePromptWizard().customizeStep().labelForThisReferenceImageSent());
    });
    field->setMinimumWidth(320);
    FormDialog::Options options;
    options.title = [](const i18n::Translations& in) { return in.imagePromptWizard().customizeStep().setImageLabel(); };
    options.fields = field;
    options.showCancelButton = true;
    options.submitLabel = [](const i18n::Translations& in) { return in.g().save(); };
    QPointer<QLineEdit> input(field);
    options.onSubmit = [input]() -> QCoro::Task<std::any> {
        const QString text = input ? input->text().trimmed() : QString();
        co_return std::any(text);
    };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("setLabelDialog"));
    QPointer<FormDialog> dialogGuard(dialog);
    connect(field, &QLineEdit::returnPressed, dialog, [dialogGuard] {
        if (dialogGuard)
            dialogGuard->submit();
    });
    auto pending = showFormDialog<QString>(this, dialog);
    field->setFocus();
    const std::optional<QString> text = co_await pending;
    if (!guard || !text)
        co_return;
    setSourceLabel(source.id, *text);
}

QCoro::Task<> ProductImagePromptWizardView::pickSourceFromLibrary()
{
    QPointer<ProductImagePromptWizardView> guard(this);
    const std::optional<QString> folder = product_editor::productUploadFolder(m_options.productId);
    if (!folder)
        co_return;
    std::optional<std::vector<FileObject>> files;
    if (m_options.pickMedia) {
        auto pick = m_options.pickMedia;
        files = co_await pick(this, *folder);
    } else {
        MediaPickerOptions options;
        options.allowMultiSelect = true;
        options.allowedFileTypes = QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                               QStringLiteral("webp")};
        files = co_await showMediaPicker(this, *folder, std::move(options));
    }
    if (!guard || !files || files->empty())
        co_return;
    const qint64 ms = m_options.epochMs ? m_options.epochMs() : QDateTime::currentMSecsSinceEpoch();
    QStringList urls;
    QStringList names;
    for (const FileObject& file : *files) {
        urls << QString::fromStdString(file.url());
        names << QString::fromStdString(file.name);
    }
    if (!image_wizard::mergePickedSources(m_sources, m_selected, image_wizard::pickedSources(urls, names, ms)))
        co_return;
    invalidateOutput();
    changed();
}

void ProductImagePromptWizardView::showCustomizeSettingsDialog()
{
    if (!m_template || m_settingsDialog)
        return;
    auto* content = new SettingsDialogContent(this);
    m_settingsDialog = content;
    auto* route = new DialogRoute({}, content);
    route->open(OverlayHost::rootOf(this));
    content->rebuildAdvanced();
}

void ProductImagePromptWizardView::setPropValue(const QString& key, const Json& value)
{
    m_propValues = m_propValues.with(key.toStdString(), value);
    invalidateOutput();
    changed();
}

void ProductImagePromptWizardView::setAspectRatio(const QString& ratio)
{
    m_aspectRatio = ratio;
    invalidateOutput();
    changed();
}

void ProductImagePromptWizardView::setImageSize(const QString& size)
{
    m_imageSize = size;
    invalidateOutput();
    changed();
}

void ProductImagePromptWizardView::setResolution(const QString& resolution)
{
    m_resolution = resolution;
    invalidateOutput();
    changed();
}

void ProductImagePromptWizardView::setShowAdvanced(bool on)
{
    m_showAdvanced = on;
    emit stateChanged();
}

void ProductImagePromptWizardView::setCustomPrompt(const QString& text)
{
    m_customPrompt = text;
    invalidateOutput();
    changed();
}

QString ProductImagePromptWizardView::customPrompt() const
{
    return m_customPrompt;
}

}  // namespace selvo::ui
