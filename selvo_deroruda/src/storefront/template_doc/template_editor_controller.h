#pragma once

// The one holder of a template document while it is edited: the document,
// its baseline and schema, the page and breakpoint shown and the selection.
// Every edit replaces the document with a copy that shares what it did not
// touch, then notifies.

#include "selvo_deroruda/src/storefront/template_doc/ai_placeholder.h"
#include "selvo_deroruda/src/storefront/template_doc/template_data.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls_ref.h"
#include "selvo_deroruda/src/storefront/template_doc/template_schema.h"
#include "selvo_deroruda/src/storefront/template_doc/template_selection.h"

#include "selvo/core/cancel_token.h"

#include <QCoroTask>
#include <QObject>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace selvo::template_doc {

struct TemplateEditorOptions final {
    // The product the AI code generation attaches by default.
    std::optional<std::string> aiCodegenDefaultProductId;
    // Attachment objects ({type, value, label}) the document AI dialog offers.
    std::optional<std::vector<Json>> documentAiComposerAttachmentSuggestions;
    // The dialog starts with the suggestions as its attachments.
    bool documentAiPrefillComposerAttachments = false;
    bool schemaReadonly = false;
    // The editor's server requests; none takes the SDK's.
    TemplateEditorCallsRef calls;
};

// A section a node can be copied to.
struct SectionTarget final {
    std::string label;
    int layoutIndex = 0;
    std::string sectionKey;
    bool operator==(const SectionTarget&) const = default;
};

class TemplateEditorController final : public QObject {
    Q_OBJECT
public:
    // Migrates old custom nodes of `data` (not inside slots). Throws
    // JsonReadError when the raw schema's component definitions are not maps.
    TemplateEditorController(std::string breakpoint, std::string pageId, TemplateData data, TemplateData baseline,
                             Json rawSchema, TemplateSchema schema, TemplateEditorOptions options = {},
                             QObject* parent = nullptr);

    [[nodiscard]] const std::string& breakpoint() const { return m_breakpoint; }
    [[nodiscard]] const std::string& currentPageId() const { return m_pageId; }
    [[nodiscard]] const TemplateData& data() const { return m_data; }
    [[nodiscard]] const TemplateData& baseline() const { return m_baseline; }
    void setBaseline(TemplateData baseline) { m_baseline = std::move(baseline); }
    [[nodiscard]] const Json& rawSchema() const { return m_rawSchema; }
    [[nodiscard]] const TemplateSchema& schema() const { return m_schema; }
    // Component id → {"name", "category", "imageUrl", "propsSchema"}, prop tools
    // written back in their definition form.
    [[nodiscard]] const Json& componentSchemasJson() const { return m_componentSchemasJson; }
    [[nodiscard]] const TemplateEditorOptions& options() const { return m_options; }
    [[nodiscard]] const std::optional<std::string>& aiCodegenDefaultProductId() const
    {
        return m_options.aiCodegenDefaultProductId;
    }
    [[nodiscard]] const std::optional<std::vector<Json>>& documentAiComposerAttachmentSuggestions() const
    {
        return m_options.documentAiComposerAttachmentSuggestions;
    }
    [[nodiscard]] bool documentAiPrefillComposerAttachments() const
    {
        return m_options.documentAiPrefillComposerAttachments;
    }
    [[nodiscard]] bool schemaReadonly() const { return m_options.schemaReadonly; }
    // Never none; a share outlives the controller (hold one across an await).
    [[nodiscard]] const TemplateEditorCallsRef& calls() const { return m_options.calls; }
    void setSchemaReadonly(bool readonly) { m_options.schemaReadonly = readonly; }
    // The document differs from the baseline.
    [[nodiscard]] bool isDirty() const { return !(m_data == m_baseline); }

    // Selection: each call notifies once, also when nothing changed.
    [[nodiscard]] const TemplateSelection& selection() const { return m_selection; }
    void selectSection(int layout, std::string section);
    void selectComponent(int layout, std::string section, int component);
    void selectChildPath(int layout, std::string section, int component, std::vector<int> childPath);
    void selectSlotChild(int layout, std::string section, int component, std::vector<SlotPathSegment> slotPath);
    void clearSelection();
    [[nodiscard]] std::optional<TemplateComponent> selectedComponent() const;
    [[nodiscard]] std::optional<TemplateComponent> selectedParentComponent() const;

