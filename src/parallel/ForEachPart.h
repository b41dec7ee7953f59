// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace huestrand {

// How many threads work is shared out among at most: the machine's cores,
// up to eight, where more gain little beside the cost of starting them.
// Asked of the system once: every scan of a text asks, however short.
inline std::size_t MostThreads() {
    static const std::size_t most = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return most;
}

// Calls work(part) once for each part in 0..parts-1: part 0 on the calling
// thread once every other thread is started, each other on a thread of its own. A part that no
// thread can be started for (the system refuses one) is done on the calling thread, so the result
// never depends on how many threads there were. start is the seam that starts a thread.
template <typename Work, typename Start>
void ForEachPart(std::size_t parts, const Work& work, const Start& start) {
    std::vector<std::thread> threads;
    std::size_t started = 1;
    try {
        for (; started < parts; ++started)
            threads.push_back(start([&work, started] { work(started); }));
    } catch (const std::system_error&) {
    }
    if (parts > 0)
        work(std::size_t(0));
    for (std::size_t part = started; part < parts; ++part)
        work(part);
    for (std::thread& t : threads)
        t.join();
}

template <typename Work> void ForEachPart(std::size_t parts, const Work& work) {
    ForEachPart(parts, work, [](auto f) { return std::thread(std::move(f)); });
}

} // namespace huestrand
