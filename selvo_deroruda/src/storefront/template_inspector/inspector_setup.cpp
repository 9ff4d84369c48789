#include "selvo_deroruda/src/storefront/template_inspector/inspector_setup.h"

#include "selvo/ai/ai_model.h"
#include "selvo/stores/store.h"
#include "selvo/template_components/template_components_repository.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace selvo::ui {

bool PropsDeclarationsRegistration::needsSending(const QString& text)
{
    if (m_sent && *m_sent == text)
        return false;
    m_sent = text;
    return true;
}

QCoro::Task<> PropsDeclarationsRegistration::send(QPointer<QObject> field,
                                                  std::function<QCoro::Task<>()> waitUntilReady,
                                                  std::function<void(const QString&)> setCustomPropsTypeScript,
                                                  QString text)
{
    try {
        if (!field)
            co_return;
        if (waitUntilReady) {
            auto ready = waitUntilReady();
            co_await std::move(ready);
        }
        if (!field)
            co_return;
        if (setCustomPropsTypeScript)
            setCustomPropsTypeScript(text);
    } catch (const std::exception&) {
        // The editor then simply lacks the declarations.
    }
}

ReferenceComponentLoad::ReferenceComponentLoad(Finder finder, QObject* parent)
    : QObject(parent), m_finder(std::move(finder))
{
}

void ReferenceComponentLoad::reconfigure(const std::optional<std::string>& refId,
                                         std::optional<std::int64_t> refVersion)
{
    const auto key = std::make_pair(refId, refVersion);
    if (m_key && *m_key == key)
        return;
    m_key = key;
    refresh();
}

void ReferenceComponentLoad::refresh()
{
    const ScopedRequest request = m_loading.start();
    ++m_loads;
    m_status = Status::loading;
    m_component.reset();
    m_error.clear();
    const std::optional<std::string> refId = m_key ? m_key->first : std::nullopt;
    if (!refId || refId->empty()) {
        m_status = Status::failed;
        m_error = QStringLiteral("Reference placement has no refId");
        emit changed();
        return;
    }
    emit changed();
    load(request, QString::fromStdString(*refId));
}

QCoro::Task<> ReferenceComponentLoad::load(ScopedRequest request, QString refId)
{
    // The finder lives in this frame: a load may outlive its holder.
    const Finder finder = m_finder;
    std::optional<selvo::TemplateComponent> found;
    QString failure;
    try {
        auto task = finder(std::move(refId));
        found = co_await std::move(task);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!request)
        co_return;  // gone, or a newer load replaced this one
    if (found) {
        m_status = Status::loaded;
        m_component = std::move(found);
    } else {
        m_status = Status::failed;
        m_error = failure;
    }
    emit changed();
}

Json themeWorkingCopy(const template_doc::TemplateEditorController& controller, const Json& previous)
{
    const Json schema = controller.rawSchema()["propsSchema"];
    if (!schema.isObject())
        return previous;
    OrderedJson copy = controller.data().props.empty() ? OrderedJson::object() : controller.data().props.json().value();
    for (auto it = schema->begin(); it != schema->end(); ++it) {
        if (copy.contains(it.key()) || !it->is_object())
            continue;
        if (const auto found = it->find("default"); found != it->end() && !found->is_null())
            copy[it.key()] = *found;
    }
    return Json(std::move(copy));
}

Json themeWorkingCopyWithEdit(const Json& copy, const std::string& key, const std::optional<Json>& value)
{
    OrderedJson edited = copy.isObject() ? copy.value() : OrderedJson::object();
    if (value && !value->isNull())
        edited[key] = value->value();
    else
        edited.erase(key);
    return Json(std::move(edited));
}

std::optional<QString> ModelPickerDefault::firstLook(const std::vector<AIModel>& models,
                                                     const std::optional<QString>& selected)
{
    if (m_done)
        return std::nullopt;
    m_done = true;
    if (models.empty() || !isBlank(selected))
        return std::nullopt;
    return QString::fromStdString(models.front().id);
}

bool ModelPickerDefault::isBlank(const std::optional<QString>& selected)
{
    return !selected || selected->trimmed().isEmpty();
}