    // Another page: clears the selection, keeps the breakpoint when the page's
    // layout has it, else takes its first key; notifies twice.
    void setPage(const std::string& pageId);
    // "sm", "md" or "lg" only.
    void setBreakpoint(const std::string& breakpoint);
    // Replaces the whole document (a reset, an applied JSON edit). Reads first:
    // a document that does not read or has no pages throws JsonReadError and
    // leaves everything as it was. Notifies twice; the page shown stays when
    // the document has it, else the document's first page. The selection
    // stays on its node wherever it went in its section (by instance id), or
    // on its section; cleared when that is gone or the page changed.
    void updateData(const Json& json);
    // A save of `sent` answered with `written` (with what others wrote
    // meanwhile): shows it under what was typed since the save left
    // (`savedDocument`), replacing the document only when that differs;
    // answers the next save's base. Throws as updateData.
    TemplateData takeSaved(const TemplateData& sent, const TemplateData& written);

    // One prop of the selected node (root, layout child or slot child); none
    // removes it. Keys are single names: "a.b" is a prop named "a.b".
    void updateComponentProperty(const std::string& key, std::optional<Json> value);
    // The selected node's own title, the name its card shows; none or empty
    // clears it. A prop named "title" is a prop like any other.
    void updateComponentTitle(std::optional<std::string> title);
    // One prop of the selected layout child.
    void updateChildProperty(const std::string& key, std::optional<Json> value);
    void updateThemeProperty(const std::string& key, std::optional<Json> value);

    // "responsive" with all four breakpoints on is the shared prop's default.
    [[nodiscard]] static bool isDefaultSharedPropValue(std::string_view key, const Json& value);
    [[nodiscard]] static JsonMap normalizeComponentProps(const JsonMap& props);
    [[nodiscard]] JsonMap denormalizeComponentProps(const JsonMap& props) const;

    // Where the copy menus offer to put a node.
    [[nodiscard]] std::vector<SectionTarget> sectionTargetsForPage(const std::string& pageId) const;
    [[nodiscard]] std::vector<std::string> otherPageIdsForDuplicate() const;

    // The defaults of a built-in component's props (none left out).
    [[nodiscard]] JsonMap buildDefaultPropsForComponent(const std::string& componentId) const;

    // Structure edits on the current page. An address that does not resolve,
    // a full slot or a layout test that fails changes nothing and notifies
    // nobody. New ids are unique in the document: the usual type_<time> form,
    // with a suffix only when that id is taken.
    struct NewNode final {
        std::optional<TemplateComponent> component;  // a ready node, or
        std::optional<std::string> componentType;  // one built with the type's defaults
    };
    void addComponentToSection(const std::string& type, int layout, const std::string& section);
    void insertComponentIntoSection(const std::string& type, int index, int layout, const std::string& section);
    void addChildToLayoutComponentAtPath(const std::string& type, std::optional<int> index, int layout,
                                         const std::vector<int>& childPath, int rootIndex, const std::string& section);
    void addComponentToSlot(const std::string& section, int index, const std::string& slotKey, int rootIndex,
                            NewNode node);
    void addComponentToSlotAtPath(const std::vector<SlotPathSegment>& slotPath, const std::string& section, int index,
                                  const std::string& slotKey, int rootIndex, NewNode node);
    void removeComponent(const std::string& section, int index);
    void removeComponentFromSlot(const std::string& section, int childIndex, const std::string& slotKey, int rootIndex);
    void removeComponentFromSlotAtPath(const std::vector<SlotPathSegment>& slotPath, const std::string& section,
                                       int rootIndex);
    void removeChildFromLayoutComponentAtPath(int childIndex, int layout, const std::vector<int>& childPath,
                                              int rootIndex, const std::string& section);
    // Undoes a removal that took the document from `before` to `after`: the
    // node goes back over the document as it is now, edits made since kept.
    // False, changing nothing, when the place it stood in is gone.
    bool restoreRemoved(const TemplateData& before, const TemplateData& after);
    void duplicateComponent(int layout, const std::string& section, int index);
    void duplicateSlotChildAtPath(int layout, const std::vector<SlotPathSegment>& slotPath, const std::string& section,
                                  int rootIndex);
    void duplicateChildInLayoutComponentAtPath(int childIndex, int layout, const std::vector<int>& childPath,
                                               int rootIndex, const std::string& section);
    void copyRootComponentToOtherPageSection(int index, const std::string& section, const std::string& targetPage,
                                             const std::string& targetSection);
    void copySlotChildToOtherPageSection(const std::vector<SlotPathSegment>& slotPath, int rootIndex,
                                         const std::string& section, const std::string& targetPage,
                                         const std::string& targetSection);
    void copyLayoutChildToOtherPageSection(int childIndex, const std::vector<int>& childPath, int rootIndex,
                                           const std::string& section, const std::string& targetPage,
                                           const std::string& targetSection);

