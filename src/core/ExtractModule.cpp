#include "ExtractModule.h"

#include "modules/Modules.h"

#include <QCoreApplication>

#include <atomic>
#include <mutex>

namespace qln {

namespace {

std::atomic<const extract::Engine *> loaded { nullptr };

} // namespace

const extract::Engine *extractEngine(QString *error)
{
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (const extract::Engine *engine = loaded.load())
        return engine;
    QString why;
    const auto entry = reinterpret_cast<QlnExtractEngineFn>(moduleEntry("quillon_extract", QLN_EXTRACT_ENTRY, &why));
    if (!entry) {
        if (error)
            *error
                = QCoreApplication::translate("qln::Extract", "The extraction module could not be loaded: %1").arg(why);
        return nullptr;
    }
    loaded = entry();
    return loaded.load();
}

bool extractEngineLoaded()
{
    return loaded.load() != nullptr;
}

} // namespace qln
