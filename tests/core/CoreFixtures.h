#pragma once
// Small helpers the core tests share: a private folder to write files into, and a picture whose every
// pixel differs.
#include "Points.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fixtures {

// A test with a private folder; write() puts bytes into a file there and returns its path.
class TempFolderTest : public testing::Test
{
protected:
    QTemporaryDir dir;
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

// Every pixel a different colour, so a pixel put back in the wrong place shows.
inline QImage numbered(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            qln::setColorAt(img, x, y, qln::ColorValue(x + 1000 * y));
    return img;
}

} // namespace fixtures