    // Moves of one node of the current page (template_moves.cpp); the node
    // keeps its id and subtree. Back into its own list, an insert index past
    // its old index counts in the list before the move. A target path that
    // runs through the source list behind the node is corrected the same way.
    // A refused or unresolved move changes nothing and notifies nobody.
    void moveComponent(int componentIndex, int sourceLayout, const std::string& sourceSection, int insertIndex,
                       int targetLayout, const std::string& targetSection);
    void moveComponentIntoSlot(int componentIndex, const std::string& sourceSection, const std::string& targetSection,
                               int insertIndex, const std::string& slotKey, int targetRootIndex);
    void moveComponentIntoSlotAtPath(int componentIndex, const std::string& sourceSection,
                                     const std::vector<SlotPathSegment>& targetSlotPath,
                                     const std::string& targetSection, int insertIndex, const std::string& slotKey,
                                     int targetRootIndex);
    void moveComponentIntoLayoutComponentAtPath(int componentIndex, const std::string& sourceSection, int insertIndex,
                                                const std::vector<int>& childPath, int targetRootIndex,
                                                int targetLayout, const std::string& targetSection);
    void moveComponentOutOfSlot(const std::string& sourceSection, int childIndex, const std::string& slotKey,
                                int sourceRootIndex, const std::optional<std::vector<SlotPathSegment>>& sourceSlotPath,
                                int insertIndex, const std::string& targetSection);
    void moveSlotChild(int sourceRootIndex, const std::string& sourceSection, int childIndex,
                       const std::string& sourceSlotKey, const std::string& targetSection, int insertIndex,
                       const std::string& targetSlotKey, int targetRootIndex);
    void moveSlotChildToSlotAtPath(int sourceRootIndex, const std::string& sourceSection, int childIndex,
                                   const std::string& sourceSlotKey,
                                   const std::optional<std::vector<SlotPathSegment>>& sourceSlotPath,
                                   const std::vector<SlotPathSegment>& targetSlotPath,
                                   const std::string& targetSection, int insertIndex,
                                   const std::string& targetSlotKey, int targetRootIndex);
    void moveGridChildIntoSlot(int childIndex, const std::string& sourceSection, const std::vector<int>& sourceChildPath,
                               int sourceRootIndex, const std::string& targetSection, int insertIndex,
                               const std::string& slotKey, int targetRootIndex);
    void moveGridChildIntoSlotAtPath(int childIndex, const std::string& sourceSection,
                                     const std::vector<int>& sourceChildPath, int sourceRootIndex,
                                     const std::vector<SlotPathSegment>& targetSlotPath,
                                     const std::string& targetSection, int insertIndex, const std::string& slotKey,
                                     int targetRootIndex);
    void moveChildOutOfLayoutComponentAtPath(int childIndex, const std::string& sourceSection,
                                             const std::vector<int>& sourceChildPath, int sourceRootIndex,
                                             int insertIndex, int targetLayout, const std::string& targetSection);
    void moveChildWithinLayoutRootAtPath(int childIndex, const std::vector<int>& sourceChildPath, int layout,
                                         int rootIndex, const std::string& section, int insertIndex,
                                         const std::vector<int>& targetChildPath);
    void reorderChildAtPath(int childIndex, int layout, const std::vector<int>& childPath, int rootIndex,
                            const std::string& section, int insertIndex);

