#include "selvo_deroruda/src/ai/image_studio/studio_history.h"

#include <nlohmann/json.hpp>

#include <QUrl>

namespace selvo::ui {

namespace {

QString textOf(const OrderedJson& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return {};
    return QString::fromStdString(found->is_string() ? found->get<std::string>() : found->dump());
}

std::vector<FileObject> refsOf(const OrderedJson& configs)
{
    std::vector<FileObject> out;
    const auto urls = configs.find("referenceImageUrls");
    if (urls == configs.end() || !urls->is_array())
        return out;
    for (const OrderedJson& item : *urls) {
        if (!item.is_string())
            continue;
        const QUrl url(QString::fromStdString(item.get<std::string>()), QUrl::StrictMode);
        if (!url.isValid())
            continue;
        QString path = url.path();
        if (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        if (path.isEmpty())
            continue;
        QString name = url.fileName();
        if (name.isEmpty())
            name = path.section(QLatin1Char('/'), -1);
        FileObject file;
        file.name = name.toStdString();
        file.path = path.toStdString();
        file.type = "file";
        out.push_back(std::move(file));
    }
    return out;
}

}  // namespace

bool StudioHistory::merge(const Json& images, const QString& blankPrompt)
{
    if (!images.isArray())
        return false;
    bool appended = false;
    for (const OrderedJson& image : images.value()) {
        if (!image.is_object())
            continue;
        const QString id = textOf(image, "id");
        const QString url = textOf(image, "generatedImageUrl");
        if (id.isEmpty() || url.isEmpty() || m_seen.count(id))
            continue;
        const auto configsAt = image.find("configs");
        const OrderedJson configs =
            configsAt != image.end() && configsAt->is_object() ? *configsAt : OrderedJson::object();
        StudioHistoryEntry entry;
        entry.id = id;
        entry.generatedImageUrl = url;
        entry.prompt = textOf(configs, "prompt").trimmed();
        if (const QString model = textOf(configs, "model"); !model.isEmpty() || configs.contains("model"))
            entry.model = model;
        entry.aspectRatio = aspectRatioFromLabel(textOf(configs, "aspectRatio")).value_or(ImageAspectRatio::square);
        entry.resolution = imageResolutionFromValue(textOf(configs, "resolution")).value_or(ImageResolution::high);
        entry.refs = refsOf(configs);
        if (const auto labels = configs.find("referenceImageLabels"); labels != configs.end() && labels->is_object())
            for (const auto& [key, value] : labels->items())
                entry.referenceImageLabels[QString::fromStdString(key)] =
                    QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
        if (entry.prompt.isEmpty())
            entry.prompt = blankPrompt;
        m_seen.insert(id);
        m_entries.push_back(std::move(entry));
        appended = true;
    }
    return appended;
}

bool StudioHistory::pointToLatest(const Json& record)
{
    const Json images = record.isObject() ? record["generations"] : Json();
    if (!images.isArray() || images.size() == 0)
        return false;
    const Json last = images.at(images.size() - 1);
    if (!last.isObject())
        return false;
    const QString id = textOf(last.value(), "id");
    const QString url = textOf(last.value(), "generatedImageUrl");
    if (id.isEmpty())
        return false;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == id) {
            m_pointer = int(i);
            return true;
        }
    }
    if (url.isEmpty())
        return false;
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        if (m_entries[i].generatedImageUrl == url) {
            m_pointer = int(i);
            return true;
        }
    }
    return false;
}

std::optional<StudioHistoryEntry> StudioHistory::undo()
{
    if (!canUndo())
        return std::nullopt;
    --m_pointer;
    return m_entries[std::size_t(m_pointer)];
}

std::vector<Attachment> StudioHistory::refsToAttachments(const StudioHistoryEntry& entry)
{
    std::vector<Attachment> out;
    for (const FileObject& ref : entry.refs) {
        const std::string url = ref.url();
        Attachment attachment{.kind = AttachmentKind::image, .value = url};
        if (const auto label = entry.referenceImageLabels.find(QString::fromStdString(url));
            label != entry.referenceImageLabels.end())
            attachment.label = label->second.toStdString();
        out.push_back(std::move(attachment));
    }
    return out;
}

bool isOpenableGenerationId(const QString& id)
{
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") && !id.contains(QLatin1Char('/'))
           && !id.contains(QLatin1Char('\\'));
}

}  // namespace selvo::ui
