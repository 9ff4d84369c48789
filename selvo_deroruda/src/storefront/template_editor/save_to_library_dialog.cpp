#include "selvo_deroruda/src/storefront/template_editor/save_to_library_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/lost_listed.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/component_library_rules.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"


#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace selvo::ui {


namespace {

const i18n::TranslationsTemplateEditorAr& saveTexts(const QWidget* widget)
{
    return RootScope::translationsOf(widget).templateEditor();
}

// One notice about the nested children: an icon beside the text and an optional hint.
QWidget* nestedChildrenChip(const Glyph& icon, bool warning, Wording message, Wording hint, QWidget* parent)
{
    const ColorScheme& c = RootScope::themeOf(parent).colors;
    const QColor fill = warning ? c.errorContainer : c.surfaceContainerHighest;
    const QColor ink = warning ? c.onErrorContainer : c.onSurfaceVariant;
    auto* chip = new QFrame(parent);
    chip->setObjectName(warning ? QStringLiteral("nestedCustomNotice") : QStringLiteral("nestedReferenceNotice"));
    chip->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 10px; } QLabel { color: %3; }")
                            .arg(chip->objectName(), fill.name(QColor::HexArgb), ink.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    auto* glyph = new QLabel(chip);
    glyph->setPixmap(glyphIcon(icon, ink, 18).pixmap(18, 18));
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* label = new StartLabel({}, chip);
    label->setWordWrap(true);
    showWording(label, std::move(message), parent);
    column->addWidget(label);
    if (!hint.isEmpty()) {
        auto* tip = new StartLabel({}, chip);
        showWording(tip, std::move(hint), parent);
        tip->setWordWrap(true);
        QFont font = tip->font();
        font.setItalic(true);
        tip->setFont(font);
        QColor faded = ink;
        faded.setAlphaF(0.8);
        tip->setStyleSheet(QStringLiteral("color: %1;").arg(faded.name(QColor::HexArgb)));
        column->addWidget(tip);
    }
    row->addLayout(column, 1);
    return chip;
}

// As tall as the form; it scrolls only in a shorter window.
class SaveDialogScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    [[nodiscard]] QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
};

QString failedText(const QWidget* context, const std::optional<QString>& failure)
{
    const QString error = failure.value_or(QString());
    const auto& t = saveTexts(context);
    return t.saveFailed(error.isEmpty() ? t.unknownError() : error);
}

class SaveToLibraryDialog final : public QWidget {
public:
    // `onSaved` runs with the new entry also when the dialog was closed while the save was on its way.
    SaveToLibraryDialog(template_doc::TemplateEditorCallsRef calls, QString storeId,
                        template_doc::TemplateComponent node, std::function<void(const selvo::TemplateComponent&)> onSaved,
                        QWidget* parent)
        : QWidget(parent), m_calls(std::move(calls)), m_storeId(std::move(storeId)), m_node(std::move(node))
        , m_onSaved(std::move(onSaved))
    {
        setObjectName(QStringLiteral("saveToLibraryDialog"));
        const Theme& theme = RootScope::themeOf(parent);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 22, 24, 18);
        column->setSpacing(10);
        auto* title = new StartLabel({}, this);
        title->setFont(theme.text.titleLarge.withWeight(600).font());
        column->addWidget(title);
        auto* note = new StartLabel({}, this);
        note->setWordWrap(true);
        note->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(note);

        const template_doc::SlotDescendantCounts counts = m_node.inspectSlotDescendants();
        if (const int custom = counts.inlineCustomCount; custom > 0)
            column->addWidget(nestedChildrenChip(
                icons::rounded("warning_amber"), true,
                [custom](const i18n::Translations& t) { return t.templateEditor().saveToLibraryEmbeddedCustom(custom, custom); },
                [](const i18n::Translations& t) { return t.templateEditor().tipSaveEachChildToLibrary(); }, this));
        if (const int references = counts.referenceCount; references > 0)
            column->addWidget(nestedChildrenChip(
                icons::rounded("link"), false,
                [references](const i18n::Translations& t) {
                    return t.templateEditor().saveToLibraryReferenceChildren(references, references);
                },
                {}, this));

