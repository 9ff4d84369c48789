#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QStackedLayout;

namespace selvo::ui {

class Animation;
class FadeThroughCover;
class LanguageOptionCard;
class PreferencesStore;
class SlideUpCard;
class TypingGreetingWidget;

inline constexpr char hasSeenLanguageSelectionKey[] = "has_seen_language_selection";

// The first-run chooser: a typing greeting over one card per language.
// Choosing sends the locale to the scope's LocaleController, records the
// choice in the store and then calls onComplete; a failed write keeps the
// chooser shown. There is no way out without choosing.
class FirstTimeLanguageDialog final : public QWidget {
    Q_OBJECT
public:
    FirstTimeLanguageDialog(PreferencesStore* store, std::function<void()> onComplete, QWidget* parent = nullptr);

    // The fifteen greetings, in the order they are typed.
    [[nodiscard]] static const QStringList& greetings();

    void selectLanguage(const QString& code);

    [[nodiscard]] TypingGreetingWidget* greeting() const { return m_greeting; }
    // The entrance: 0 before it starts, 1 when done (740 ms, linear).
    [[nodiscard]] double entranceProgress() const;
    // Header and card i at entrance progress t (0..1), eased.
    [[nodiscard]] static double headerEntrance(double t);
    [[nodiscard]] static double cardEntrance(int index, double t);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Up and Down move between the languages; Enter on one chooses it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyEntrance();

    QPointer<PreferencesStore> m_store;
    std::function<void()> m_onComplete;
    TypingGreetingWidget* m_greeting = nullptr;
    std::vector<SlideUpCard*> m_slots;
    std::vector<QWidget*> m_cards;
    Animation* m_enter = nullptr;
    bool m_entranceScheduled = false;
};

// Shows the chooser instead of `content` until a language has been chosen
// once on this computer; a loading page while the flag is read. The change
// from the chooser to the content fades through the page colour (350 ms).
class FirstTimeSetupWrapper final : public QWidget {
    Q_OBJECT
public:
    FirstTimeSetupWrapper(QWidget* content, PreferencesStore* store, QWidget* parent = nullptr);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool hasSeenLanguageSelection() const { return m_hasSeen; }
    [[nodiscard]] QWidget* currentPage() const;
    // The fade between chooser and content, while it runs.
    [[nodiscard]] FadeThroughCover* transition() const;

private:
    void finishLoading();
    void showContent();

    QPointer<PreferencesStore> m_store;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_loadingPage = nullptr;
    QWidget* m_content = nullptr;
    FirstTimeLanguageDialog* m_chooser = nullptr;
    QPointer<FadeThroughCover> m_cover;
    bool m_loading = true;
    bool m_hasSeen = false;
};

}  // namespace selvo::ui
