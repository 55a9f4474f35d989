/*
 * Measures a report engine on a generated report: the layout, the export to PDF, XLS, HTML and
 * RTF, and the painting of one page. bigReport assembles the sections and hands out the rows
 * through callbacks, which keep their position in counters on the heap. The layout benchmark
 * builds a new report in each iteration, while the exports and the painting take their pages from
 * the static report in bigPages. Since painting needs a Qt platform, main chooses the offscreen
 * one before it creates the application.
 */
#include "platform/report/Export.h"
#include "platform/report/Report.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString amountFormat = QStringLiteral("#,###,##0.00;-,#,###,##0.00;0.00");

// Unbound rows under three nested groups with header sums, a sub-report of three lines
// under every tenth row.
std::unique_ptr<report::Report> bigReport(int rows)
{
    auto r = std::make_unique<report::Report>();
    // Shared with the callback, which outlives this function. It only counts upwards, so the rows
    // are handed out once per report built.
    auto next = std::make_shared<int>(0);
    // The callbacks are stored in the report and refer back to it. The reference stays good when
    // the unique_ptr is returned, because the Report itself does not move.
    report::Report& rr = *r;
    r->dataInitialize = [&rr] {
        for (const char* f : {"fun", "sub", "grp", "opis", "kwota"})
            rr.addField(QString::fromLatin1(f));
    };
    // eof is cleared only when a row has been set; returning without touching it ends the data.
    r->fetchData = [&rr, next, rows](bool& eof) {
        const int i = (*next)++;
        if (i >= rows)
            return;
        // Each key is a coarser division of the same index, so the groups nest: row 4321 has fun
        // 2, sub 21 and grp 216. A grp has 20 rows, a sub ten grps, a fun ten subs.
        rr.setField(QStringLiteral("fun"), QString::number(i / 2000));
        rr.setField(QStringLiteral("sub"), QString::number(i / 200));
        rr.setField(QStringLiteral("grp"), QString::number(i / 20));
        rr.setField(QStringLiteral("opis"), QStringLiteral("Paragraf %1 zakup materiałów i wyposażenia").arg(i));
        rr.setField(QStringLiteral("kwota"), Currency::fromUnits(std::int64_t(i) * 12345));
        eof = false;
    };
    for (const char* g : {"fun", "sub", "grp"}) {
        auto& h = r->addGroup(QStringLiteral("hdr") + QString::fromLatin1(g), QString::fromLatin1(g),
                              QStringLiteral("ft") + QString::fromLatin1(g), 300);
        h.addTextBox(QStringLiteral("sym"), 0, 0, 1000, 300, QString::fromLatin1(g));
        // The columns start at 4000, 5600, 7200 and 8800, the same places as the amounts in the
        // detail section, so the sums stand above them.
        for (int c = 0; c < 4; ++c) {
            auto& s = h.addTextBox(QStringLiteral("sum%1").arg(c), 4000 + c * 1600, 0, 1600, 300, QStringLiteral("kwota"));
            s.summary = report::Summary::GroupSum;
            s.outputFormat = amountFormat;
            s.alignment = report::Align::Right;
            s.border = true;
        }
    }
    auto sub = std::make_shared<report::Report>();
    auto subNext = std::make_shared<int>(0);
    // A plain reference again: a shared_ptr captured in the report's own callback would keep the
    // report alive for ever.
    report::Report& sr = *sub;
    // The same sub-report is printed under many rows. Without this reset it would have lines for
    // the first of them only.
    sub->reportStart = [subNext] { *subNext = 0; };
    sub->fetchData = [&sr, subNext](bool& eof) {
        // The old value is tested and the raised one printed, which gives zadanie 1, 2 and 3
        // before the fourth call ends the data.
        if ((*subNext)++ >= 3)
            return;
        sr.setField(QStringLiteral("opis"), QStringLiteral("zadanie %1").arg(*subNext));
        eof = false;
    };
    sub->detail().height = 250;
    sub->detail().addTextBox(QStringLiteral("o"), 500, 0, 3000, 250, QStringLiteral("opis"));
    auto& det = r->detail();
    det.height = 300;
    det.canGrow = true;
    det.addTextBox(QStringLiteral("opis"), 1000, 0, 3000, 300, QStringLiteral("opis")).border = true;
    for (int c = 0; c < 4; ++c) {
        auto& k = det.addTextBox(QStringLiteral("k%1").arg(c), 4000 + c * 1600, 0, 1600, 300, QStringLiteral("kwota"));
        k.outputFormat = amountFormat;
        k.alignment = report::Align::Right;
        k.border = true;
    }
    // Placed at 300, just below the section's own height, so a visible sub-report needs canGrow to
    // have room.
    det.addSubReport(QStringLiteral("SubReport"), 0, 300, 8000, sub);
    // Sets the flag both ways for each row, since the section is reused and would otherwise keep
    // the last state.
    det.format = [&rr](report::Section& s) { s[QStringLiteral("SubReport")].visible = rr.rowIndex() % 10 == 0; };
    r->pageFooter().height = 300;
    r->pageFooter().addTextBox(QStringLiteral("fldPage"), 0, 0, 1000, 300).summary = report::Summary::PageNumber;
    auto& total = r->reportFooter();
    total.height = 300;
    total.addTextBox(QStringLiteral("all"), 4000, 0, 1600, 300, QStringLiteral("kwota")).summary = report::Summary::GrandTotal;
    return r;
}

void BM_Layout(benchmark::State& state)
{
    for (auto _ : state) {
        // A new report each time because a run uses up the row counter. Its construction is
        // therefore timed too.
        auto r = bigReport(int(state.range(0)));
        benchmark::DoNotOptimize(r->run().pages.size());
    }
    state.SetComplexityN(state.range(0));
}
// The sizes let the library fit the times to a linear curve, which shows whether the layout grows
// faster than the rows.
BENCHMARK(BM_Layout)->Arg(3000)->Arg(30000)->Arg(32767)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

const report::PageCollection& bigPages()
{
    // Static, so the report is built on the first call and outlives the reference handed to the
    // callers.
    static auto r = bigReport(32767);
    return r->run();
}

using Writer = report::ExportStatus (*)(const report::PageCollection&, const QString&);

void BM_Export(benchmark::State& state, Writer Write, const char* name)
{
    const auto& pages = bigPages();
    QTemporaryDir dir;
    for (auto _ : state)
        benchmark::DoNotOptimize(Write(pages, dir.filePath(QString::fromLatin1(name))).ok);
}
BENCHMARK_CAPTURE(BM_Export, pdf, &report::exportPdf, "r.pdf")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, xls, &report::exportXls, "r.xls")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, html, &report::exportHtml, "r.html")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, rtf, &report::exportRtf, "r.rtf")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PaintPage(benchmark::State& state)
{
    const auto& page = bigPages().pages[3];
    QImage image(1240, 1754, QImage::Format_RGB32);  // A4 at 150 dpi
    for (auto _ : state) {
        QPainter p(&image);
        // Report units are 1440 to the inch, so a column 1600 wide becomes 1600 * 150 / 1440,
        // about 167 pixels. The painter is new in each iteration, so the scale does not build up.
        p.scale(150.0 / 1440, 150.0 / 1440);
        report::paintPage(p, page);
    }
}
BENCHMARK(BM_PaintPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin in the application's constructor, so this must come first. No
    // display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
