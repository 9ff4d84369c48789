#pragma once

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/shell/dashboard/onboarding_rules.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace selvo::ui {

class Animation;
class SelvoCard;
class StepProgressBar;
class StoreWriteQueue;

// The wizard inside the onboarding panel: header (step mark, title, counter,
// progress), the step's content sliding in, and the action bar (Skip, Back,
// Next / Done / Get Started). It keeps the store it was opened for; the
// enabled steps are read from `feature` on every use.
class StoreOnboardingView final : public QWidget {
    Q_OBJECT
public:
    StoreOnboardingView(Store store, OnboardingFeatureSource feature, QWidget* parent = nullptr);
    ~StoreOnboardingView() override;

    [[nodiscard]] OnboardingStep currentStep() const { return m_current; }
    [[nodiscard]] const std::string& storeId() const { return m_store.id; }
    [[nodiscard]] QWidget* content() const;
    [[nodiscard]] QString counterText() const;

    void next();
    void previous();
    QCoro::Task<> skip();
    void closePanel();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] std::optional<OnboardingFeature> feature() const;
    void goToStep(OnboardingStep step, bool forward);
    void render();
    void buildContent(bool animate);
    void placeContents();
    void refreshTexts();

    Store m_store;
    OnboardingFeatureSource m_feature;
    OnboardingStep m_current = OnboardingStep::branding;
    bool m_forward = true;
    QWidget* m_stage;
    QPointer<QScrollArea> m_content;
    QPointer<QScrollArea> m_leaving;
    Animation* m_slide = nullptr;
    QWidget* m_stepIcon = nullptr;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_counter;
    StepProgressBar* m_progress;
    SelvoCard* m_skipCard;
    QPushButton* m_skip;
    QPushButton* m_back;
    QPushButton* m_main;
    QPointer<QWidget> m_overlay;
};

// Sets (or, for `set` false, removes) onboarding marks in the store's metadata
// as the server holds it when the store's turn on `queue` comes: the store is
// read again first and no other key changes. Throws when a request fails.
QCoro::Task<> writeOnboardingMarks(StoreWriteQueue& queue, QString storeId, std::vector<const char*> keys, bool set);

}  // namespace selvo::ui
