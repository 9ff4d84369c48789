#pragma once

// Drives a real, non-native file dialog the way a user does.
#include "testing/run_task.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace selvo::testing {

// Makes file dialogs the widget ones, which a test can drive; call before one opens.
inline void useWidgetFileDialogs()
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

// The shown file dialog, once it is up; null when none comes.
inline QFileDialog* shownFileDialog(int timeoutMs = 3000)
{
    QFileDialog* found = nullptr;
    waitUntil(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible())
                    found = dialog;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// Types `path` into the name field and presses the accept button (Save or Open).
inline void acceptFileDialog(QFileDialog* dialog, const QString& path)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    name->setText(path);
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    const auto role = dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open;
    QTest::mouseClick(buttons->button(role), Qt::LeftButton);
}

// Presses the dialog's Cancel button.
inline void rejectFileDialog(QFileDialog* dialog)
{
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

}  // namespace selvo::testing
