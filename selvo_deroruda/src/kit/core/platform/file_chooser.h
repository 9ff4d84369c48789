#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

class QFileDialog;
class QWidget;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// One file the user chose: its base name, size, content (none when it could
// not be read) and local path.
struct ChosenFile {
    QString name;
    qint64 size = 0;
    std::optional<QByteArray> bytes;
    QString path;
};

// What the chooser offers: any file, images, videos, or exactly `extensions`.
struct FileChooserOptions {
    enum class Kind { any, images, videos, custom };
    Kind kind = Kind::any;
    QStringList extensions;  // lower case, without the dot; custom's, or images of these types only
    bool multiple = false;
    bool operator==(const FileChooserOptions&) const = default;
};

// The name filter a desktop dialog shows for the options, its name in the
// language of `texts`: both cases of each extension where filters match
// case-sensitively, the lower case alone on Windows.
[[nodiscard]] QString fileChooserNameFilter(const FileChooserOptions& options, const i18n::Translations& texts);

// Chooses local files. Registered in the root scope as holder<FileChooser>();
// the desktop one is a non-modal file dialog, tests use FakeFileChooser.
class FileChooser : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Nothing when the user cancelled.
    virtual QCoro::Task<std::optional<std::vector<ChosenFile>>> choose(QWidget* context,
                                                                       FileChooserOptions options) = 0;

    // The chooser of the scope above `object`; a desktop chooser when there is none.
    [[nodiscard]] static FileChooser* of(const QObject* object);
};

class DesktopFileChooser final : public FileChooser {
    Q_OBJECT
public:
    using FileChooser::FileChooser;
    QCoro::Task<std::optional<std::vector<ChosenFile>>> choose(QWidget* context, FileChooserOptions options) override;
};

// Opens `dialog` without a nested event loop and resumes from the event loop
// when it is answered or destroyed: the selected files when it was accepted,
// nothing otherwise. Takes the dialog over and deletes it afterwards.
QCoro::Task<std::optional<QStringList>> runFileDialog(QFileDialog* dialog);

// Where file dialogs open: the folder of the last file chosen in one (set by
// runFileDialog), else the user's documents folder (else the home folder).
[[nodiscard]] QString fileDialogStartFolder();
void setFileDialogLastFolder(const QString& folder);
// Points `dialog` at fileDialogStartFolder(); call before naming a file in it.
void startInUsualFolder(QFileDialog* dialog);

// Reads a local file into a ChosenFile (bytes none when it cannot be read).
[[nodiscard]] ChosenFile readChosenFile(const QString& path);

// Answers from a queue; an empty queue answers "cancelled". Records every call.
class FakeFileChooser final : public FileChooser {
    Q_OBJECT
public:
    using FileChooser::FileChooser;
    QCoro::Task<std::optional<std::vector<ChosenFile>>> choose(QWidget* context, FileChooserOptions options) override;

    std::deque<std::optional<std::vector<ChosenFile>>> answers;
    std::vector<FileChooserOptions> calls;
    bool failNext = false;  // the next call throws, as a broken platform chooser would
};

}  // namespace selvo::ui
