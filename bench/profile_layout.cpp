// Laying out a design profile against building the same widgets by hand: a
// 30-element profile (a column of five rows, 24 leaves, each leaf an image, a
// text and a button) laid out into views with its styles looked up by name,
// 1,000 times, against 1,000 builds of the same widget tree with plain QWidget
// and QLabel calls and frames known in advance. Prints the time per build of
// each and the ratio.

#include "gen/DesignFilesGenerator.h"
#include "platform/PersianFonts.h"
#include "platform/PlatformPaths.h"
#include "toolkit/NorvikProfileManager.h"
#include "toolkit/NorvikStyleManager.h"
#include "toolkit/ProfileMaker.h"

#include "support/OffscreenApplication.h"
#include "support/PeerRatioReporter.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kRows = 5;
constexpr int kIterations = 1000;
constexpr int kWidth = 320;
constexpr int kHeight = 460;
constexpr int kLeafWidth = 60;
constexpr int kLeafHeight = 30;
constexpr int kLeafMargin = 4;

// Rows of 5, 5, 5, 5 and 4 leaves: with the column and the rows, 30 elements.
int leavesInRow(int row) { return row == kRows - 1 ? 4 : 5; }

QString leafText(int row, int leaf) { return QStringLiteral("گزینه %1-%2").arg(row).arg(leaf); }

QString profilesText()
{
    QString rows;
    for (int row = 0; row < kRows; ++row) {
        QString leaves;
        for (int leaf = 0; leaf < leavesInRow(row); ++leaf)
            leaves += QStringLiteral("<i name='l%1' style='leaf' text='%2' commandid='%3'/>")
                          .arg(leaf).arg(leafText(row, leaf)).arg(row * 10 + leaf);
        rows += QStringLiteral("<row style='row'>%1</row>").arg(leaves);
    }
    return QStringLiteral("<profiles><profile name='grid' style='grid'>%1</profile></profiles>").arg(rows);
}

QString stylesText()
{
    return QStringLiteral("<styles><style name='grid' width='100%' paddingTop='2' paddingLeft='2'/>"
                          "<style name='row' width='100%' height='36'/>"
                          "<style name='leaf' width='%1' height='%2' marginLeft='%3' marginTop='3' fontSize='14'"
                          " textColor='#203040' align='center'/></styles>")
        .arg(kLeafWidth).arg(kLeafHeight).arg(kLeafMargin);
}

// A resources folder holding the two design files, made once for the run.
class DesignFolder {
public:
    DesignFolder()
    {
        write(QStringLiteral("profiletest.x"), buildDesignFile(profilesText()));
        write(QStringLiteral("styletest.x"), buildDesignFile(stylesText()));
        PlatformPaths::instance().setResourcesDir(m_folder.path());
        PlatformPaths::instance().setDocumentsDir(m_folder.path());
    }

private:
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_folder.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QTemporaryDir m_folder;
};

void BM_ProfileLayout(benchmark::State& state)
{
    const NorvikProfileElementPtr profile = NorvikProfileManager::getInstance().findProfile(QStringLiteral("grid"));
    if (!profile || !NorvikStyleManager::getInstance().findStyle(QStringLiteral("leaf"))) {
        state.SkipWithError("the design files did not load");
        return;
    }
    const NorvikScopePtr scope = NorvikLocalVariableProvidor::init();
    for (auto _ : state) {
        auto parent = std::make_unique<UIView>();
        parent->setFrame(QRectF(0, 0, kWidth, 0));
        benchmark::DoNotOptimize(ProfileMaker::initAsProfileName(parent.get(), *profile, kWidth, kHeight, 0, scope, nullptr, 0));
    }
}

QLabel* textLabel(QWidget* parent, const QString& text, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setLayoutDirection(Qt::RightToLeft);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x20, 0x30, 0x40));
    label->setPalette(palette);
    label->setGeometry(0, 0, kLeafWidth, kLeafHeight);
    return label;
}

// The tree the layout builds, written out: per container a background label
// and an inner plane; per leaf an image label, a text label and a button area.
void buildByHand(QWidget* parent, const QFont& font)
{
    auto* column = new QWidget(parent);
    new QLabel(column);
    auto* inner = new QWidget(column);
    inner->move(2, 2);
    int y = 0;
    for (int row = 0; row < kRows; ++row) {
        auto* rowView = new QWidget(inner);
        new QLabel(rowView);
        auto* rowInner = new QWidget(rowView);
        int x = 0;
        for (int leaf = 0; leaf < leavesInRow(row); ++leaf) {
            auto* item = new QWidget(rowInner);
            new QLabel(item);
            textLabel(item, QChar(0x200F) + leafText(row, leaf), font);
            new QWidget(item);
            item->setGeometry(x + kLeafMargin, 3, kLeafWidth, kLeafHeight);
            x += kLeafMargin + kLeafWidth;
        }
        rowInner->setGeometry(0, 0, kWidth, 36);
        rowView->setGeometry(0, y, kWidth, 36);
        y += 36;
    }
    inner->resize(kWidth - 2, y);
    column->setGeometry(0, 0, kWidth, y + 2);
    parent->resize(kWidth, y + 2);
}

void BM_QWidgetByHand(benchmark::State& state)
{
    const QFont font = PersianFonts::byekan(14);
    for (auto _ : state) {
        auto parent = std::make_unique<QWidget>();
        buildByHand(parent.get(), font);
        benchmark::DoNotOptimize(parent.get());
    }
}

BENCHMARK(BM_ProfileLayout)->Iterations(kIterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QWidgetByHand)->Iterations(kIterations)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    OffscreenApplication app(argc, argv);
    PersianFonts::install();
    DesignFolder design;
    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        reporter.printRatio("profile layout (30 elements, " + std::to_string(kIterations) + " builds each)",
            { "BM_ProfileLayout", "profile" }, { "BM_QWidgetByHand", "by hand" });
    });
}
