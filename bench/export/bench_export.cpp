// Export of a large examinee list with a click log of 36 rows each: CSV,
// Excel and SPSS, each with its peak memory. The anchor is reading every
// exported row without writing it. Then the workbook alone at several zlib
// levels (0: the sheet's text without compressing it), the level the export
// uses being 1.
//
//   bench_export [examinees] [formats]   (default 100000 csv,xlsx,sav,levels)

#include "BenchFolder.h"
#include "BenchMeasure.h"
#include "data/RecordSource.h"
#include "export/ExportFile.h"
#include "export/ExportTable.h"
#include "export/XlsxFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for a count that is not a number; the folder, the log and every table below are
    // then built for that many examinees.
    const int n = argc >= 2 ? atoi(argv[1]) : 100000;
    BenchFolder folder(n);
    BenchFolder::fillLog(n);
    AnswerKey key {};
    QString error;
    // Everything below needs the answer key, so a key that will not load ends the bench with its
    // message on stderr and exit code 1.
    if (!LoadExportKey(QStringLiteral(PELORIN_CONTENT_DIR), &key, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // The peak is reset just before the two record sources open, so the peak printed for the open
    // covers only them.
    resetPeak();
    QElapsedTimer t;
    t.start();
    RecordSource ide, answers;
    ide.open(Database::File::Examinee, QStringLiteral("IDE"));
    answers.open(Database::File::Examinee, QStringLiteral("Answer"));
    const double open = msSince(t);
    const double openPeak = peakMb();
    std::printf("%d examinees\n", ide.rowCount());
    std::printf("  open IDE + Answer:            %8.1f ms, peak %6.1f MB\n", open, openPeak);
    // Kept outside the block because every format's and every level's processor time below is
    // divided by it to print its "x anchor".
    double anchorCpu = 0;
    {
        resetPeak();
        t.restart();
        double cpu = cpuMs();
        // The log is read and timed on its own, before the row loop, so the anchor's figure holds
        // only the reading of rows.
        AnswerLog::FinalLatencies latencies;
        if (!latencies.read(Database::connection(Database::File::Examinee), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("  read the log, %6d examinees: %8.1f ms, cpu %8.1f ms, peak %6.1f MB\n", latencies.examinees(),
            msSince(t), cpuMs() - cpu, peakMb());
        const ExportTable table(ide, answers, key, latencies);
        t.restart();
        cpu = cpuMs();
        QStringList cells;
        qint64 chars = 0;
        // The one list is handed to every row() call; chars sums the cell counts of all rows and
        // is printed as the number of cells.
        for (int r = 0; r < table.rowCount(); ++r) {
            table.row(r, &cells);
            chars += cells.size();
        }
        const double anchor = msSince(t);
        anchorCpu = cpuMs() - cpu;
        std::printf("  anchor, read every row:       %8.1f ms, cpu %8.1f ms (%lld cells in %d columns)\n", anchor,
            anchorCpu, chars, int(table.columns().size()));
    }
    std::printf("  each format: the log read and the file written\n");
    const struct
    {
        ExportFormat format;
        const char *name;
        double limit;
    } formats[] = { { ExportFormat::Csv, "csv", 2000 }, { ExportFormat::Xlsx, "xlsx", 10000 },
        { ExportFormat::Sav, "sav", 10000 } };
    // An empty list runs every format and the level sweep; "csv,levels", for example, runs the CSV
    // export and the sweep but neither xlsx nor sav.
    const QStringList only = argc >= 3 ? QString::fromLatin1(argv[2]).split(QLatin1Char(',')) : QStringList();
    for (const auto &f : formats) {
        if (!only.isEmpty() && !only.contains(QLatin1String(f.name)))
            continue;
        const QString path = folder.dir.filePath(QStringLiteral("export.") + QLatin1String(f.name));
        resetPeak();
        t.restart();
        double cpu = cpuMs();
        AnswerLog::FinalLatencies latencies;
        // The log read is inside the timed span, so each format's time includes it. Because &&
        // stops early, a failed read writes no file and leaves the read's message in error.
        const bool ok = latencies.read(Database::connection(Database::File::Examinee), &error)
            && ExportToFile(ExportTable(ide, answers, key, latencies), f.format, path, &error);
        const double ms = msSince(t);
        cpu = cpuMs() - cpu;
        // 1048576 bytes make one MB.
        std::printf("  %-4s %s  %8.1f ms, cpu %8.1f ms (limit %5.0f, %4.1fx anchor), peak %6.1f MB, %6.1f MB file\n",
            f.name, ok ? "ok  " : "FAIL", ms, cpu, f.limit, cpu / anchorCpu, peakMb(),
            QFileInfo(path).size() / 1048576.0);
        if (!ok)
            std::printf("       %s\n", qPrintable(error));
    }
    if (only.isEmpty() || only.contains(QLatin1String("levels"))) {
        AnswerLog::FinalLatencies latencies;
        latencies.read(Database::connection(Database::File::Examinee), &error);
        const ExportTable table(ide, answers, key, latencies);
        std::printf("  the workbook alone, by zlib level\n");
        // Each level truncates and rewrites the same file, so the size printed is that level's
        // workbook alone.
        for (const int level : { 0, 1, 2, 3, 6 }) {
            QFile file(folder.dir.filePath(QStringLiteral("level.xlsx")));
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            t.restart();
            const double cpu = cpuMs();
            const bool ok = WriteXlsx(table, &file, &error, level);
            // Closed before its size is read, so the printed size includes every byte written.
            file.close();
            const double used = cpuMs() - cpu;
            std::printf("  xlsx level %d %s  %8.1f ms, cpu %8.1f ms (%4.1fx anchor), %6.1f MB file\n", level,
                ok ? "ok  " : "FAIL", msSince(t), used, used / anchorCpu, file.size() / 1048576.0);
        }
    }
    return 0;
}
