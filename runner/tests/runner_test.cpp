#include "runner/desktop_entry.h"
#include "runner/entry_arguments.h"
#include "runner/single_instance.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace selvo::runner {
namespace {

TEST(EntryArgumentsTest, KeepsPositionsAndDropsTheProgram)
{
    const QString unpaired = QString(QChar(0xD800)) + "x";
    const QList<QByteArray> got = entryArguments({"selvo", "a", "b c", "", unpaired, "ج"});
    EXPECT_EQ(got, (QList<QByteArray>{"a", "b c", "", "", QString("ج").toUtf8()}));
    EXPECT_TRUE(entryArguments({"selvo"}).isEmpty());
}

TEST(SingleInstanceTest, ALaterStartHandsItsLinksOver)
{
    const QString name = QStringLiteral("selvo-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance running(name);
    ASSERT_TRUE(running.listen());
    QStringList received;
    QObject::connect(&running, &SingleInstance::linkReceived, [&](const QString& link) { received << link; });
    SingleInstance later(name);
    EXPECT_TRUE(later.handOver({"selvo://auth?code=c7&state=s", "https://app.selvo.local/x\ninjected"}));
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0], "selvo://auth?code=c7&state=s");
    EXPECT_EQ(received[1], "https://app.selvo.local/xinjected");  // one link stays one line
    SingleInstance nobody(name + "-none");
    EXPECT_FALSE(nobody.handOver({"x:y"}, 200));
}

TEST(DesktopEntryTest, QuotesTheProgramAndRegistersTheScheme)
{
    const QString text = desktopEntryText(R"(/opt/my "selvo"/$bin/selvo)");
    EXPECT_TRUE(text.contains(R"(Exec="/opt/my \"selvo\"/\$bin/selvo" %u)")) << text.toStdString();
    EXPECT_TRUE(text.contains("MimeType=x-scheme-handler/selvo;"));
    QTemporaryDir folder;
    EXPECT_TRUE(registerLinkScheme("/usr/bin/selvo", folder.path(), false));
    QFile file(folder.filePath("selvo.desktop"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), desktopEntryText("/usr/bin/selvo"));
}

}  // namespace
}  // namespace selvo::runner
