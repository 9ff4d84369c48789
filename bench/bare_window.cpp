// The floor for the host program's first frame: a bare Widgets window of the
// same size with one line of text, timed and reported like the host does.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1280, 800);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("A bare window with one line of text")));
    window.show();
    std::printf("[runner] first frame after %lld ms\n", sinceStart.elapsed());
    std::fflush(stdout);
    if (qEnvironmentVariableIsSet("SELVO_EXIT_AFTER_FIRST_FRAME"))
        std::_Exit(0);
    return application.exec();
}