        std::vector<StartLabel*> captions;
        const auto field = [&](const char* name) {
            auto* caption = new StartLabel({}, this);
            caption->setFont(theme.text.labelMedium.font());
            column->addWidget(caption);
            captions.push_back(caption);
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QLatin1String(name));
            edit->setMinimumHeight(38);
            column->addWidget(edit);
            return edit;
        };
        m_title = field("saveTitle");
        m_title->setText(QString::fromStdString(m_node.title.value_or("")));
        m_subtitle = field("saveSubtitle");
        m_category = field("saveCategory");
        m_tags = field("saveTags");
        m_imageUrl = field("saveImageUrl");
        m_imageUrl->setInputMethodHints(Qt::ImhUrlCharactersOnly);

        m_policy = new QComboBox(this);
        m_policy->setObjectName(QStringLiteral("savePolicy"));
        for (const TemplateComponentPolicy policy : {TemplateComponentPolicy::private_, TemplateComponentPolicy::unlisted,
                                                     TemplateComponentPolicy::public_, TemplateComponentPolicy::deprecated})
            m_policy->addItem(QString(), int(policy));
        column->addWidget(m_policy);

        m_error = new StartLabel({}, this);
        m_error->setObjectName(QStringLiteral("saveError"));
        m_error->setWordWrap(true);
        m_error->setFont(theme.text.bodySmall.font());
        m_error->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
        m_error->hide();
        column->addWidget(m_error);

        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        m_cancel = new QPushButton(this);
        m_cancel->setObjectName(QStringLiteral("saveCancel"));
        m_cancel->setProperty("variant", QStringLiteral("text"));
        connect(m_cancel, &QPushButton::clicked, this, [this] {
            if (Route* route = Route::of(this); route && !m_saving)
                route->requestDismiss();
        });
        actions->addWidget(m_cancel);
        m_save = new BusyButton(QString(), icons::rounded("bookmark_add"), this);
        m_save->setObjectName(QStringLiteral("saveConfirm"));
        m_save->setProperty("variant", QStringLiteral("filled"));
        connect(m_save, &QPushButton::clicked, this, [this] { startSave(); });
        actions->addWidget(m_save);
        column->addLayout(actions);
        showInLanguage(this, parent, [this, title, note, captions](const i18n::Translations& texts) {
            const auto& t = texts.templateEditor();
            title->setText(t.saveToLibrary());
            note->setText(t.savingConvertsThisPlacementToReference());
            const QString captionTexts[] = {t.componentTitle(), t.subtitle(), t.category(), t.tagsCommaSeparated(),
                                            t.coverImageUrl()};
            for (std::size_t at = 0; at < captions.size(); ++at)
                captions[at]->setText(captionTexts[at]);
            const QString policies[] = {t.privateLabel(), t.unlistedLinkOnly(), t.publicLabel(), t.deprecated()};
            for (int at = 0; at < m_policy->count(); ++at)
                m_policy->setItemText(at, policies[at]);
            m_cancel->setText(t.cancel());
            m_save->setText(t.saveToLibrary());
            if (m_failure)
                m_error->setText(failedText(this, *m_failure));
        });
        QTimer::singleShot(0, m_title, [title = m_title] { title->setFocus(); });
    }

    [[nodiscard]] QSize sizeHint() const override { return {480, QWidget::sizeHint().height()}; }

    void startSave()
    {
        auto task = save();
        Q_UNUSED(task);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme& theme = RootScope::themeOf(this);
        p.fillPath(roundedRect(QRectF(rect()), 24), theme.colors.surfaceContainerHigh);
    }

