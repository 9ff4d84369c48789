#pragma once

// The frame of the languages, currencies and countries pages: a working copy
// of the route's store that follows it (what was changed here stays over what
// was written elsewhere meanwhile), the list card with its rows, the
// confirmed removal, the save card and, for the currencies and countries, the
// reference list with its progress, error and retry.

#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/built_from.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_rules.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"

#include <QCoroTask>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace selvo::ui {
class ReraviriStoresBloc;
class SelvoCard;
}  // namespace selvo::ui

namespace selvo::ui::store_settings {

class StoreSettingsWriter;

// A row of the list card, or an entry of the add sheet.
struct LocaleRow {
    std::string code;
    QString badge;
    bool flagBadge = false;
    QString title;
    QString subtitle;
    bool rtl = false;
    QString searchText;
    std::optional<Glyph> glyph;  // drawn in place of the badge text
    bool operator==(const LocaleRow&) const = default;
};

class LocaleSettingsPage : public SettingsPage {
public:
    LocaleSettingsPage(QString storeId, QString prefix, bool needsReference, QWidget* parent);
    ~LocaleSettingsPage() override;

protected:
    enum class Look { languages, currencies, countries };
    [[nodiscard]] virtual Look look() const = 0;
    [[nodiscard]] virtual QString title() const = 0;
    // The route's store's configs, at every state: the working copy follows
    // them (followStore).
    virtual void takeFrom(const StoreConfigs& configs) = 0;
    virtual QCoro::Task<> fetchReference() { co_return; }
    // The rows of the working copy that resolve, in its order.
    [[nodiscard]] virtual std::vector<LocaleRow> rows() const = 0;
    [[nodiscard]] virtual bool hasSelection() const = 0;
    [[nodiscard]] virtual std::optional<std::string> defaultCode() const = 0;
    virtual void setDefault(const std::string& code) = 0;
    virtual void removeCode(const std::string& code) = 0;
    [[nodiscard]] virtual QString removeQuestion(const LocaleRow& row) const = 0;
    // Opens the add sheet (the reference list, when asked for, has arrived).
    virtual void openAdd() = 0;
    // The message refusing a save, or empty; else the update built on the
    // store as it is when the write leaves, from the working copy as it is
    // now (the page may be gone by then).
    [[nodiscard]] virtual Wording refusal() const = 0;
    [[nodiscard]] virtual StoreSettingsWriter::Build buildUpdate() const = 0;
    virtual void saved(const Store&) {}

    [[nodiscard]] const QString& storeId() const { return m_storeId; }
    // Redraws the cards from the working copy.
    void refresh();
    void save();
    void showAllAdded(const QString& message);
    // The sheet of candidates; `extra` (may be null) goes under the title row
    // end, `search` gives the hint of a search field (none: no field).
    // `chosen` runs with the position picked while the page is there.
    void pick(QString title, std::vector<LocaleRow> candidates, std::optional<QString> search,
              std::function<void(std::size_t position)> chosen, QWidget* titleEnd = nullptr,
              std::function<QWidget*(QWidget* parent)> noResults = {});

    void build() override;
    void retranslate() override;

private:
    void onState();
    void load();
    void askAdd();
    void render();
    QWidget* rowWidget(const LocaleRow& row, bool isDefault, QWidget* parent);
    void confirmRemove(const LocaleRow& row);

    QString m_storeId;
    QString m_prefix;
    bool m_needsReference;
    QPointer<ReraviriStoresBloc> m_stores;
    StoreSettingsWriter* m_writer = nullptr;
    bool m_saving = false;
    enum class Reference { pending, failed, ready } m_reference = Reference::ready;
    // What the body was built from: the reference list's state, the rows, the default and the save.
    BuiltFrom<std::tuple<Reference, std::vector<LocaleRow>, bool, std::optional<std::string>, bool>> m_built;
    RequestScope m_referenceLoad;
    bool m_addWanted = false;
    QPushButton* m_add = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
};

}  // namespace selvo::ui::store_settings

namespace selvo::ui::store_settings {

// A page choosing codes from a reference list (currencies, countries): the
// rows in working order for the codes the list has, removals that ask
// whether to remove the row, and the sheet of the codes not chosen yet.
template <typename Item>
class ReferenceLocalePage : public LocaleSettingsPage {
public:
    using LocaleSettingsPage::LocaleSettingsPage;

protected:
    [[nodiscard]] virtual CodeChoice choiceOf(const StoreConfigs& configs) const = 0;
    [[nodiscard]] virtual LocaleRow rowOf(const Item& item) const = 0;
    // The candidate of the sheet (the row by default).
    [[nodiscard]] virtual LocaleRow candidateOf(const Item& item) const { return rowOf(item); }
    [[nodiscard]] virtual QString sheetTitle() const = 0;
    [[nodiscard]] virtual QString allAdded() const = 0;

    [[nodiscard]] std::vector<LocaleRow> rows() const override
    {
        std::vector<LocaleRow> out;
        for (const std::string& code : m_choice.codes)
            for (const Item& item : m_reference)
                if (item.code == code)
                    out.push_back(rowOf(item));
        return out;
    }
    void takeFrom(const StoreConfigs& configs) override { followStore(m_choice, m_taken, choiceOf(configs)); }
    // The working set as it is now, laid over a store as it is when the write
    // leaves; `of` reads a store's set (choiceOf).
    [[nodiscard]] auto choiceSent(CodeChoice (*of)(const std::optional<StoreConfigs>&)) const
    {
        return [choice = m_choice, taken = m_taken, of](const Store& store) {
            return store.configs ? choiceOver(choice, taken, of(store.configs)) : choice;
        };
    }
    [[nodiscard]] bool hasSelection() const override { return !m_choice.codes.empty(); }
    [[nodiscard]] std::optional<std::string> defaultCode() const override { return m_choice.defaultCode; }
    void setDefault(const std::string& code) override { m_choice.defaultCode = code; }
    void removeCode(const std::string& code) override { m_choice = withCodeRemoved(std::move(m_choice), code); }
    [[nodiscard]] QString removeQuestion(const LocaleRow& row) const override
    {
        return RootScope::translationsOf(this).settingsView().languages().confirmRemove(row.title);
    }
    void openAdd() override
    {
        std::vector<std::string> offered;
        std::vector<LocaleRow> candidates;
        for (const Item& item : m_reference)
            if (std::find(m_choice.codes.begin(), m_choice.codes.end(), item.code) == m_choice.codes.end()) {
                offered.push_back(item.code);
                candidates.push_back(candidateOf(item));
            }
        if (offered.empty()) {
            showAllAdded(allAdded());
            return;
        }
        pick(sheetTitle(), std::move(candidates), std::nullopt, [this, offered](std::size_t at) {
            m_choice = withCodeAdded(std::move(m_choice), offered[at]);
            refresh();
        });
    }

    std::vector<Item> m_reference;
    CodeChoice m_choice;
    std::optional<CodeChoice> m_taken;  // the store's set when last seen
};

}  // namespace selvo::ui::store_settings
