// The book search over the whole sample books, each of the five search types,
// measured against a strong scanner over the same normalised texts: glibc's
// memmem (a two-way search) over the UTF-16 units of every text as ours
// compares it, with the query normalised as ours normalises it. Ours compares
// the normalised query with the normalised texts its search screen read on its
// first search, and collects the hits; both sides run with their texts loaded,
// and both must find the same number of hits, more than none (the program
// stops otherwise).
// What that first search costs is measured too, without a peer.
// The last line is the ratio over all five types together.
#include "content/BookFiles.h"
#include "content/BookSearch.h"
#include "content/BookSearchText.h"
#include "gen/BooksGenerator.h"
#include "platform/PlatformPaths.h"

#include "support/PeerRatioReporter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TypeCase {
    int type;
    const char* name;
    // What a reader would look for in that book.
    const char* query;
};

const std::array<TypeCase, 5> kTypes { {
    { BookSearch::Poems, "poems", "یار" },
    { BookSearch::SermonTexts, "sermon texts", "الدنيا" },
    { BookSearch::SermonTranslations, "sermon translations", "دنیا" },
    { BookSearch::SupplicationTranslations, "supplication translations", "مهربان" },
    { BookSearch::SupplicationTexts, "supplication texts", "محمد" },
} };

// The texts of a type's range as its search reads them, decoded.
std::vector<QString> decodedTexts(int type)
{
    std::vector<QString> texts;
    switch (type) {
    case BookSearch::Poems:
        for (int n = 1; n <= BookFiles::kPoemCount; ++n)
            texts.push_back(BookFiles::poemText(BookFiles::resource(BookFiles::poemName(n), QStringLiteral("bin"))));
        break;
    case BookSearch::SermonTexts:
    case BookSearch::SermonTranslations:
        for (const auto& [category, items] : { std::pair { 1, 241 }, std::pair { 2, 9 }, std::pair { 3, 79 }, std::pair { 4, 480 } }) {
            for (int item = 1; item <= items; ++item) {
                const QString name = type == BookSearch::SermonTexts ? BookFiles::itemTextName(category, item)
                                                                      : BookFiles::itemTranslationName(category, item);
                const QString text = BookFiles::utf8Text(BookFiles::resource(name, QStringLiteral("t")));
                texts.push_back(type == BookSearch::SermonTexts ? text : BookSearchText::withoutErabAndLowercaseAtoF(text));
            }
        }
        break;
    default:
        for (int n = 1; n <= BookFiles::kSupplicationCount; ++n) {
            const int file = type == BookSearch::SupplicationTexts ? n : n + BookFiles::kTranslationOffset;
            texts.push_back(BookFiles::supplicationTextWithoutErab(BookFiles::resource(BookFiles::supplicationName(file), QStringLiteral("bin"))));
        }
        break;
    }
    return texts;
}

// The peer's scan of one text: memmem over its bytes, a find at an odd byte
// (across two units) looked past.
bool peerContains(const std::u16string& text, const std::u16string& query)
{
    const size_t bytes = text.size() * sizeof(char16_t);
    const size_t queryBytes = query.size() * sizeof(char16_t);
    const char* const begin = reinterpret_cast<const char*>(text.data());
    const char* at = begin;
    while (const void* found = memmem(at, bytes - size_t(at - begin), query.data(), queryBytes)) {
        const char* const place = static_cast<const char*>(found);
        if ((place - begin) % 2 == 0)
            return true;
        at = place + 1;
    }
    return false;
}

