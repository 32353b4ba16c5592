// Looking up every key of a language table of 2,000, 20,000 and 200,000 keys
// through LanguageManager::getKeyValue, measured against a QHash<QString,
// QString> holding the same keys and texts, in the same run. The hash is
// filled from the loaded table in the file's order, with keys of its own, as a
// hash loaded from "L.bin" would be: a hash that shared its keys with the
// texts being looked up would find every key already in the cache, which no
// lookup of a service's text does. Both sides look up the same texts: every
// key of the table, and after every tenth a text the table lacks, which both
// answer with the text itself; their answers are compared before anything is
// measured. The closing line is the largest table's ratio.
#include "foundation/LanguageManager.h"
#include "gen/LanguageTableGenerator.h"
#include "platform/PlatformPaths.h"

#include "support/PeerRatioReporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kKeyCounts[] = { 2000, 20000, 200000 };

struct Fixture {
    QTemporaryDir resources;
    QStringList keys;
    QHash<QString, QString> hash;
    // Whether both sides give the same text for every key.
    bool agree = false;

    explicit Fixture(int kKeyCount)
    {
        LanguageTableSource table;
        table.languages = { { QStringLiteral("فارسی"), true }, { QStringLiteral("English"), false } };
        for (int i = 0; i < kKeyCount; ++i) {
            const QString key = QStringLiteral("@key_%1_%2").arg(qint64(i) * 7919 % 100003).arg(i);
            const QString persian = QStringLiteral("متن شماره %1").arg(i);
            table.keys.append({ key, { persian, QStringLiteral("text %1").arg(i) } });
            keys.append(key);
            if (i % 10 == 9)
                keys.append(QStringLiteral("@absent_%1").arg(i));
        }
        QFile file(resources.filePath(QStringLiteral("L.bin")));
        if (!file.open(QIODevice::WriteOnly) || file.write(buildLanguageTable(table)) < 0)
            std::fprintf(stderr, "cannot write the table\n");
        file.close();
        PlatformPaths::instance().setResourcesDir(resources.path());
        LanguageManager::resetForTesting();
        const LanguageManager* manager = LanguageManager::getInstance();
        if (!manager->getKeys()) {
            std::fprintf(stderr, "the table did not load\n");
            return;
        }
        for (const LanguageKey& key : *manager->getKeys()) {
            const QString own = key.getKey().trimmed().toLower();
            hash.insert(QString(own.constData(), own.size()), key.getKeyValue(0));
        }
        agree = std::all_of(keys.cbegin(), keys.cend(), [&](const QString& key) {
            return LanguageManager::getInstance()->getKeyValue(key) == peerValue(key);
        });
    }

    // A text the table lacks stands for itself, as it does for the manager.
    QString peerValue(const QString& key) const { return hash.value(key, key); }
};

// One table at a time: the manager holds one, so a new size replaces it.
Fixture& fixture(int keyCount)
{
    static std::unique_ptr<Fixture> shared;
    static int sharedCount = 0;
    if (!shared || sharedCount != keyCount) {
        shared.reset();
        shared = std::make_unique<Fixture>(keyCount);
        sharedCount = keyCount;
    }
    return *shared;
}

std::string named(const char* what, int keyCount)
{
    return std::string(what) + "_" + std::to_string(keyCount);
}

void BM_LanguageManagerGetKeyValue(benchmark::State& state, int keyCount)
{
    Fixture& f = fixture(keyCount);
    LanguageManager* manager = LanguageManager::getInstance();
    if (!f.agree)
        state.SkipWithError("the manager and the hash answer differently");
    for (auto _ : state) {
        for (const QString& key : f.keys)
            benchmark::DoNotOptimize(manager->getKeyValue(key));
    }
    state.SetItemsProcessed(state.iterations() * f.keys.size());
}

void BM_QHashValue(benchmark::State& state, int keyCount)
{
    Fixture& f = fixture(keyCount);
    if (!f.agree)
        state.SkipWithError("the manager and the hash answer differently");
    for (auto _ : state) {
        for (const QString& key : f.keys)
            benchmark::DoNotOptimize(f.peerValue(key));
    }
    state.SetItemsProcessed(state.iterations() * f.keys.size());
}

void registerBenchmarks()
{
    for (int keyCount : kKeyCounts) {
        benchmark::RegisterBenchmark(named("BM_LanguageManagerGetKeyValue", keyCount).c_str(),
            BM_LanguageManagerGetKeyValue, keyCount)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(named("BM_QHashValue", keyCount).c_str(), BM_QHashValue, keyCount)
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerBenchmarks();
    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        for (int keyCount : kKeyCounts) {
            reporter.printRatio("key lookup (" + std::to_string(keyCount) + " keys)",
                { named("BM_LanguageManagerGetKeyValue", keyCount), "LanguageManager::getKeyValue" },
                { named("BM_QHashValue", keyCount), "QHash::value" });
        }
    });
}
