#pragma once

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QColor>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <type_traits>

class QWidget;

namespace selvo::ui {

class AnimatedSnackBar;
class OverlayHost;

// A bar's button. Its label, as the bar's text, is read again when the
// language changes while the bar shows, when given as a function of the texts.
struct SnackBarAction {
    Wording label;
    std::function<void()> onPressed;
};

// The caller's content of a snack bar: a text (fixed, or a function of the
// texts that follows the language), or a builder of any widget (built when the
// bar comes into view).
struct SnackContent {
    SnackContent(QString text) : text(std::move(text)) {}  // NOLINT(google-explicit-constructor)
    SnackContent(const char* text) : text(QString::fromUtf8(text)) {}  // NOLINT(google-explicit-constructor)
    SnackContent(Wording text) : text(std::move(text)) {}  // NOLINT(google-explicit-constructor)
    template <typename Read,
              std::enable_if_t<std::is_invocable_r_v<QString, const Read&, const i18n::Translations&>, int> = 0>
    SnackContent(Read read) : text(Wording(std::move(read)))  // NOLINT(google-explicit-constructor)
    {
    }
    SnackContent(std::function<QWidget*()> builder) : builder(std::move(builder)) {}  // NOLINT

    Wording text;
    std::function<QWidget*()> builder;
    // The content under `parent` (the bar it shows in).
    [[nodiscard]] QWidget* build(QWidget* parent) const;
};

// One queued snack bar, filled by showSnackBar.
struct SnackBarItem {
    std::function<QWidget*(QWidget* bar)> content;  // already wrapped by the variant; made under the bar
    std::optional<SnackBarAction> action;
    milliseconds duration{3000};
    std::optional<double> width;        // the view uses 400 when absent
    std::optional<QMargins> margin;
    QColor backgroundColor;
    double radius = 8;
    QColor outline;                     // invalid: none
    double elevation = 6;
    bool showCloseIcon = true;
    std::optional<QColor> closeIconColor;
    QString tag;                        // lets its caller withdraw it
};

// The application's one snack-bar queue (it lives in the root scope, of which
// there is one per process): bars show strictly one at a time, in request order,
// all in the overlay of the call that started the run.
class SnackBarQueue final : public QObject {
    Q_OBJECT
public:
    explicit SnackBarQueue(QObject* parent = nullptr) : QObject(parent) {}
    ~SnackBarQueue() override;

    void enqueue(QWidget* context, SnackBarItem item);
    // Drops the waiting bars with this tag and ends the showing one if it has it.
    void withdraw(const QString& tag);

    [[nodiscard]] bool isShowing() const { return m_showing; }
    [[nodiscard]] std::size_t size() const { return m_items.size(); }
    [[nodiscard]] AnimatedSnackBar* current() const;

signals:
    void currentChanged();

private:
    void insertHead();
    void onDismissed();

    std::deque<SnackBarItem> m_items;
    bool m_showing = false;
    QPointer<OverlayHost> m_overlay;
    QPointer<QWidget> m_current;  // the AnimatedSnackBar on screen
};

// Black at 87 % on light backgrounds (luminance above 0.5), white otherwise.
[[nodiscard]] QColor getContrastColor(const QColor& background);

struct SnackBarOptions {
    std::optional<SnackBarAction> action;
    QColor backgroundColor;  // invalid: the theme's
    milliseconds duration{3000};
    QString tag;
    // The bar goes (waiting or shown) once the dialog or sheet holding this
    // widget closes, or the widget goes: a bar about it, or whose action acts on it.
    QPointer<QWidget> endsWith;
};

// The operations every screen reports through; none waits for the bar.
void showSnackBar(QWidget* context, const SnackContent& content, SnackBarOptions options = {});
void showErrorSnackBar(QWidget* context, const SnackContent& content, std::optional<SnackBarAction> action = {});
void showSuccessSnackBar(QWidget* context, const SnackContent& content, std::optional<SnackBarAction> action = {});
void showInfoSnackBar(QWidget* context, const SnackContent& content, std::optional<SnackBarAction> action = {});
void showWarningSnackBar(QWidget* context, const SnackContent& content, milliseconds duration = milliseconds(5000));
// One loading bar shown, as endLoadingSnackBar ends it: its text may read
// otherwise by then (a language switch), and another bar of the same text
// belongs to other work.
struct LoadingBarId {
    QString tag;  // its tag in the queue
};
[[nodiscard]] LoadingBarId showLoadingSnackBar(QWidget* context, const Wording& text);
// Ends that loading bar once its work has answered, shown or still waiting.
void endLoadingSnackBar(QWidget* context, const LoadingBarId& bar);

// A plain floating bar outside the queue (copy confirmations, the store
// switcher's green notice); a new one replaces the one showing. Its text
// follows the language as a queued bar's does.
void showFloatingSnackBar(QWidget* context, const Wording& text, QColor background = {},
                          milliseconds duration = milliseconds(4000));
// The green floating bar.
void showPlainSuccessSnackBar(QWidget* context, const Wording& text);

}  // namespace selvo::ui