std::u16string unitsOf(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

struct Fixture {
    QTemporaryDir resources;
    std::array<std::unique_ptr<BookSearch>, 5> ours;
    // The texts and the query of each type as ours compares them.
    std::array<std::vector<std::u16string>, 5> peerTexts;
    std::array<std::u16string, 5> peerQueries;
    size_t bytes = 0;

    Fixture()
    {
        generateBooks(QStringLiteral(BRINDLE_DATA_DIR), resources.path());
        PlatformPaths::instance().setResourcesDir(resources.path());
        for (size_t i = 0; i < kTypes.size(); ++i) {
            ours[i] = std::make_unique<BookSearch>(kTypes[i].type);
            // The first search reads the range; the measured ones only compare.
            const QString query = QString::fromUtf8(kTypes[i].query);
            ours[i]->find(query);
            peerQueries[i] = unitsOf(ours[i]->comparedQuery(query));
            for (const QString& text : decodedTexts(kTypes[i].type)) {
                peerTexts[i].push_back(unitsOf(BookSearchText::normalise(text, ours[i]->letters())));
                bytes += peerTexts[i].back().size() * sizeof(char16_t);
            }
        }
        std::printf("%zu bytes of normalised text\n", bytes);
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void oursOnce(size_t i)
{
    BookSearch& search = *fixture().ours[i];
    search.find(QString::fromUtf8(kTypes[i].query));
    benchmark::DoNotOptimize(search.hits().size());
}

size_t peerOnce(size_t i)
{
    const std::u16string& query = fixture().peerQueries[i];
    size_t hits = 0;
    for (const std::u16string& text : fixture().peerTexts[i]) {
        if (peerContains(text, query))
            ++hits;
    }
    return hits;
}

// Both sides must find the same texts in number, or the timing compares different work.
void requireTheSameHits()
{
    Fixture& f = fixture();
    for (size_t i = 0; i < kTypes.size(); ++i) {
        f.ours[i]->find(QString::fromUtf8(kTypes[i].query));
        const size_t ours = size_t(f.ours[i]->hits().size());
        const size_t peer = peerOnce(i);
        std::printf("%s: %d texts, %zu hits for \"%s\" (peer %zu)\n", kTypes[i].name, f.ours[i]->rangeSize(), ours,
            kTypes[i].query, peer);
        if (ours != peer || ours == 0) {
            std::fprintf(stderr, "%s: BookSearch found %zu hits, the peer %zu: the sides do not search alike\n",
                kTypes[i].name, ours, peer);
            std::exit(1);
        }
    }
}

void BM_BookSearch(benchmark::State& state, size_t i)
{
    fixture();
    for (auto _ : state)
        oursOnce(i);
}

void BM_Memmem(benchmark::State& state, size_t i)
{
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(peerOnce(i));
}

void BM_BookSearchAll(benchmark::State& state)
{
    fixture();
    for (auto _ : state) {
        for (size_t i = 0; i < kTypes.size(); ++i)
            oursOnce(i);
    }
}

void BM_MemmemAll(benchmark::State& state)
{
    fixture();
    for (auto _ : state) {
        for (size_t i = 0; i < kTypes.size(); ++i)
            benchmark::DoNotOptimize(peerOnce(i));
    }
}

// For the record, not compared: a screen's first search, which reads the range's files.
void BM_BookSearchFirstRead(benchmark::State& state, size_t i)
{
    fixture();
    for (auto _ : state) {
        BookSearch search(kTypes[i].type);
        search.find(QString::fromUtf8(kTypes[i].query));
        benchmark::DoNotOptimize(search.hits().size());
    }
}

BENCHMARK_CAPTURE(BM_BookSearchFirstRead, Poems, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BookSearchFirstRead, SermonTexts, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BookSearch, Poems, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Memmem, Poems, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BookSearch, SermonTexts, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Memmem, SermonTexts, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BookSearch, SermonTranslations, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Memmem, SermonTranslations, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BookSearch, SupplicationTranslations, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Memmem, SupplicationTranslations, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BookSearch, SupplicationTexts, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Memmem, SupplicationTexts, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BookSearchAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemmemAll)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    requireTheSameHits();
    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        const char* const names[] = { "Poems", "SermonTexts", "SermonTranslations", "SupplicationTranslations", "SupplicationTexts" };
        for (size_t i = 0; i < kTypes.size(); ++i) {
            const std::string suffix = std::string("/") + names[i];
            reporter.printRatio(std::string("search type ") + std::to_string(kTypes[i].type) + " (" + kTypes[i].name + ")",
                { "BM_BookSearch" + suffix, "BookSearch" }, { "BM_Memmem" + suffix, "memmem" });
        }
        reporter.printRatio("all five search types", { "BM_BookSearchAll", "BookSearch" },
            { "BM_MemmemAll", "memmem" });
    });
}
