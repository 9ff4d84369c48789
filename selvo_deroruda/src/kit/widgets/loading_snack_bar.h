#pragma once

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QPointer>
#include <QString>

#include <utility>

namespace selvo::ui {

// The loading bar of a piece of work, held while it runs: shown when made,
// ended by end() or when it goes (an answer, a failure, a screen closed
// meanwhile), so what the work reports next shows at once instead of after
// the bar's 30 s.
//
//   LoadingSnackBar sending(this, text);
//   co_await send();          // a throw ends it too
//   sending.end();
//   showSuccessSnackBar(this, done);
class LoadingSnackBar final {
public:
    LoadingSnackBar(QWidget* context, const Wording& text)
    {
        if (RootScope* scope = RootScope::of(context))
            m_queue = scope->snackBars();
        m_bar = showLoadingSnackBar(context, text);
    }
    ~LoadingSnackBar() { end(); }
    LoadingSnackBar(const LoadingSnackBar&) = delete;
    LoadingSnackBar& operator=(const LoadingSnackBar&) = delete;

    void end()
    {
        const QString tag = std::exchange(m_bar.tag, QString());
        if (m_queue && !tag.isEmpty())
            m_queue->withdraw(tag);
    }

private:
    QPointer<SnackBarQueue> m_queue;
    LoadingBarId m_bar;
};

}  // namespace selvo::ui
