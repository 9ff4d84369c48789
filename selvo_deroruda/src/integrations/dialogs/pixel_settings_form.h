#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

#include "selvo_deroruda/src/integrations/dialogs/pixel_form_state.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class BusyButton;
class ToggleSwitch;

namespace integrations {

// The texts of one platform's pixel form and pixel panel.
struct PixelFormTexts {
    QString title, emptyList, addPixel, orderEvent, draftOrderEvent, reportMode, reportModeNote;
    QStringList modeTitles;  // default, server, client, both
    QString active, activeSubtitle;
    QString addTitle, editTitle, tip, whereToFind, whereToFindAnswer;
    QString nameLabel, nameHint, nameNote, idLabel, idHint, idNote, keyLabel, keyHint, keyNote;
    std::function<QString(int position)> rowTitle;
    std::function<QString(const QString& label)> deleteQuestion;
};

struct FieldNames;

// What a refusal over a teammate's change names of a platform's form
// (`member`: its key in the record): the order and draft events by their
// titles (`eventTitle` of an event's wire name), the report mode by its menu's.
[[nodiscard]] FieldNames pixelFieldNames(std::string member,
                                         std::function<PixelFormTexts(const i18n::Translations&)> texts,
                                         std::function<QString(const i18n::Translations&, std::string_view event)> eventTitle);

// The texts both platforms' translation trees (`t`: the platform's pixel
// integration) give alike, around the ones `own` brings: title, tip, the answer
// to "where do I find it", the id and key fields, and the server-only mode as
// its one mode title.
template <class Tree>
[[nodiscard]] PixelFormTexts platformPixelFormTexts(const Tree& t, PixelFormTexts own)
{
    const auto& s = t.settings();
    const auto& d = t.addPixelDialog();
    own.emptyList = t.noPixelsConfiguredYetClickAdd();
    own.addPixel = t.addPixel();
    own.orderEvent = t.orderEvent();
    own.draftOrderEvent = t.draftOrderEvent();
    own.reportMode = s.reportMode();
    own.reportModeNote = s.whereToSendConversionEventsServer();
    own.modeTitles = {s.defaultAuto(), own.modeTitles.value(0), s.clientOnlyStoreFrontend(), s.bothServerClient()};
    own.active = s.active();
    own.activeSubtitle = s.enableOrDisableThisIntegrationAcross();
    own.addTitle = t.addPixel();
    own.editTitle = t.editPixel();
    own.whereToFind = d.whereDoIFindMyPixel();
    own.nameLabel = t.pixelName();
    own.nameHint = t.eGMainWebsitePixel();
    own.nameNote = d.labelForYourReferenceInSelvo();
    own.idLabel = t.pixelId();
    own.rowTitle = [&t](int position) { return t.pixel(position); };
    own.deleteQuestion = [&t](const QString& label) { return t.confirmDeleteThisPixel(label); };
    return own;
}

struct PixelFormSpec {
    QString name;  // the start of the form's object names: "metaPixel", "tiktokPixel"
    QString mark;  // the platform's mark on the event fields
    int eventCount = 0;
    // Read when a menu opens, so it follows the language of that moment.
    std::function<QString(const QObject* view, int event)> eventTitle;
    std::function<PixelFormTexts(const QObject* view)> texts;
};

// The form shared by the Meta and TikTok pixel settings: header with Save, the
// pixel list with its add, edit and delete, the two event menus, the report
// mode and the switch. Every change stays in the form until Save, which hands
// the values to the platform's save once at a time.
class PixelSettingsForm : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] const PixelFormValues& values() const { return m_values; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    void submit();

    // The pixel panel: adds a pixel, or edits the one at `index`.
    QCoro::Task<> showPixelPanel(std::optional<int> index = std::nullopt);
    // Asks, then removes the pixel at `index`.
    QCoro::Task<> confirmDelete(int index);
    // Pixels found elsewhere (the ad account), appended in order.
    void appendPixels(const std::vector<PixelFormEntry>& pixels);

protected:
    PixelSettingsForm(PixelFormSpec blueprint, PixelFormValues values, QWidget* parent);
    // Where the Meta form puts its ad-account card, above the list.
    [[nodiscard]] QVBoxLayout* topSlot() const { return m_top; }
    // Builds the platform's record from the values and waits for the host.
    virtual QCoro::Task<> save(PixelFormValues values) = 0;
    void changeEvent(QEvent* event) override;

private:
    enum class MenuKind { objective, draftObjective, mode };
    QCoro::Task<> run();
    void setSaving(bool saving);
    void rebuildList();
    void refreshFields();
    void fillMenu(MenuKind kind);
    QPushButton* menuField(QWidget* parent, const QString& name, bool withMark);
    // One of the platform's texts, read again on a language switch.
    [[nodiscard]] Wording text(QString PixelFormTexts::*field) const;

    PixelFormSpec m_blueprint;
    PixelFormValues m_values;
    PixelFormTexts m_texts;
    bool m_saving = false;
    BusyButton* m_save = nullptr;
    QVBoxLayout* m_top = nullptr;
    QLabel* m_empty = nullptr;
    QVBoxLayout* m_list = nullptr;
    QPushButton* m_objective = nullptr;
    QPushButton* m_draftObjective = nullptr;
    QPushButton* m_mode = nullptr;
    QMenu* m_menu = nullptr;
    ToggleSwitch* m_active = nullptr;
};

}  // namespace integrations
}  // namespace selvo::ui