std::optional<Attachment> attachmentFromJsonMap(const Json& map)
{
    if (!map.isObject())
        return std::nullopt;
    for (const char* key : {"type", "value", "label", "prompt"})
        if (const Json v = map[key]; !v.isNull() && !v.isString())
            return std::nullopt;
    const auto text = [&map](const char* key) -> std::optional<std::string> {
        const Json v = map[key];
        return v.isString() ? std::optional(v.value().get<std::string>()) : std::nullopt;
    };
    const std::optional<std::string> type = text("type");
    const std::optional<std::string> value = text("value");
    if (!type || !value || value->empty())
        return std::nullopt;
    const std::optional<AttachmentKind> kind = enumFromWire<AttachmentKind>(*type);
    if (!kind)
        return std::nullopt;
    return Attachment{*kind, *value, text("label"), text("prompt")};
}

namespace {

std::vector<Attachment> fallbackSuggestions(const template_doc::TemplateEditorController& controller,
                                            const Store* currentStore, const QString& productLabel)
{
    std::vector<Attachment> out;
    if (currentStore) {
        const QString name = QString::fromStdString(currentStore->name).trimmed();
        out.push_back({AttachmentKind::store, currentStore->id,
                       name.isEmpty() ? std::nullopt : std::optional(name.toStdString()), std::nullopt});
    }
    const QString product =
        QString::fromStdString(controller.aiCodegenDefaultProductId().value_or(std::string())).trimmed();
    if (!product.isEmpty())
        out.push_back({AttachmentKind::product, product.toStdString(), productLabel.toStdString(), std::nullopt});
    return out;
}

}  // namespace

std::vector<Attachment> resolvedDocumentComposerAttachmentSuggestions(
    const template_doc::TemplateEditorController* controller, const Store* currentStore, const QString& productLabel)
{
    if (!controller)
        return {};
    const auto& suggestions = controller->documentAiComposerAttachmentSuggestions();
    if (!suggestions)
        return fallbackSuggestions(*controller, currentStore, productLabel);
    std::vector<Attachment> out;
    for (const Json& map : *suggestions)
        if (std::optional<Attachment> attachment = attachmentFromJsonMap(map))
            out.push_back(std::move(*attachment));
    return out;
}

AiComponentDialogContents aiComponentDialogInitialContents(template_doc::TemplateEditorController* controller,
                                                           const std::optional<std::string>& placeholderId,
                                                           const std::optional<QString>& existingCode,
                                                           const Store* currentStore, const QString& productLabel)
{
    AiComponentDialogContents contents;
    if (placeholderId && controller) {
        controller->ensureDocumentAiGenPayloadRegistered(*placeholderId);
        if (const auto node = controller->findComponentByInstanceId(*placeholderId)) {
            const Json prompt = node->props[template_doc::ai_prop::prompt];
            if (prompt.isString() && !prompt.value().get_ref<const std::string&>().empty())
                contents.prompt = QString::fromStdString(prompt.value().get<std::string>());
        }
        if (const auto payload = controller->documentAiGenPayloadFor(*placeholderId)) {
            for (const Json& map : payload->attachments)
                if (std::optional<Attachment> attachment = attachmentFromJsonMap(map))
                    contents.attachments.push_back(std::move(*attachment));
            if (contents.attachments.empty() && controller->documentAiPrefillComposerAttachments())
                contents.attachments =
                    resolvedDocumentComposerAttachmentSuggestions(controller, currentStore, productLabel);
            if (const QString model = QString::fromStdString(payload->textModel.value_or(std::string())).trimmed();
                !model.isEmpty())
                contents.textModel = model;
            if (payload->mediaResolution)
                contents.resolution = imageResolutionFromValue(QString::fromStdString(*payload->mediaResolution));
        }
    } else if (controller && controller->documentAiPrefillComposerAttachments()) {
        contents.prefillAfterFirstFrame = true;
    }
    contents.mode = existingCode && !existingCode->trimmed().isEmpty() ? AICodeGenerationMode::edit
                                                                       : AICodeGenerationMode::create;
    return contents;
}

}  // namespace selvo::ui
