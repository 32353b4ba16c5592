// Looking up every key of a 2,000-key language table through
// LanguageManager::getKeyValue (binary search over the sorted table), measured
// against a QHash<QString, QString> holding the same keys, in the same run.
#include "foundation/LanguageManager.h"
#include "gen/LanguageTableGenerator.h"
#include "platform/PlatformPaths.h"

#include "support/PeerRatioReporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kKeyCount = 2000;

struct Fixture {
    QTemporaryDir resources;
    QStringList keys;
    QHash<QString, QString> hash;

    Fixture()
    {
        LanguageTableSource table;
        table.languages = { { QStringLiteral("فارسی"), true }, { QStringLiteral("English"), false } };
        for (int i = 0; i < kKeyCount; ++i) {
            const QString key = QStringLiteral("@key_%1_%2").arg(i * 7919 % 10007).arg(i);
            const QString persian = QStringLiteral("متن شماره %1").arg(i);
            table.keys.append({ key, { persian, QStringLiteral("text %1").arg(i) } });
            keys.append(key);
            hash.insert(key.toLower(), persian);
        }
        QFile file(resources.filePath(QStringLiteral("L.bin")));
        if (!file.open(QIODevice::WriteOnly) || file.write(buildLanguageTable(table)) < 0)
            std::fprintf(stderr, "cannot write the table\n");
        file.close();
        PlatformPaths::instance().setResourcesDir(resources.path());
        LanguageManager::resetForTesting();
        LanguageManager::getInstance();
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void BM_LanguageManagerGetKeyValue(benchmark::State& state)
{
    Fixture& f = fixture();
    LanguageManager* manager = LanguageManager::getInstance();
    for (auto _ : state) {
        for (const QString& key : f.keys)
            benchmark::DoNotOptimize(manager->getKeyValue(key));
    }
    state.SetItemsProcessed(state.iterations() * f.keys.size());
}
BENCHMARK(BM_LanguageManagerGetKeyValue);

void BM_QHashValue(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const QString& key : f.keys)
            benchmark::DoNotOptimize(f.hash.value(key));
    }
    state.SetItemsProcessed(state.iterations() * f.keys.size());
}
BENCHMARK(BM_QHashValue);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        reporter.printRatio("key lookup (" + std::to_string(kKeyCount) + " keys)",
            { "BM_LanguageManagerGetKeyValue", "LanguageManager::getKeyValue" }, { "BM_QHashValue", "QHash::value" });
    });
}
