#include "selvo_deroruda/src/catalogue/landing_wizard/composer_input.h"

#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_steps.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace selvo::ui::landing_wizard {

QString createPendingRef(const WizardState& state)
{
    return createPendingReferenceUrl(state.composerAttachments.size());
}

void onAttachmentsChanged(WizardContext& wizard, std::vector<Attachment> attachments)
{
    wizard.state().composerAttachments = std::move(attachments);
    wizard.rebuild();
}

void handleComposerPaste(WizardContext& wizard)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    QByteArray png = clipboardPngBytes(data);
    if (!png.isEmpty()) {
        uploadReferenceBytes(wizard, std::move(png));
        return;
    }
    if (data->hasText()) {
        const QString text = data->text();
        if (!text.isEmpty())
            insertTextAtSelection(wizard, text);
    }
}

void insertTextAtSelection(WizardContext& wizard, const QString& text)
{
    WizardState& state = wizard.state();
    selvo::ui::insertTextAtSelection(state.composerEditor.data(), state.composerDocument, text);
}

namespace {

// The composer chips follow a change made outside them (an upload) without
// the step being rebuilt under the merchant's typing.
void refreshComposerStrips(WizardContext& wizard)
{
    wizard.rebuild();
    for (AttachmentStrip* strip : wizard.widget()->findChildren<AttachmentStrip*>())
        strip->setAttachments(wizard.state().composerAttachments);
}

// The composer of the wizard's current step as the kit's upload sees it.
class WizardComposerHost final : public ComposerAttachmentsHost {
public:
    explicit WizardComposerHost(WizardContext& wizard) : m_wizard(&wizard) {}
    [[nodiscard]] QObject* composerLifetime() const override { return m_wizard->widget(); }
    [[nodiscard]] std::vector<Attachment>& composerAttachments() override { return m_wizard->state().composerAttachments; }
    void composerAttachmentsChanged() override { refreshComposerStrips(*m_wizard); }

private:
    WizardContext* m_wizard;
};

}  // namespace

QCoro::Task<> uploadReferenceBytes(WizardContext& wizard, QByteArray bytes)
{
    WizardComposerHost host(wizard);
    auto uploading = selvo::ui::uploadReferenceBytes(host, std::move(bytes));
    co_await std::move(uploading);
}

}  // namespace selvo::ui::landing_wizard
