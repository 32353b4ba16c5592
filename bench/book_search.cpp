// The book search over the whole sample books, each of the five search types,
// measured against the floor of a scan: std::string_view::find over the same
// decoded texts (UTF-8, held in memory) with the query as typed. Ours compares
// the normalised query with the normalised texts its search screen read on its
// first search, and collects the hits; both sides run with their texts loaded.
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
#include <memory>
#include <string>
#include <string_view>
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

struct Fixture {
    QTemporaryDir resources;
    std::array<std::unique_ptr<BookSearch>, 5> ours;
    std::array<std::vector<std::string>, 5> peerTexts;
    size_t bytes = 0;

    Fixture()
    {
        generateBooks(QStringLiteral(BRINDLE_DATA_DIR), resources.path());
        PlatformPaths::instance().setResourcesDir(resources.path());
        for (size_t i = 0; i < kTypes.size(); ++i) {
            ours[i] = std::make_unique<BookSearch>(kTypes[i].type);
            // The first search reads the range; the measured ones only compare.
            ours[i]->find(QString::fromUtf8(kTypes[i].query));
            for (const QString& text : decodedTexts(kTypes[i].type)) {
                peerTexts[i].push_back(text.toStdString());
                bytes += peerTexts[i].back().size();
            }
            std::printf("%s: %d texts, %lld hits for \"%s\"\n", kTypes[i].name, ours[i]->rangeSize(),
                static_cast<long long>(ours[i]->hits().size()), kTypes[i].query);
        }
        std::printf("%zu bytes of decoded text\n", bytes);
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
    const std::string_view query(kTypes[i].query);
    size_t hits = 0;
    for (const std::string& text : fixture().peerTexts[i]) {
        if (std::string_view(text).find(query) != std::string_view::npos)
            ++hits;
    }
    return hits;
}

void BM_BookSearch(benchmark::State& state, size_t i)
{
    fixture();
    for (auto _ : state)
        oursOnce(i);
}

void BM_StringViewFind(benchmark::State& state, size_t i)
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

void BM_StringViewFindAll(benchmark::State& state)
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
BENCHMARK_CAPTURE(BM_StringViewFind, Poems, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BookSearch, SermonTexts, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StringViewFind, SermonTexts, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BookSearch, SermonTranslations, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StringViewFind, SermonTranslations, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BookSearch, SupplicationTranslations, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StringViewFind, SupplicationTranslations, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BookSearch, SupplicationTexts, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StringViewFind, SupplicationTexts, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BookSearchAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringViewFindAll)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        const char* const names[] = { "Poems", "SermonTexts", "SermonTranslations", "SupplicationTranslations", "SupplicationTexts" };
        for (size_t i = 0; i < kTypes.size(); ++i) {
            const std::string suffix = std::string("/") + names[i];
            reporter.printRatio(std::string("search type ") + std::to_string(kTypes[i].type) + " (" + kTypes[i].name + ")",
                { "BM_BookSearch" + suffix, "BookSearch" }, { "BM_StringViewFind" + suffix, "string_view::find" });
        }
        reporter.printRatio("all five search types", { "BM_BookSearchAll", "BookSearch" },
            { "BM_StringViewFindAll", "string_view::find" });
    });
}
