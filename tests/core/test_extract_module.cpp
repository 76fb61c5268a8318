// The extraction and axes modules stay out of start-up: the program does not link OpenCV or Tesseract,
// and each module (with its library) is mapped only once it is first asked for.
#include "ExtractModule.h"
#include "axesfind/AxesFinder.h"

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
    EXPECT_FALSE(dynamic.contains("tesseract"));
    EXPECT_FALSE(dynamic.contains("lept"));
    EXPECT_FALSE(dynamic.contains("quillon_axes"));
    EXPECT_FALSE(dynamic.contains("quillon_ocr"));
}

// The axes finder's two modules likewise: neither they nor Tesseract are mapped before it is first asked.
TEST(ExtractModule, AxesModulesLoadOnFirstUseOnly)
{
    EXPECT_FALSE(qln::axesModulesLoaded());
    EXPECT_FALSE(mapped("libtesseract"));
    EXPECT_FALSE(mapped("quillon_ocr"));
    EXPECT_FALSE(mapped("quillon_axes"));
    QString error;
    ASSERT_NE(qln::axesGeometryEngine(&error), nullptr) << error.toStdString();
    EXPECT_TRUE(mapped("quillon_axes"));
    EXPECT_FALSE(mapped("libtesseract"));
    ASSERT_NE(qln::ocrEngine(&error), nullptr) << error.toStdString();
    EXPECT_TRUE(qln::axesModulesLoaded());
    EXPECT_TRUE(mapped("libtesseract"));
}

} // namespace
