#pragma once

// The little state the inspector's fields keep of their own, and when each
// brings itself back in line with its parent or with the editor controller:
// a text being typed, a library component being loaded, the keys and expand
// flags of list items, the theme working copy, the model picker's one-time
// default and the first contents of the AI component dialog.

#include "selvo_deroruda/src/ai/ai_kit/image_options.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/schema_props/array_item_keys.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/editor_input.h"

#include "selvo/attachments/attachment.h"
#include "selvo/template_components/template_component.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace selvo {
struct AIModel;
struct Store;
}  // namespace selvo

namespace selvo::ui {


// The props declarations of a component code field: sent after the first
// frame and again only when their text changed.
class PropsDeclarationsRegistration final {
public:
    // Whether `text` should be sent now: the first call, then changed texts.
    [[nodiscard]] bool needsSending(const QString& text);

    // Waits for the editor, then hands it the text; stops quietly when the
    // field is gone before or after the wait, and ignores any failure.
    static QCoro::Task<> send(QPointer<QObject> field, std::function<QCoro::Task<>()> waitUntilReady,
                              std::function<void(const QString&)> setCustomPropsTypeScript, QString text);

private:
    std::optional<QString> m_sent;
};

// The load of the library component a reference node points at, keyed by its
// ref id and version; only the newest load is shown.
class ReferenceComponentLoad final : public QObject {
    Q_OBJECT
public:
    enum class Status { loading, loaded, failed };
    using Finder = std::function<QCoro::Task<selvo::TemplateComponent>(QString id)>;

    // `finder` asks for the component by id (the editor's calls).
    explicit ReferenceComponentLoad(Finder finder, QObject* parent = nullptr);

    // Starts a load when the key differs from the last one (the first call always).
    void reconfigure(const std::optional<std::string>& refId, std::optional<std::int64_t> refVersion);
    // Starts the load again for the same key.
    void refresh();

    [[nodiscard]] Status status() const { return m_status; }
    [[nodiscard]] const std::optional<selvo::TemplateComponent>& component() const { return m_component; }
    [[nodiscard]] const QString& error() const { return m_error; }
    [[nodiscard]] int loadsStarted() const { return m_loads; }

signals:
    void changed();

private:
    QCoro::Task<> load(ScopedRequest request, QString refId);

    Finder m_finder;
    std::optional<std::pair<std::optional<std::string>, std::optional<std::int64_t>>> m_key;
    Status m_status = Status::loading;
    std::optional<selvo::TemplateComponent> m_component;
    QString m_error;
    int m_loads = 0;
    RequestScope m_loading;
};

// The theme panel's working copy: the document's theme props with each
// schema default the document does not set. `previous` is kept when the raw
// schema has no "propsSchema" map. The document itself is never changed.
[[nodiscard]] Json themeWorkingCopy(const template_doc::TemplateEditorController& controller, const Json& previous);
// The copy after one of the panel's own edits (none removes the key).
[[nodiscard]] Json themeWorkingCopyWithEdit(const Json& copy, const std::string& key, const std::optional<Json>& value);

// The text-model picker chooses the first offered model once, on its first
// look at the models, when nothing is selected; never again.
class ModelPickerDefault final {
public:
    // The model to choose after the first frame, on the first call only.
    [[nodiscard]] std::optional<QString> firstLook(const std::vector<AIModel>& models,
                                                   const std::optional<QString>& selected);
    [[nodiscard]] bool done() const { return m_done; }
    [[nodiscard]] static bool isBlank(const std::optional<QString>& selected);

private:
    bool m_done = false;
};

// An attachment map as the attachment reader takes it; none for one it does
// not accept (unknown type, no value, a field of the wrong kind).
[[nodiscard]] std::optional<Attachment> attachmentFromJsonMap(const Json& map);

// The attachments the AI component dialog suggests: the controller's list
// when it has one (unreadable maps left out), else the current store and the
// page's product under `productLabel`.
[[nodiscard]] std::vector<Attachment> resolvedDocumentComposerAttachmentSuggestions(
    const template_doc::TemplateEditorController* controller, const Store* currentStore, const QString& productLabel);

// What the AI component dialog starts with.
struct AiComponentDialogContents final {
    QString prompt;
    std::vector<Attachment> attachments;
    std::optional<QString> textModel;
    std::optional<ImageResolution> resolution;  // the stored request's, else the dialog's own default
    AICodeGenerationMode mode = AICodeGenerationMode::create;
    // After the first frame, when still without attachments, take the suggestions.
    bool prefillAfterFirstFrame = false;
};
// Registers the placeholder's request first when one is named.
[[nodiscard]] AiComponentDialogContents aiComponentDialogInitialContents(
    template_doc::TemplateEditorController* controller, const std::optional<std::string>& placeholderId,
    const std::optional<QString>& existingCode, const Store* currentStore, const QString& productLabel);

}  // namespace selvo::ui