private:
    void setSaving(bool saving)
    {
        m_saving = saving;
        m_save->setBusy(saving);
        m_save->setEnabled(!saving);
        m_cancel->setEnabled(!saving);
        m_policy->setEnabled(!saving);
    }

    QCoro::Task<> save()
    {
        if (m_saving || m_title->text().trimmed().isEmpty())
            co_return;
        setSaving(true);
        m_failure.reset();
        m_error->hide();
        const library::SaveFields fields{
            .title = m_title->text(),
            .subtitle = m_subtitle->text(),
            .category = m_category->text(),
            .tags = m_tags->text(),
            .imageUrl = m_imageUrl->text(),
            .policy = TemplateComponentPolicy(m_policy->currentData().toInt()),
        };
        TemplateComponentCreate payload = library::saveToLibraryPayload(m_storeId.toStdString(), m_node, fields);
        const OutcomePlace place(this);
        const auto onSaved = m_onSaved;
        std::optional<QString> failure;
        std::optional<selvo::TemplateComponent> created;
        try {
            // A save whose answer was lost may have made the entry: the next save takes it, never a second.
            const template_doc::TemplateEditorCallsRef calls = m_calls;
            auto newest = [calls](const TemplateComponentCreate& body) {
                return calls->listComponents(1, QString::fromStdString(body.storeId), std::nullopt);
            };
            auto holds = [](const selvo::TemplateComponent& entry, const TemplateComponentCreate& body) {
                return entry.storeId == body.storeId && entry.title == body.title && entry.code == body.code;
            };
            auto write = [calls](TemplateComponentCreate body) { return calls->createComponent(std::move(body)); };
            auto task =
                writeOnceListed<selvo::TemplateComponent>(m_lost, std::move(payload), newest, holds, std::identity(), write);
            created = co_await std::move(task);
        } catch (...) {
            failure = library::errorText(std::current_exception());
        }
        if (created && onSaved)
            onSaved(*created);
        if (!place.stands()) {
            // Closed meanwhile: a refusal is told over the window.
            if (!created)
                if (QWidget* window = place.get())
                    place.showError(failedText(window, failure));
            co_return;
        }
        if (created) {
            if (Route* route = Route::of(this); route && !route->isCompleted())
                route->close(*created);
            co_return;
        }
        setSaving(false);
        m_failure = failure;
        m_error->setText(failedText(this, failure));
        m_error->show();
    }

    template_doc::TemplateEditorCallsRef m_calls;
    QString m_storeId;
    template_doc::TemplateComponent m_node;
    QLineEdit* m_title;
    QLineEdit* m_subtitle;
    QLineEdit* m_category;
    QLineEdit* m_tags;
    QLineEdit* m_imageUrl;
    QComboBox* m_policy;
    QLabel* m_error;
    // The last refusal's own words, shown in the language of the moment.
    std::optional<std::optional<QString>> m_failure;
    QPushButton* m_cancel;
    BusyButton* m_save;
    std::function<void(const selvo::TemplateComponent&)> m_onSaved;
    std::shared_ptr<LostWrite<ListedWrite<TemplateComponentCreate>>> m_lost =
        std::make_shared<LostWrite<ListedWrite<TemplateComponentCreate>>>();
    bool m_saving = false;
};

QString refusalText(const QWidget* context, library::SaveRefusal refusal)
{
    const auto& t = saveTexts(context);
    switch (refusal) {
    case library::SaveRefusal::noSelection: return t.selectComponentToEditItsProperties();
    case library::SaveRefusal::child: return t.savingChildrenIsNotSupportedSelect();
    case library::SaveRefusal::notFound: return t.componentNotFound();
    case library::SaveRefusal::noCode: return t.thisComponentHasNoJsxCode();
    case library::SaveRefusal::notCustom: return t.onlyCustomComponentsCanBeSaved();
    }
    return {};
}

}  // namespace

QCoro::Task<std::optional<selvo::TemplateComponent>> showSaveCustomToLibraryDialog(QWidget* context,
                                                                                  template_doc::TemplateEditorController* controller,
                                                                                  QString storeId)
{
    if (!controller)
        co_return std::nullopt;
    if (const auto refusal = library::saveRefusal(*controller)) {
        showSnackBar(context, refusalText(context, *refusal));
        co_return std::nullopt;
    }
    OverlayHost* host = OverlayHost::rootOf(context);
    if (!host)
        co_return std::nullopt;
    // The placement becomes a reference when the entry is made, whether the dialog is still open
    // then or not; a selection moved to another node meanwhile is left as it is.
    const template_doc::TemplateComponent node = *library::savableNode(*controller);
    QPointer<template_doc::TemplateEditorController> guard(controller);
    auto onSaved = [guard, instanceId = node.instanceId](const selvo::TemplateComponent& entry) {
        if (guard)
            guard->convertSelectedCustomToReference(entry.id, entry.version, instanceId);
    };
    auto* dialog = new SaveToLibraryDialog(controller->calls(), std::move(storeId), node, std::move(onSaved),
                                           host->window());
    auto* scroll = new SaveDialogScroll;
    scroll->setObjectName(QStringLiteral("saveToLibraryScroll"));
    scroll->setWidget(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    scroll->setMaximumWidth(480);
    scroll->setMinimumWidth(std::min(480, host->window()->width() - 32));
    Route::Options options;
    options.barrierDismissible = false;
    auto* route = new DialogRoute(options, scroll);
    askBeforeLeavingTypedEdits(dialog);
    route->open(host);
    auto result = route->result<selvo::TemplateComponent>();
    co_return co_await std::move(result);
}

}  // namespace selvo::ui