    // References to library components. Placing returns the new node's index
    // (−1 when the place does not resolve) and selects it.
    [[nodiscard]] TemplateComponent buildReferenceComponent(const std::string& refId, std::int64_t refVersion,
                                                            const JsonMap& props, std::optional<Slots> slotNodes,
                                                            std::optional<std::string> title);
    int addReferenceToSection(int layout, const std::string& refId, std::int64_t refVersion,
                              const std::string& section, const JsonMap& props, std::optional<Slots> slotNodes,
                              std::optional<std::string> title);
    int insertReferenceIntoSection(int index, int layout, const std::string& refId, std::int64_t refVersion,
                                   const std::string& section, const JsonMap& props, std::optional<Slots> slotNodes,
                                   std::optional<std::string> title);
    int insertReferenceIntoLayoutAtPath(int index, int layout, const std::vector<int>& childPath,
                                        const std::string& refId, std::int64_t refVersion, int rootIndex,
                                        const std::string& section, const JsonMap& props,
                                        std::optional<Slots> slotNodes, std::optional<std::string> title);
    // On the selected root node only; false (and nothing notified) otherwise.
    bool resetSelectedReferenceToDefaults(const JsonMap& props, std::int64_t version, const std::optional<Json>& slotsDefault);
    bool stampSelectedReferenceVersion(std::int64_t version);
    // The custom node keeps the placement's own props over `propsDefault` (the library's, which the
    // reference showed where the placement has none).
    bool detachSelectedReferenceToCustom(std::optional<std::string> code, std::optional<JsonMap> propsSchema,
                                         std::optional<SlotsLayout> slotsLayout, std::optional<JsonMap> slotsSchema,
                                         const JsonMap& propsDefault = {});
    // `expectedInstanceId`: the node the caller meant when it started an awaited
    // step (a fork); a selection that moved to another node meanwhile is refused.
    bool retargetSelectedReferenceTo(const std::string& refId, std::int64_t version,
                                     const std::optional<std::string>& expectedInstanceId = std::nullopt);
    bool convertSelectedCustomToReference(const std::string& refId, std::int64_t version,
                                          const std::optional<std::string>& expectedInstanceId = std::nullopt);
    // Library slot defaults as slots, each node with fresh ids; none when nothing reads.
    [[nodiscard]] static std::optional<Slots> decodeSlotsDefault(const std::optional<Json>& defaults);
    // A reference's library props with the placement's own laid over them.
    [[nodiscard]] static Json propsOverDefaults(const JsonMap& own, const JsonMap& defaults);

    // AI placeholders and their generation runs (template_ai_placeholders.cpp).
    // The by-id operations work on the current page.
    [[nodiscard]] std::optional<TemplateComponent> findComponentByInstanceId(const std::string& instanceId) const;
    // Notify when they changed the document.
    bool replaceComponentByInstanceId(const std::string& instanceId, const TemplateComponent& replacement);
    bool deleteComponentByInstanceId(const std::string& instanceId);
    // Puts `node` first in the section (created when missing) and selects it.
    void insertTemplateComponentIntoSection(TemplateComponent node, int layoutIndex, const std::string& sectionId);
    // A draft placeholder first in the section, selected; its instance id.
    std::string insertAiPlaceholderForCreate(int layoutIndex, const std::string& prompt, const std::string& sectionId);
    // A draft placeholder in place of the inline custom node at `selection`;
    // none (nothing changed) for any other node.
    std::optional<std::string> replaceSelectionWithAiPlaceholder(const TemplateSelection& selection,
                                                                 const std::string& prompt);
    [[nodiscard]] std::optional<AiDocumentGenPayload> documentAiGenPayloadFor(const std::string& instanceId) const;
    // Stores the request with the default product attached and the replaced
    // node's snapshot; notifies nobody.
    void registerDocumentAiGenPayload(const std::string& instanceId, const AiDocumentGenPayload& payload);
    // Rebuilds the request from the placeholder's props when none is stored.
    void ensureDocumentAiGenPayloadRegistered(const std::string& instanceId);
    // A new request for the placeholder, which becomes a draft with its prompt.
    void applyDocumentAiPlaceholderDraftUpdate(const AiDocumentGenPayload& payload, const std::string& instanceId);
    void setDocumentAiGenTextModel(const std::string& instanceId, std::optional<std::string> textModel);
    // Marks the placeholder pending and awaits its run; nothing when it is
    // pending already, or (with a notice) when there is nothing to send.
    QCoro::Task<> startDocumentAiPlaceholderGeneration(AiRunContext context, std::string instanceId);
    // One request; its reply replaces the placeholder wherever it is in the
    // document, unless a stop, cancel, removal or newer run came first.
    QCoro::Task<> runDocumentAiCustomComponentGeneration(AiRunContext context, std::string instanceId);
    // Ends the request; the placeholder stays as a draft with its request.
    void stopDocumentAiPlaceholderGeneration(const std::string& instanceId);
    // Ends the request and puts back the replaced node, or removes the placeholder.
    void cancelDocumentAiPlaceholder(const std::string& instanceId);
    // Marks the placeholder failed with `errorText`, on whichever page it is.
    void patchAiPlaceholderUiState(const std::string& instanceId, const std::string& errorText);
    [[nodiscard]] bool documentHasPendingAiPlaceholder() const { return templateDataHasPendingAiPlaceholder(m_data); }
    // The run counter of a placeholder (0 before its first run or abort).
    [[nodiscard]] int aiRunGenerationOf(const std::string& instanceId) const;
    [[nodiscard]] bool hasAiRequestInFlight(const std::string& instanceId) const
    {
        return m_aiCancelTokens.contains(instanceId);
    }

signals:
    // Anything changed (also an unchanged selection set again).
    void changed();
    // The document was replaced as a whole (views built from it rebuild).
    void dataReplaced();

private:
    [[nodiscard]] const TemplateSectionData* currentSection(const std::string& sectionId) const;
    [[nodiscard]] std::optional<TemplateComponent> componentAtSelection(const TemplateSelection& selection) const;
    // Writes a root node back into the current page; does not notify.
    void replaceComponent(int index, TemplateComponent root, const std::string& sectionId);
    // Replaces the selected node (root, layout or slot child) by `edit` of it.
    void editSelectedNode(const NodeUpdate& edit);
    [[nodiscard]] TemplateComponent applyPropertyUpdate(const TemplateComponent& node, const std::string& key,
                                                        const std::optional<Json>& value) const;
    void setSelection(TemplateSelection selection);

