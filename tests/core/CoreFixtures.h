#pragma once
// Small helpers the core tests share: a private folder to write files into, and a picture whose every
// pixel differs.
#include "Points.h"
#include "calibration/Calibration.h"
#include "calibration/CalibrationJson.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A calibration of each kind that the four points of two per axis cannot say, on a picture of about
// 80 x 60: three and four references per axis with their own placement and a wrong tick (a residual to
// keep), dates in a time zone on X, perspective with a log Y axis and times of day, polar clockwise in
// radians with a log radius.
struct NamedCalibration
{
    const char *name;
    qln::Calibration calibration;
};
inline std::vector<NamedCalibration> calibrationsOfEveryKind()
{
    std::vector<NamedCalibration> out;
    qln::AxesFitInput fit;
    fit.x = { { QPointF(2, 55), 0, 0.05 }, { QPointF(40, 55.5), 5, 0.5 }, { QPointF(78, 55), 12, 0.3 } };
    fit.y = { { QPointF(2, 55), 1, 0.5 }, { QPointF(2.5, 30), 10, 0.1 }, { QPointF(2, 5), 100, 0.5 },
        { QPointF(2, 17.5), 50, 0.5 } };
    fit.logY = true;
    out.push_back({ "least squares", *qln::Calibration::fromAxes(fit) });
    qln::AxesFitInput dates;
    const qln::TimeStamp a = *qln::parseTimeStamp(QStringLiteral("2023-12-31T22:00+02:00"));
    const qln::TimeStamp b = *qln::parseTimeStamp(QStringLiteral("2024-03-01T22:00+02:00"));
    dates.x = { { QPointF(2, 55), a.seconds, 0.5 }, { QPointF(78, 55), b.seconds, 0.5 } };
    dates.y = { { QPointF(2, 55), 0, 0.5 }, { QPointF(2, 5), 1, 0.5 } };
    out.push_back({ "dates", *qln::Calibration::fromAxes(dates, { qln::timeAxisFormat({ a, b }), std::nullopt }) });
    qln::PerspectiveReference photo;
    photo.pixels = { QPointF(5, 50), QPointF(75, 54), QPointF(70, 8), QPointF(9, 4) };
    const qln::TimeStamp t0 = *qln::parseTimeStamp(QStringLiteral("08:00")),
                         t1 = *qln::parseTimeStamp(QStringLiteral("17:30"));
    photo.values = { qln::ChartValue { t0.seconds, 1 }, qln::ChartValue { t1.seconds, 1 },
        qln::ChartValue { t1.seconds, 1000 }, qln::ChartValue { t0.seconds, 1000 } };
    photo.logY = true;
    out.push_back({ "perspective",
        *qln::Calibration::fromPerspective(
            photo, { 0.5, 0.2, 0.05, 0.5 }, { qln::timeAxisFormat({ t0, t1 }), std::nullopt }) });
    qln::PolarReference polar;
    polar.centre = QPointF(40, 30);
    polar.radiusPoint = QPointF(70, 30);
    polar.anglePoint = QPointF(40, 55);
    polar.centreRadius = 0.1;
    polar.radius = 100;
    polar.angle = 1.5;
    polar.radians = true;
    polar.clockwise = true;
    polar.logRadius = true;
    out.push_back({ "polar", *qln::Calibration::fromPolar(polar, { 0.5, 0.25, 0.125 }) });
    return out;
}

// The same calibration: the same JSON, which holds every reference, value, placement and option.
inline std::string calibrationText(const qln::Calibration *c)
{
    return c ? QJsonDocument(qln::calibrationJson(*c)).toJson(QJsonDocument::Compact).toStdString() : "none";
}

} // namespace fixtures
