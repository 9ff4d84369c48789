#pragma once

#include "selvo/core/json.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/kit/widgets/text_badges.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QToolButton;

namespace selvo::ui {

// A round photo of radius 50 from the scope's image cache, or the
// placeholder icon while there is none.
class ProfileAvatar final : public QWidget {
    Q_OBJECT
public:
    explicit ProfileAvatar(std::optional<QString> url, QWidget* parent = nullptr);
    [[nodiscard]] const std::optional<QString>& url() const { return m_url; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<QString> m_url;
    bool m_connected = false;
};

namespace profile_parts {

// A passkey row's date: year/month/day without leading zeros, in the
// timestamp's own offset; none when absent or malformed.
[[nodiscard]] std::optional<QString> formatPasskeyDate(const std::optional<QString>& text);
// The title of the passkey at `index` (from 0): its device name or "Passkey N".
[[nodiscard]] QString passkeyTitle(const Json& passkey, std::size_t index);

// Asks a yes/no question in a small dialog: the filled button answers yes,
// the text button, the barrier and Escape no.
QCoro::Task<bool> askConfirmation(QWidget* context, Wording title, Wording text, Wording yes, Wording no);

// A heading row: icon and text in the section style.
QWidget* sectionHeading(const char* icon, const QString& text, QWidget* parent);
// A list row: leading icon, title widget, subtitle and an optional trailing button.
QWidget* listRow(const char* icon, QWidget* title, const QString& subtitle, QWidget* trailing, QWidget* parent);
// A flat icon button in the primary colour.
QToolButton* iconButton(const char* icon, const QString& name, QWidget* parent, const QString& tooltip = {});
// A full-width divider, indented at the start by `indent`.
QWidget* divider(int indent, QWidget* parent);

}  // namespace profile_parts

}  // namespace selvo::ui
