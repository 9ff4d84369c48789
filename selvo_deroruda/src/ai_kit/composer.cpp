#include "selvo_deroruda/src/ai_kit/composer.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace selvo::ui {

std::vector<AttachmentKindOption> AttachmentPresets::landingPage()
{
    return {};
}

AttachmentStrip::AttachmentStrip(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    render();
}

void AttachmentStrip::setAttachments(std::vector<Attachment> attachments)
{
    m_options.attachments = std::move(attachments);
    render();
}

void AttachmentStrip::render() {}

ComposerFieldCard::ComposerFieldCard(Options options, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    if (options.attachmentStrip)
        column->addWidget(options.attachmentStrip);
    m_editor = new QPlainTextEdit(this);
    if (options.document)
        m_editor->setDocument(options.document);
    m_editor->setPlaceholderText(options.hintText);
    column->addWidget(m_editor);
}

}  // namespace selvo::ui
