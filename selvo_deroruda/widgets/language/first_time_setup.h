#pragma once

#include "selvo_deroruda/src/core/kit_texts.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QStackedLayout;

namespace selvo::ui {

class PreferencesStore;

inline constexpr char hasSeenLanguageSelectionKey[] = "has_seen_language_selection";

// Switches the interface language; the application passes the settings
// holder's locale event, tests the root scope's switch.
using LanguageSwitch = std::function<QCoro::Task<>(Language)>;

// The first-run chooser: one card per language. Choosing switches the
// language, records the choice and then calls onComplete; a failed write keeps
// the chooser shown.
class FirstTimeLanguageDialog final : public QWidget {
    Q_OBJECT
public:
    FirstTimeLanguageDialog(PreferencesStore* store, LanguageSwitch switchLanguage, std::function<void()> onComplete,
                            QWidget* parent = nullptr);

    QCoro::Task<> selectLanguage(Language language);

private:
    QPointer<PreferencesStore> m_store;
    LanguageSwitch m_switch;
    std::function<void()> m_onComplete;
};

// Shows the chooser instead of `content` until a language has been chosen
// once on this computer; a loading page while the flag is read.
class FirstTimeSetupWrapper final : public QWidget {
    Q_OBJECT
public:
    FirstTimeSetupWrapper(QWidget* content, PreferencesStore* store, LanguageSwitch switchLanguage,
                          QWidget* parent = nullptr);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] QWidget* currentPage() const;

private:
    void finishLoading();
    void showContent();

    QPointer<PreferencesStore> m_store;
    LanguageSwitch m_switch;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_loadingPage = nullptr;
    QWidget* m_content = nullptr;
    FirstTimeLanguageDialog* m_chooser = nullptr;
    bool m_loading = true;
};

}  // namespace selvo::ui
