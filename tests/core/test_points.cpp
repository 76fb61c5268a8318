#include "CoreFixtures.h"
#include "Points.h"

#include <gtest/gtest.h>

using namespace qln;
using fixtures::numbered;

TEST(PointPixels, SavesTheBlockIMajorAndSkipsOutside)
{
    const QImage img = numbered(10, 8);
    struct Row
    {
        int x, y, saved;
    };
    for (const Row r :
        { Row { 5, 4, 25 }, Row { 0, 0, 9 }, Row { 1, 1, 16 }, Row { 9, 7, 9 }, Row { 9, 0, 9 }, Row { 5, 7, 15 } }) {
        const TPointData p = savePointPixels(img, r.x, r.y);
        int count = 0;
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j) {
                const int px = r.x + i - 3, py = r.y + j - 3;
                const bool inside = px >= 0 && py >= 0 && px < 10 && py < 8;
                ASSERT_EQ(p.hasSaved(i, j), inside) << r.x << "," << r.y << " entry " << i << "," << j;
                if (inside) {
                    ++count;
                    EXPECT_EQ(p.saved(i, j), ColorValue(px + 1000 * py));
                }
            }
        EXPECT_EQ(count, r.saved);
    }
    // i runs along X and is the major index.
    const TPointData p = savePointPixels(img, 5, 4);
    EXPECT_EQ(p.SavedPixels[1], ColorValue(3 + 1000 * 3)); // i = 1, j = 2
    EXPECT_EQ(p.SavedPixels[5], ColorValue(4 + 1000 * 2)); // i = 2, j = 1
}

TEST(PointPixels, RestoreUndoesOverlappingMarkersInReverseOrder)
{
    QImage img = numbered(6, 6);
    const QImage before = img.copy();
    std::vector<TPointData> stack;
    for (const QPoint pt : { QPoint(0, 0), QPoint(1, 1), QPoint(1, 1), QPoint(5, 5) }) {
        stack.push_back(savePointPixels(img, pt.x(), pt.y()));
        for (int dx = -2; dx <= 2; ++dx) // a marker covering the whole block, clipped
            for (int dy = -2; dy <= 2; ++dy)
                if (QRect(0, 0, 6, 6).contains(pt.x() + dx, pt.y() + dy))
                    setColorAt(img, pt.x() + dx, pt.y() + dy, 0x00FF00);
    }
    ASSERT_NE(img, before);
    while (!stack.empty()) {
        restorePointPixels(img, stack.back());
        stack.pop_back();
    }
    EXPECT_EQ(img, before);
}

TEST(PointListModel, AlwaysShowsOneRowAndKeepsRecordedTexts)
{
    PointListModel m;
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.index(0, 0).data().toString(), QString());
    TPointData a;
    a.xText = 1;
    a.yText = 480;
    m.append(a);
    TPointData b;
    b.xText = 640;
    b.yText = 1;
    m.append(b);
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.index(1, 0).data().toString(), QStringLiteral("640"));
    EXPECT_EQ(m.index(0, 1).data().toString(), QStringLiteral("480"));
    EXPECT_EQ(m.takeLast().xText, 640);
    EXPECT_EQ(m.takeLast().xText, 1);
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.count(), 0);
    EXPECT_EQ(m.index(0, 0).data().toString(), QString());
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
}
