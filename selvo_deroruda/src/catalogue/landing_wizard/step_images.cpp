// The images step: the reference pictures of the image page as a painted grid
// of tiles (remove, relabel on double click, drag to reorder), an add tile
// (tap: media library, long press or Ctrl+V: clipboard) and the empty state.
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/curated_image_grid.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/curated_images.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/image_step_parts.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_steps.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace selvo::ui::landing_wizard {

namespace {

const auto& imagesTexts(const QObject* context)
{
    return i18n::translationsOf(context).productLandingPageWizard().stepImages();
}

void later(WizardContext& wizard, std::function<void()> fn)
{
    runLater(wizard.widget(), std::move(fn));
}

QPushButton* iconButton(const QString& text, const char* icon, const char* variant, const QString& name, QWidget* parent)
{
    const ColorScheme& c = RootScope::themeOf(parent).colors;
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("variant", variant);
    button->setIcon(glyphIcon(icons::rounded(icon), QLatin1String(variant) == QLatin1String("filled") ? c.onPrimary : c.primary, 18));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget* emptyState(WizardContext& wizard, QWidget* parent)
{
    const auto& t = imagesTexts(parent);
    const Theme& theme = RootScope::themeOf(parent);
    auto* card = new SelvoCard(parent);
    card->setObjectName(QStringLiteral("imagePickerEmptyState"));
    QVBoxLayout* column = card->contentLayout();
    column->setContentsMargins(24, 28, 24, 24);
    column->setSpacing(10);
    auto* icon = new QLabel(card);
    icon->setPixmap(glyphIcon(icons::rounded("add_photo_alternate"), theme.colors.primary, 48).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel* title = boldLabel(t.addImage(), card);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel* hint = secondaryLabel(t.pickAtLeastOnePhotoSo(), card, true);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    column->addSpacing(6);
    QPushButton* pick = iconButton(t.addFromLibrary(), "photo_library", "filled", QStringLiteral("addFromLibrary"), card);
    QPushButton* paste = iconButton(t.pasteFromClipboard(), "content_paste", "text", QStringLiteral("pasteFromClipboard"), card);
    WizardContext* w = &wizard;
    QObject::connect(pick, &QPushButton::clicked, card, [w] { (void)pickCuratedImagesFromLibrary(*w); });
    QObject::connect(paste, &QPushButton::clicked, card, [w] { (void)pasteCuratedImageFromClipboard(*w); });
    column->addWidget(pick, 0, Qt::AlignHCenter);
    column->addWidget(paste, 0, Qt::AlignHCenter);
    return card;
}

QCoro::Task<> openRelabelDialog(WizardContext& wizard, int position)  // outlives the call: its widget, guarded
{
    QWidget* context = wizard.widget();
    const auto& images = wizard.state().curatedImages;
    if (position < 0 || position >= int(images.size()))
        co_return;
    const std::string url = images[std::size_t(position)].value;
    auto* field = new QLineEdit(QString::fromStdString(images[std::size_t(position)].label.value_or(std::string())));
    field->setObjectName(QStringLiteral("imageLabelField"));
    showInLanguage(field, context, [field](const i18n::Translations& in) {
        field->setPlaceholderText(in.productLandingPageWizard().stepImages().imageLabelHint());
    });
    field->setMinimumWidth(320);
    FormDialog::Options options;
    options.title = [](const i18n::Translations& in) { return in.productLandingPageWizard().stepImages().imageLabel(); };
    options.fields = field;
    options.showCancelButton = true;
    options.submitLabel = [](const i18n::Translations& in) { return in.g().save(); };
    QPointer<QLineEdit> input(field);
    options.onSubmit = [input]() -> QCoro::Task<std::any> { co_return std::any(input ? input->text() : QString()); };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("imageLabelDialog"));
    QPointer<FormDialog> dialogGuard(dialog);
    QObject::connect(field, &QLineEdit::returnPressed, dialog, [dialogGuard] {
        if (dialogGuard)
            dialogGuard->submit();
    });
    QPointer<QWidget> guard(context);
    auto pending = showFormDialog<QString>(context, dialog);
    field->setFocus();
    const std::optional<QString> text = co_await std::move(pending);
    if (!guard || !text)
        co_return;
    // The list may have changed while the dialog was open: find the picture again.
    const auto& now = wizard.state().curatedImages;
    for (int i = 0; i < int(now.size()); ++i)
        if (now[std::size_t(i)].value == url) {
            relabelCuratedImage(wizard, i, *text);
            co_return;
        }
}

}  // namespace

QWidget* buildImagesStep(WizardContext& wizard, QWidget* parent)
{
    const auto& t = imagesTexts(parent);
    QVBoxLayout* column = nullptr;
    QWidget* view = centredStepView(parent, 720, 12, &column, QStringLiteral("imagesStep"));
    QWidget* box = column->parentWidget();
    column->addWidget(boldLabel(t.pickYourImages(), box, true));
    column->addWidget(secondaryLabel(t.theseArePhotosAiWillUse(), box));
    column->addSpacing(4);
    WizardContext* w = &wizard;
    const auto& images = wizard.state().curatedImages;
    if (images.empty()) {
        column->addWidget(emptyState(wizard, box));
    } else {
        CuratedImageGrid::Callbacks callbacks;
        callbacks.remove = [w](int i) { later(*w, [w, i] { removeCuratedImage(*w, i); }); };
        callbacks.reorder = [w](int from, int to) { later(*w, [w, from, to] { reorderCuratedImage(*w, from, to); }); };
        callbacks.relabel = [w](int i) { later(*w, [w, i] { (void)openRelabelDialog(*w, i); }); };
        callbacks.pick = [w] { later(*w, [w] { (void)pickCuratedImagesFromLibrary(*w); }); };
        callbacks.paste = [w] { later(*w, [w] { (void)pasteCuratedImageFromClipboard(*w); }); };
        callbacks.currentChanged = [w](int i) { w->state().curatedImageCursor = i; };
        auto* grid = new CuratedImageGrid(images, std::move(callbacks), box);
        grid->setCurrent(wizard.state().curatedImageCursor);
        column->addWidget(grid);
        column->addWidget(secondaryLabel(t.firstImageIsMainProductPhoto(), box, true));
    }
    column->addStretch(1);
    auto* paste = new QShortcut(QKeySequence::Paste, view);
    paste->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(paste, &QShortcut::activated, view, [w] { later(*w, [w] { (void)pasteCuratedImageFromClipboard(*w); }); });
    return view;
}

}  // namespace selvo::ui::landing_wizard
