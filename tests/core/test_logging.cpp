#include "codecs/PictureLoader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

QString g_self;

// What the program writes to standard error while it opens path, under the given logging rules
// (empty: none set).
QString logOfOpening(const QString &path, const QString &rules)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    env.remove(QStringLiteral("QT_LOGGING_CONF"));
    if (!rules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    child.setProcessEnvironment(env);
    child.start(g_self, { QStringLiteral("--open-picture"), path });
    EXPECT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(child.readAllStandardError());
}

TEST(Logging, SilentByDefaultAndAnOpenedPictureNamesItsReaderAndSize)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("chart.bmp"));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(picture, "BMP"));
    const QString broken = dir.filePath(QStringLiteral("broken.gif"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("GIF89a");
    file.close();

    EXPECT_EQ(logOfOpening(picture, QString()), QString());
    EXPECT_EQ(logOfOpening(broken, QString()), QString());

    const QString opened = logOfOpening(picture, QStringLiteral("qln.*=true"));
    EXPECT_TRUE(opened.contains(QStringLiteral("qln.open: opened"))) << opened.toStdString();
    EXPECT_TRUE(opened.contains(QStringLiteral("reader Quillon BMP reader"))) << opened.toStdString();
    EXPECT_TRUE(opened.contains(QStringLiteral("size 64 x 48"))) << opened.toStdString();

    // A refusal says which reader refused and why; another area's rule leaves this one silent.
    const QString refused = logOfOpening(broken, QStringLiteral("qln.open=true"));
    EXPECT_TRUE(refused.contains(QStringLiteral("refused"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("reader giflib"))) << refused.toStdString();
    EXPECT_EQ(logOfOpening(picture, QStringLiteral("qln.pdf=true")), QString());
}

} // namespace

// The child a test starts: opens one picture the way File, Open does, with the logging rules it was given.
int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--open-picture") == 0) {
        qln::loadPictureFile(QString::fromLocal8Bit(argv[2])); // a refusal is a result too: only the log matters
        return 0;
    }
    g_self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
