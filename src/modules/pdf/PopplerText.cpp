#include "PopplerText.h"

#include <poppler-qt6.h>

std::vector<qln::PdfTextChar> popplerPageCharacters(const Poppler::Page &page)
{
    std::vector<qln::PdfTextChar> chars;
    for (const std::unique_ptr<Poppler::TextBox> &word : page.textList()) {
        const QString text = word->text();
        // One box per character as Poppler counts them (UTF-16 units outside the BMP share theirs).
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i).isSpace())
                continue;
            const QRectF box = word->charBoundingBox(i);
            chars.push_back({ QString(text.at(i)), box.isValid() ? box : word->boundingBox() });
        }
    }
    return chars;
}
