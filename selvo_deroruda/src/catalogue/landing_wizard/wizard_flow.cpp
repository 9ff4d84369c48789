#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_flow.h"

#include <algorithm>

namespace selvo::ui::landing_wizard {

namespace {

using Step = ProductLandingPageWizardStepId;
using Type = ProductLandingPageWizardType;

bool isPending(const std::string& url)
{
    return QString::fromStdString(url).trimmed().startsWith(QLatin1String("pending://"));
}

bool isUploaded(const std::string& url)
{
    const QString trimmed = QString::fromStdString(url).trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(QLatin1String("pending://"));
}

bool presetShortcut(const PrimaryFacts& f)
{
    return f.hasPresetProduct && (f.type == Type::empty || f.type == Type::custom);
}

}  // namespace

std::vector<Step> stepsForType(Type type)
{
    switch (type) {
    case Type::empty:
    case Type::custom:
        return {Step::config};
    case Type::image:
        return {Step::config, Step::template_, Step::images, Step::length, Step::confirm, Step::generate};
    case Type::template_:
        return {Step::config, Step::template_};
    case Type::ai:
        return {Step::config, Step::aiConfirm, Step::aiGenerate};
    case Type::aiPlus:
        return {Step::config, Step::aiPlusStructure};
    }
    return {Step::config};
}

std::vector<Step> wizardFlow(Type type, bool hasPresetProduct)
{
    std::vector<Step> flow{Step::wizardType};
    for (Step step : stepsForType(type))
        if (!(hasPresetProduct && step == Step::config))
            flow.push_back(step);
    return flow;
}

Step stepAt(const std::vector<Step>& flow, int index)
{
    if (flow.empty())
        return Step::wizardType;
    return flow[std::size_t(std::clamp(index, 0, int(flow.size()) - 1))];
}

PrimaryFacts primaryFactsOf(const WizardState& state, Step step, bool hasPresetProduct)
{
    PrimaryFacts f;
    f.step = step;
    f.type = state.wizardType;
    f.hasPresetProduct = hasPresetProduct;
    f.nameFilled = !state.name.trimmed().isEmpty();
    f.hasProduct = state.selectedProduct.has_value();
    f.anyAiPlusRowEnabled =
        std::any_of(state.aiPlusRows.begin(), state.aiPlusRows.end(), [](const auto& row) { return row.enabled; });
    f.hasApiTemplate = state.selectedApiTemplate.has_value();
    f.curatedImagesReady = !state.curatedImages.empty() &&
                           std::none_of(state.curatedImages.begin(), state.curatedImages.end(),
                                        [](const Attachment& image) { return isPending(image.value); });
    f.aspectRatioHasValue = aspectRatioValue(state.aspectRatio).has_value();
    f.generation = state.generationState;
    f.hasGeneratedImage = state.generatedImageUrl.has_value();
    f.hasAiPageId = state.aiLandingPageId.has_value();
    f.hasAiStoreId = state.aiStoreId.has_value();
    return f;
}

PrimaryLabel primaryLabel(const PrimaryFacts& f)
{
    switch (f.step) {
    case Step::wizardType:
        return presetShortcut(f) ? PrimaryLabel::create : PrimaryLabel::next;
    case Step::config:
        return f.type == Type::empty ? PrimaryLabel::create : PrimaryLabel::configNext;
    case Step::aiPlusStructure:
        return PrimaryLabel::create;
    case Step::template_:
        return f.type == Type::template_ ? PrimaryLabel::create : PrimaryLabel::configNext;
    case Step::images:
    case Step::length:
        return PrimaryLabel::configNext;
    case Step::confirm:
        return PrimaryLabel::generate;
    case Step::generate:
        return f.generation == GenerationState::failed ? PrimaryLabel::retry : PrimaryLabel::done;
    case Step::aiConfirm:
        return PrimaryLabel::aiGenerate;
    case Step::aiGenerate:
        if (f.generation == GenerationState::completed && f.hasAiPageId)
            return PrimaryLabel::aiOpenEditor;
        return f.generation == GenerationState::failed ? PrimaryLabel::aiRetry : PrimaryLabel::done;
    }
    return PrimaryLabel::next;
}

bool primaryEnabled(const PrimaryFacts& f)
{
    const bool canProceedFromType = f.type != Type::custom;
    switch (f.step) {
    case Step::wizardType:
        return presetShortcut(f) ? f.nameFilled && f.hasProduct : canProceedFromType;
    case Step::config:
        return f.nameFilled && f.hasProduct && canProceedFromType;
    case Step::aiPlusStructure:
        return f.anyAiPlusRowEnabled;
    case Step::template_:
        return f.type != Type::template_ || f.hasApiTemplate;
    case Step::images:
        return f.curatedImagesReady;
    case Step::length:
        return f.aspectRatioHasValue;
    case Step::confirm:
    case Step::aiConfirm:
        return true;
    case Step::generate:
        return (f.generation == GenerationState::completed && f.hasGeneratedImage) ||
               f.generation == GenerationState::failed;
    case Step::aiGenerate:
        return (f.generation == GenerationState::completed && f.hasAiPageId && f.hasAiStoreId) ||
               f.generation == GenerationState::failed;
    }
    return false;
}

PrimaryAction primaryAction(const PrimaryFacts& f)
{
    switch (f.step) {
    case Step::wizardType:
        return presetShortcut(f) ? PrimaryAction::createEmpty : PrimaryAction::next;
    case Step::config:
        return f.type == Type::empty ? PrimaryAction::createEmpty : PrimaryAction::next;
    case Step::aiPlusStructure:
        return PrimaryAction::createAiPlus;
    case Step::template_:
        return f.type == Type::template_ ? PrimaryAction::createFromTemplate : PrimaryAction::next;
    case Step::images:
    case Step::length:
        return PrimaryAction::next;
    case Step::confirm:
        return PrimaryAction::startGeneration;
    case Step::generate:
        if (f.generation == GenerationState::completed && f.hasGeneratedImage)
            return PrimaryAction::createImagePage;
        return f.generation == GenerationState::failed ? PrimaryAction::retryGeneration : PrimaryAction::none;
    case Step::aiConfirm:
        return PrimaryAction::startAiGeneration;
    case Step::aiGenerate:
        if (f.generation == GenerationState::completed && f.hasAiPageId && f.hasAiStoreId)
            return PrimaryAction::openAiPage;
        return f.generation == GenerationState::failed ? PrimaryAction::retryAiGeneration : PrimaryAction::none;
    }
    return PrimaryAction::none;
}

bool previousEnabled(int stepIndex, bool isGenerating, bool isCreatingPage)
{
    return stepIndex >= 1 && !isGenerating && !isCreatingPage;
}

int estimateReferenceImageCount(const WizardState& state)
{
    int count = 0;
    for (const Attachment& image : state.curatedImages)
        if (isUploaded(image.value))
            ++count;
    for (const Attachment& attachment : state.composerAttachments) {
        if (attachment.kind != AttachmentKind::image || !isUploaded(attachment.value))
            continue;
        const std::string value = QString::fromStdString(attachment.value).trimmed().toStdString();
        const bool curated = std::any_of(state.curatedImages.begin(), state.curatedImages.end(),
                                         [&value](const Attachment& image) { return image.value == value; });
        if (!curated)
            ++count;
    }
    return count;
}

int estimateExtraAttachmentCount(const WizardState& state)
{
    int count = 0;
    for (const Attachment& attachment : state.composerAttachments)
        if (attachment.kind == AttachmentKind::audio && !QString::fromStdString(attachment.value).trimmed().isEmpty())
            ++count;
    return count + (state.selectedProduct ? 2 : 0);
}

QString defaultPageName(const std::optional<Product>& product)
{
    if (!product)
        return QStringLiteral("New Landing Page");
    return QString::fromStdString(product->name) + QStringLiteral(" Landing Page");
}

}  // namespace selvo::ui::landing_wizard
