#pragma once

#include <QObject>

class QWidget;

namespace selvo::ui {

// Opens the screenshot feedback form for a widget inside the routed screens
// (the profile menu's "Feedback"). Registered in the root scope as
// holder<FeedbackEntry>() by the application; none in a bare scope.
class FeedbackEntry : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void open(QWidget* context) = 0;

    [[nodiscard]] static FeedbackEntry* of(const QObject* object);
};

}  // namespace selvo::ui