    // Structure edits (template_structure_edits.cpp).
    [[nodiscard]] const TemplateComponent* rootAt(const std::string& section, int index) const;
    [[nodiscard]] TemplateComponent buildNewNode(const std::string& type);
    [[nodiscard]] TemplateComponent cloneComponentWithNewIds(const TemplateComponent& node);
    // After a removal: the selection on the node `selected` was, at its new
    // address; none when that node went. Does not notify.
    void keepSelectionOn(const std::optional<TemplateComponent>& selected);
    // Writes a section's list into the current page (created when missing); does not notify.
    void writeSection(const std::string& section, ComponentList components);
    void appendClonedComponentToPageSection(TemplateComponent node, const std::string& pageId,
                                            const std::string& section);
    [[nodiscard]] std::optional<TemplateComponent> slotInsert(const TemplateComponent& owner, const std::string& slotKey,
                                                              int index, const TemplateComponent& node) const;
    // The selected root node when it has `type`, for the reference operations.
    [[nodiscard]] const TemplateComponent* selectedRootOfType(std::string_view type) const;
    bool replaceSelectedRoot(TemplateComponent node);
    [[nodiscard]] std::string claimFreshId(std::string id) const;
    // Moves (template_moves.cpp): whether an owner's slot takes one more node.
    [[nodiscard]] std::function<bool(const TemplateComponent&, const std::string&)> slotRoom() const;
    // Cancels AI work below a node about to leave the document.
    void invalidateAiPlaceholdersUnder(const TemplateComponent& node);
    // AI placeholders (template_ai_placeholders.cpp).
    [[nodiscard]] std::vector<Json> attachmentsWithDefaultProduct(const std::vector<Json>& attachments) const;
    [[nodiscard]] std::optional<AiDocumentGenPayload> bootstrapAiDocumentGenPayloadFromPlaceholder(
        const std::string& instanceId) const;
    // Finds or replaces on the current page, then, with `everyPage`, on the others.
    [[nodiscard]] std::optional<TemplateComponent> findByInstanceId(const std::string& instanceId, bool everyPage) const;
    bool replaceByInstanceId(const std::string& instanceId, const TemplateComponent& replacement, bool everyPage);
    // Rewrites the placeholder's props (normalised); false when it is not a placeholder.
    bool patchPlaceholderProps(const std::string& instanceId, const std::function<void(OrderedJson&)>& change,
                               bool everyPage);
    void abortAiPlaceholderHttp(const std::string& instanceId);
    void clearAiPlaceholderSession(const std::string& instanceId);
    [[nodiscard]] std::optional<JsonMap> readAiPlaceholderRestoreSnapshot(const std::string& instanceId) const;
    void invalidateAiPlaceholderId(const std::string& instanceId);

    std::string m_breakpoint;
    std::string m_pageId;
    TemplateData m_data;
    TemplateData m_baseline;
    Json m_rawSchema;
    TemplateSchema m_schema;
    Json m_componentSchemasJson;
    TemplateEditorOptions m_options;
    TemplateSelection m_selection;
    std::map<std::string, AiDocumentGenPayload> m_aiGenPayloads;
    std::map<std::string, int> m_aiRunGeneration;
    std::map<std::string, CancelToken> m_aiCancelTokens;
};

// Moves the code, props schema and slots layout that older documents kept
// among a custom node's props into its fields (children too, never slots).
[[nodiscard]] TemplateData migrateCustomFieldsInData(const TemplateData& data);

}  // namespace selvo::template_doc
