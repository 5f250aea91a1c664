// Runs the file readers on the largest inputs the start lets through (a
// megabyte of separators, of line ends, of spaces) under an address-space
// limit a little above what the process holds before: a reader that makes a
// text of every piece (24 bytes each, a million of them) runs out of memory
// and the probe fails. Prints the peak resident size for the record.
//   Usage: zel_memory_probe BUDGET_MIB
#include "cell.h"
#include "keptcountdowns.h"
#include "paramfile.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/resource.h>

namespace {

// The process's address space now, in bytes.
long long addressSpace() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    return statm.readAll().split(' ').value(0).toLongLong() * 4096;
}

constexpr qsizetype kMegabyte = 1024 * 1024;

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    // The inputs first, outside the budget: the start reads up to this much.
    const QByteArray bars(kMegabyte, '|'), colons = "1:" + QByteArray(kMegabyte - 2, ':'),
                                           lineEnds = "1:2" + QByteArray(kMegabyte - 3, '\n');
    const QByteArray head = QByteArray("ZeL d\xc3\xa9") + "comptes 2\n";
    const QByteArray keptLines = head + QByteArray(kMegabyte - head.size() - 4, '\n') + "fin\n";
    const QByteArray keptSpaces =
        head + "T0" + QByteArray(kMegabyte - head.size() - 7, ' ') + "\nfin\n";
    const QByteArray windowFields = "1:2\r\n3:4: \r\n" + QByteArray(kMegabyte - 12, ':');

    const long long budget = std::atoll(argv[1]) * kMegabyte;
    const rlimit limit{rlim_t(addressSpace() + budget), rlim_t(addressSpace() + budget)};
    if (addressSpace() < 0 || setrlimit(RLIMIT_AS, &limit) != 0) return 3;
    try {
        for (const QByteArray* file : {&bars, &colons, &lineEnds, &windowFields}) {
            zel::VillesGrid villes;
            zel::UnitesGrid unites;
            zel::FenetresGrid fenetres;
            if (zel::ParseParam(*file, {villes, unites, fenetres}).isEmpty()) return 4;
        }
        for (const QByteArray* file : {&keptLines, &keptSpaces}) {
            int dropped = 0;
            if (!zel::readKeptCountdowns(*file, &dropped) || dropped == 0) return 5;
        }
    } catch (const std::bad_alloc&) {
        std::fputs("memory_probe: out of memory\n", stderr);
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident size: %ld KiB\n", usage.ru_maxrss);
    return 0;
}
