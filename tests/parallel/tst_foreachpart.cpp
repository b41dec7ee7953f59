// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "parallel/ForEachPart.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

using namespace huestrand;

// Runs ForEachPart with a start callback that hands out a limited number of threads, and checks
// that the work is still done in full. The data rows give the part count and the thread limit; the
// test counts the runs of each part and notes the thread it ran on. From these it checks how many
// threads started and how many parts fell to the caller.
class TestForEachPart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyPartOnce_data();
    void everyPartOnce();
};

void TestForEachPart::everyPartOnce_data() {
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("threadsGiven"); // how many the system starts; -1: all
    QTest::newRow("one part") << 1 << -1;
    QTest::newRow("eight parts, threads for all") << 8 << -1;
    QTest::newRow("eight parts, no thread") << 8 << 0;
    QTest::newRow("eight parts, three threads") << 8 << 3;
    QTest::newRow("no part") << 0 << -1;
}

// Each part is done once, on the caller's thread where the system refuses
// a thread, so the result is the same however many could start.
void TestForEachPart::everyPartOnce() {
    QFETCH(int, parts);
    QFETCH(int, threadsGiven);
    // The slot past the last part must stay 0, which shows that the index equal to parts was not
    // handed out.
    std::vector<std::atomic<int>> done(std::size_t(parts + 1));
    std::vector<std::thread::id> where(std::size_t(parts + 1));
    int started = 0;
    const auto start = [&](auto f) {
        if (threadsGiven >= 0 && started >= threadsGiven)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        ++started;
        return std::thread(std::move(f));
    };
    ForEachPart(
        std::size_t(parts),
        [&](std::size_t part) {
            ++done[part];
            where[part] = std::this_thread::get_id();
        },
        start);
    for (int part = 0; part < parts; ++part)
        QCOMPARE(done[std::size_t(part)].load(), 1);
    QCOMPARE(done[std::size_t(parts)].load(), 0);
    if (parts > 0)
        QCOMPARE(where[0], std::this_thread::get_id());
    const int onCaller =
        int(std::count(where.begin(), where.begin() + parts, std::this_thread::get_id()));
    // With 8 parts and 3 threads, min(3, 7) = 3 start and 8 - 3 = 5 parts run on the caller.
    const int expectedThreads =
        threadsGiven < 0 ? std::max(parts - 1, 0) : std::min(threadsGiven, std::max(parts - 1, 0));
    QCOMPARE(started, expectedThreads);
    QCOMPARE(onCaller, parts - expectedThreads);
}

QTEST_GUILESS_MAIN(TestForEachPart)
#include "tst_foreachpart.moc"
