// Reading and writing INI files of 5,000, 20,000 and 50,000 lines (a CSV mapping file holds one line per value it
// maps) through the INI class: every key of the section read with its value, then the section written anew key by
// key and the file saved. Baseline: reading the file's bytes and splitting them into lines. The goal is 50,000
// lines in at most 1 s, the time growing with the lines, not with their square.
//
//   cmake --build build --target ini_bench && build/bench/ini_bench
#include "BenchZeit.h"

#include "base/IniFile.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using verko::bench::Clock;
using verko::bench::Median;
using verko::bench::Seit;

void Schreibe(const QString& datei, int zeilen) {
    QFile file(datei);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("[Optionen]\r\nSameAdress=1\r\n\r\n[Zuordnung_Staat]\r\n");
    for (int i = 0; i < zeilen; ++i)
        file.write(QStringLiteral("Wert %1=Staat %2\r\n").arg(i).arg(i % 200).toUtf8());
}

} // namespace

int main() {
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("zuordnung.ini"));
    std::printf("%-8s %12s %12s %12s %8s\n", "lines", "read [ms]", "write [ms]", "base [ms]", "ratio");
    double vorher = 0;
    int vorherZeilen = 0;
    for (int zeilen : {5000, 20000, 50000}) {
        std::vector<double> lesen, schreiben, basis;
        for (int lauf = 0; lauf < 5; ++lauf) {
            Schreibe(datei, zeilen);
            auto start = Clock::now();
            {
                QFile file(datei);
                file.open(QIODevice::ReadOnly);
                const QList<QByteArray> teile = file.readAll().split('\n');
                if (teile.size() < zeilen)
                    return 1;
            }
            basis.push_back(Seit(start));
            start = Clock::now();
            QStringList werte;
            {
                TIniFile ini(datei);
                werte = ini.ReadSectionValues(QStringLiteral("Zuordnung_Staat"));
            }
            lesen.push_back(Seit(start));
            if (werte.size() != zeilen)
                return 1;
            start = Clock::now();
            {
                TIniFile ini(datei);
                ini.EraseSection(QStringLiteral("Zuordnung_Staat"));
                for (const QString& zeile : werte)
                    ini.WriteString(QStringLiteral("Zuordnung_Staat"), zeile.section(u'=', 0, 0),
                                    zeile.section(u'=', 1));
                ini.UpdateFile();
            }
            schreiben.push_back(Seit(start));
        }
        const double zeit = Median(lesen) + Median(schreiben);
        std::printf("%-8d %12.1f %12.1f %12.1f %8.1f", zeilen, 1000 * Median(lesen), 1000 * Median(schreiben),
                    1000 * Median(basis), zeit / Median(basis));
        if (vorherZeilen > 0)
            std::printf("   growth exponent %.2f", std::log(zeit / vorher) / std::log(double(zeilen) / vorherZeilen));
        std::printf("\n");
        vorher = zeit;
        vorherZeilen = zeilen;
    }
    return 0;
}
