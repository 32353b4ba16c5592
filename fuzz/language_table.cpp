// The language table "L.bin": the strict parse, then the key index built over
// what it read and lookups of its keys in each of its languages.
#include "support/FuzzTarget.h"

#include "foundation/LanguageManager.h"
#include "gen/LanguageTableGenerator.h"

#include <algorithm>

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    seeds.addSampleFile(QStringLiteral("L.bin"));
    LanguageTableSource unordered;
    unordered.languages = { { QStringLiteral("فارسی"), true }, { QStringLiteral("English"), false } };
    unordered.keys = { { QStringLiteral("@b"), { QStringLiteral("ب"), QStringLiteral("b") } },
                       { QStringLiteral("@ A "), { QStringLiteral("الف"), QStringLiteral("a") } } };
    seeds.add(QStringLiteral("two-languages.bin"), buildLanguageTable(unordered));
}

QList<QByteArray> fuzz::dictionary()
{
    return {
        QByteArray("\x00\x00\x00\x00", 4), QByteArray("\x01\x00\x00\x00", 4), QByteArray("\x02\x00\x00\x00", 4),
        QByteArray("\xff\xff\xff\x7f", 4), QByteArray("\x00\x00\x00\x80", 4),
        storedUnits(QStringLiteral("@")), storedUnits(QStringLiteral("^")), storedUnits(QStringLiteral(" ")),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<LanguageManager::Table> table = LanguageManager::parseTable(fuzz::bytesOf(data, size));
    if (!table)
        return 0;
    LanguageManager* manager = LanguageManager::getInstance();
    manager->setLanguages(table->languages);
    manager->setKeys(table->keys);
    const qsizetype languages = std::min<qsizetype>(table->languages.size(), 4);
    const qsizetype keys = std::min<qsizetype>(table->keys.size(), 64);
    for (int language = -1; language <= languages; ++language) {
        for (qsizetype k = 0; k < keys; ++k)
            manager->getKeyValue(table->keys.at(k).getKey(), language);
        manager->getKeyValue(QStringLiteral("@no such key"), language);
    }
    manager->getLanguageKey(QStringLiteral("@no such key"));
    return 0;
}
