// The extraction module stays out of start-up: the program does not link OpenCV, and the module (with
// OpenCV) is mapped only once the engine is first asked for.
#include "ExtractModule.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

TEST(ExtractModule, LoadsOnFirstUseOnly)
{
    EXPECT_FALSE(qln::extractEngineLoaded());
    EXPECT_FALSE(mapped("libopencv_imgproc"));
    EXPECT_FALSE(mapped("quillon_extract"));
    QString error;
    const qln::extract::Engine *engine = qln::extractEngine(&error);
    ASSERT_NE(engine, nullptr) << error.toStdString();
    EXPECT_TRUE(qln::extractEngineLoaded());
    EXPECT_TRUE(mapped("libopencv_imgproc"));
    EXPECT_EQ(qln::extractEngine(), engine);
}

TEST(ExtractModule, TheProgramDoesNotLinkOpenCv)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), { QStringLiteral("-d"), QStringLiteral(QLN_PROGRAM) });
    ASSERT_TRUE(readelf.waitForFinished(30000));
    const QByteArray dynamic = readelf.readAllStandardOutput();
    ASSERT_TRUE(dynamic.contains("NEEDED")) << dynamic.toStdString();
    EXPECT_FALSE(dynamic.contains("opencv"));
    EXPECT_FALSE(dynamic.contains("quillon_extract"));
    EXPECT_FALSE(dynamic.contains("poppler"));
}

} // namespace
