// The module that reads tick labels with Tesseract 5, from the language data Debian installs: nothing
// is fetched, and only the small boxes beside the ticks are ever read.
#include "axesfind/AxesFindEngine.h"

#include <tesseract/baseapi.h>

#include <QByteArray>
#include <QDir>

#include <memory>

namespace {

using namespace qln::axesfind;

// Debian's tesseract-ocr-eng puts it here; TESSDATA_PREFIX may name another folder.
const char *tessdataFolder()
{
    static const QByteArray folder = [] {
        const QByteArray fromEnv = qgetenv("TESSDATA_PREFIX");
        if (!fromEnv.isEmpty())
            return fromEnv;
        for (const char *f : { "/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata" }) {
            if (QDir(QString::fromLatin1(f)).exists(QStringLiteral("eng.traineddata")))
                return QByteArray(f);
        }
        return QByteArray("/usr/share/tesseract-ocr/5/tessdata");
    }();
    return folder.constData();
}

// One reader a thread: Tesseract's API object is not to be shared between threads.
tesseract::TessBaseAPI *reader()
{
    thread_local std::unique_ptr<tesseract::TessBaseAPI> api;
    thread_local bool failed = false;
    if (!api && !failed) {
        auto made = std::make_unique<tesseract::TessBaseAPI>();
        if (made->Init(tessdataFolder(), "eng", tesseract::OEM_LSTM_ONLY) != 0) {
            failed = true;
            return nullptr;
        }
        made->SetPageSegMode(tesseract::PSM_SINGLE_LINE);
        made->SetVariable("tessedit_char_whitelist", "0123456789-.,eE+x");
        made->SetVariable("load_system_dawg", "0");
        made->SetVariable("load_freq_dawg", "0");
        made->SetVariable("user_defined_dpi", "300");
        made->SetVariable("debug_file", "/dev/null");
        api = std::move(made);
    }
    return api.get();
}

class TesseractOcr final : public OcrEngine
{
public:
    QString readNumber(const QImage &line, double *confidence) const override
    {
        if (confidence)
            *confidence = 0;
        tesseract::TessBaseAPI *api = reader();
        if (!api || line.isNull())
            return QString();
        const QImage gray
            = line.format() == QImage::Format_Grayscale8 ? line : line.convertToFormat(QImage::Format_Grayscale8);
        api->SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
        api->SetSourceResolution(300);
        const std::unique_ptr<char[]> text(api->GetUTF8Text());
        if (confidence)
            *confidence = api->MeanTextConf();
        api->Clear();
        return text ? QString::fromUtf8(text.get()).trimmed() : QString();
    }
};

} // namespace

extern "C" Q_DECL_EXPORT const qln::axesfind::OcrEngine *qln_ocr_engine()
{
    static const TesseractOcr engine;
    return &engine;
}
