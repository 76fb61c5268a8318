// Writes the pointer shapes CURS01 to CURS13 as Windows cursor files into the folder given.
#include "cursors/CursorFile.h"
#include "cursors/PointerShapes.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int style = qln::kFirstPointerShape; style <= qln::kLastPointerShape; ++style) {
        QFile file(out.filePath(qln::pointerResourceName(style)));
        const QByteArray bytes = qln::encodeCursorFile(*qln::pointerShape(style));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
