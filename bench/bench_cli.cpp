// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// huestrand-cli: peak memory of the real program on a 10 MB input, and the
// time of the program's core in-process for each kind of work, beside the
// time of building the same code in memory and writing it at once.
#include "cli/Cli.h"
#include "gradient/Gradient.h"
#include "markup/CodeWriter.h"
#include "markup/MakeGradientCode.h"

#include "MixedText.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QTemporaryFile>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

constexpr qsizetype kTenMegabytes = 10 * 1000 * 1000;

// The kinds of text: mixed Latin and Cyrillic, then the three that every
// cluster of goes through the full rules.
enum TextKind { Mixed, Emoji, Chinese, Accents, kTextKinds };
constexpr const char* kTextKindNames[] = {"mixed", "emoji", "Chinese", "40000 accents a letter"};

const QByteArray& tenMegabyteText(int kind = Mixed) {
    static QByteArray texts[kTextKinds];
    QByteArray& text = texts[kind];
    if (text.isEmpty()) {
        QByteArray (*const makers[])(qsizetype) = {mixedText, emojiText, chineseText, accentedText};
        text = makers[kind](kTenMegabytes);
    }
    return text;
}

QTemporaryFile& tenMegabyteFile(int kind = Mixed) {
    static QTemporaryFile* files[kTextKinds] = {};
    if (!files[kind]) {
        files[kind] = new QTemporaryFile;
        if (files[kind]->open()) {
            files[kind]->write(tenMegabyteText(kind));
            files[kind]->flush();
        }
    }
    return *files[kind];
}

// What the program writes for the text: a final line break is its line end,
// written after the code, not a character of it.
qsizetype expectedOutputSize(const QByteArray& text) {
    const qsizetype lineEnd = text.endsWith("\r\n") ? 2 : text.endsWith('\n') ? 1 : 0;
    return huestrand::GradientCodeWriter(QByteArrayView(text).chopped(lineEnd),
                                         huestrand::colors::clBlack, huestrand::colors::clWhite,
                                         huestrand::CodeKind::HtmlDoubleQuoted,
                                         huestrand::TagKind::SpanTag)
               .totalSize() +
           lineEnd;
}

struct ChildRun {
    bool ok = false;
    long maxRssKb = 0;
    qint64 outputBytes = 0;
};

constexpr char kLaunchFlag[] = "--launch-huestrand-cli";
constexpr int kReportFd = 3;

// The child's ru_maxrss counts the memory of whatever process it was forked
// from, so the program is started by a fresh, small copy of this benchmark
// (see launchMain) rather than by this process, which holds the 10 MB text.
int launchMain(char** cliArgs) {
    const pid_t pid = fork();
    if (pid == 0) {
        close(kReportFd);
        execv(HUESTRAND_CLI_PATH, cliArgs);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return 1;
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    dprintf(kReportFd, "%ld %d\n", usage.ru_maxrss, exitCode); // KiB on Linux
    return 0;
}

// Runs the real program with stdin from a file (inputPath) or fed through a
// pipe (feed), drains its stdout through a pipe and returns its peak RSS.
ChildRun runProgram(const char* inputPath, const QByteArray* feed,
                    std::initializer_list<const char*> extraArgs = {}) {
    ChildRun run;
    int outPipe[2];
    int reportPipe[2];
    int inPipe[2] = {-1, -1};
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(reportPipe, O_CLOEXEC) != 0 ||
        (feed && pipe2(inPipe, O_CLOEXEC) != 0))
        return run;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inputPath)
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath, O_RDONLY, 0);
    else if (feed)
        posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, reportPipe[1], kReportFd);

    static char self[4096];
    const ssize_t selfLength = readlink("/proc/self/exe", self, sizeof self - 1);
    if (selfLength <= 0)
        return run;
    self[selfLength] = 0;
    std::vector<char*> argv{self, const_cast<char*>(kLaunchFlag),
                            const_cast<char*>(HUESTRAND_CLI_PATH)};
    for (const char* arg : extraArgs)
        argv.push_back(const_cast<char*>(arg));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(reportPipe[1]);
    if (feed)
        close(inPipe[0]);
    if (spawned != 0) {
        close(outPipe[0]);
        close(reportPipe[0]);
        if (feed)
            close(inPipe[1]);
        return run;
    }

    std::thread feeder;
    if (feed) {
        feeder = std::thread([fd = inPipe[1], feed] {
            const char* p = feed->constData();
            qsizetype left = feed->size();
            while (left > 0) {
                const ssize_t n = ::write(fd, p, std::size_t(left));
                if (n <= 0)
                    break;
                p += n;
                left -= n;
            }
            close(fd);
        });
    }
    std::unique_ptr<char[]> buffer(new char[1 << 16]);
    for (;;) {
        const ssize_t n = ::read(outPipe[0], buffer.get(), 1 << 16);
        if (n <= 0)
            break;
        run.outputBytes += n;
    }
    close(outPipe[0]);
    if (feeder.joinable())
        feeder.join();

    char report[64] = {};
    const ssize_t reportLength = ::read(reportPipe[0], report, sizeof report - 1);
    close(reportPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    int exitCode = -1;
    if (reportLength > 0 && std::sscanf(report, "%ld %d", &run.maxRssKb, &exitCode) == 2)
        run.ok = exitCode == 0;
    return run;
}

// Peak RSS of the program with next to no input: what Qt and the loader cost.
long baselineRssKb() {
    static const long kb = runProgram(nullptr, nullptr, {"ab"}).maxRssKb;
    return kb;
}

constexpr char kThreeStops[] = "#ff0000, #00ff00 40%, #0000ff";

void measurePeakMemory(benchmark::State& state, bool throughPipe, int kind,
                       std::initializer_list<const char*> args = {}) {
    const QByteArray& text = tenMegabyteText(kind);
    const QByteArray path = tenMegabyteFile(kind).fileName().toLocal8Bit();
    const qsizetype expected = expectedOutputSize(text);
    long peakKb = 0;
    for (auto _ : state) {
        const ChildRun run = throughPipe ? runProgram(nullptr, &text, args)
                                         : runProgram(path.constData(), nullptr, args);
        if (!run.ok || run.outputBytes != expected) {
            state.SkipWithError("huestrand-cli failed or wrote the wrong amount");
            return;
        }
        peakKb = std::max(peakKb, run.maxRssKb);
    }
    const long baseKb = baselineRssKb();
    state.SetLabel(QByteArray(throughPipe ? "stdin: pipe, " : "stdin: file, ")
                       .append(kTextKindNames[kind])
                       .append(args.size() > 0 ? ", three stops in oklch" : "")
                       .toStdString());
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["input_kb"] = double(text.size()) / 1024;
    state.counters["output_kb"] = double(expected) / 1024;
    state.counters["peak_rss_kb"] = double(peakKb);
    state.counters["baseline_rss_kb"] = double(baseKb);
    // What the run needs beyond an idle start, against the input it holds.
    state.counters["rss_above_baseline_kb"] = double(peakKb - baseKb);
    state.counters["output_rate"] = benchmark::Counter(
        double(expected) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Arg 0: stdin from a regular file; arg 1: stdin through a pipe.
void BM_CliPeakMemory10MB(benchmark::State& state) {
    measurePeakMemory(state, state.range(0) == 1, Mixed);
}

// The same with three stops in oklch: the colours come from the sampler.
void BM_CliPeakMemory10MBOklch(benchmark::State& state) {
    measurePeakMemory(state, state.range(0) == 1, Mixed,
                      {"--stops", kThreeStops, "--space", "oklch"});
}

// Memory must not grow with clusters that need the full rules: arg is the
// kind of text, stdin from a file.
void BM_CliPeakMemory10MBText(benchmark::State& state) {
    measurePeakMemory(state, false, int(state.range(0)));
}

// --decode of the default code of the 10 MB text (about 270 MB, stdin from a
// file): its time beside BM_CliPeakMemory10MB/0, which writes that code, and
// its peak memory beside the code's size. The first arg 1 adds --stats; the
// second is how many times the code follows itself in the input, so that the
// peak shows whether it grows with the code.
void BM_CliPeakMemoryDecode10MB(benchmark::State& state) {
    static std::map<qint64, std::pair<QTemporaryFile*, qsizetype>> files;
    const QByteArray& text = tenMegabyteText(Mixed);
    const qint64 times = state.range(1);
    auto& [file, codeBytes] = files[times];
    if (!file) {
        file = new QTemporaryFile;
        const QByteArray code = huestrand::MakeGradientCode(
            text, huestrand::colors::clBlack, huestrand::colors::clWhite,
            huestrand::CodeKind::HtmlDoubleQuoted, huestrand::TagKind::SpanTag);
        codeBytes = code.size() * times;
        if (file->open()) {
            for (qint64 k = 0; k < times; ++k)
                file->write(code);
            file->flush();
        }
    }
    const QByteArray path = file->fileName().toLocal8Bit();
    long peakKb = 0;
    for (auto _ : state) {
        const ChildRun run = state.range(0)
                                 ? runProgram(path.constData(), nullptr, {"--decode", "--stats"})
                                 : runProgram(path.constData(), nullptr, {"--decode"});
        if (!run.ok || run.outputBytes < text.size()) {
            state.SkipWithError("huestrand-cli --decode failed or wrote too little");
            return;
        }
        peakKb = std::max(peakKb, run.maxRssKb);
    }
    const long baseKb = baselineRssKb();
    state.SetLabel(state.range(0) ? "stdin: file, the default code of the mixed text, --stats"
                                  : "stdin: file, the default code of the mixed text");
    state.SetBytesProcessed(state.iterations() * codeBytes);
    state.counters["code_kb"] = double(codeBytes) / 1024;
    state.counters["peak_rss_kb"] = double(peakKb);
    state.counters["rss_above_baseline_kb"] = double(peakKb - baseKb);
}

constexpr char kFloorFlag[] = "--write-floor";

// The floor: this many bytes written to standard output from a small buffer,
// by a process started as the program is.
int writeFloorMain(const char* bytes) {
    static char buffer[64 * 1024];
    std::memset(buffer, 'x', sizeof buffer);
    for (long long left = std::atoll(bytes); left > 0;) {
        const ssize_t n =
            ::write(STDOUT_FILENO, buffer, std::size_t(std::min<long long>(left, sizeof buffer)));
        if (n <= 0)
            return 1;
        left -= n;
    }
    return 0;
}

// Wall time of one run of a program, stdin from a file and stdout to
// /dev/null, as a user's shell would start it; negative on failure.
double secondsOfRun(const char* program, const std::vector<std::string>& args,
                    const char* inputPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A path of the program against its reference, both on the 10 MB forum text
// and timed in turn in each iteration, so that the ratio holds however busy
// the machine is. The benchmark's time is the path's.
struct RatioCase {
    const char* name;
    std::vector<std::string> args;
    bool againstFloor = false;  // the reference: the write floor, not the default path
    bool onDefaultCode = false; // the path reads the default code of the text, not the text
    std::vector<std::string> referenceArgs = {}; // the reference's options; none: the default path
    // Other inputs than the forum text, of the path and of the reference,
    // and what the row measures.
    const QByteArray& (*input)() = nullptr;
    const QByteArray& (*referenceInput)() = nullptr;
    const char* label = nullptr;
};

// The path of a temporary file that holds the bytes, kept to the end.
QByteArray temporaryFileOf(const QByteArray& bytes) {
    auto* file = new QTemporaryFile;
    if (file->open()) {
        file->write(bytes);
        file->flush();
    }
    return file->fileName().toLocal8Bit();
}

const QByteArray& forumFile() {
    static const QByteArray path = temporaryFileOf(forumText(kTenMegabytes));
    return path;
}

// The default code of the forum text, which --decode reads back.
const QByteArray& forumCodeFile() {
    static const QByteArray path = temporaryFileOf(huestrand::MakeGradientCode(
        forumText(kTenMegabytes), huestrand::colors::clBlack, huestrand::colors::clWhite,
        huestrand::CodeKind::HtmlDoubleQuoted, huestrand::TagKind::SpanTag));
    return path;
}

// A million characters of terminal code in two srgb stops whose palette
// indices no search for stops finds again: --decode --stats pays for the
// whole search there.
QByteArray millionCharacterCode(huestrand::CodeKind kind) {
    static const QByteArray text(1000 * 1000, 'a');
    huestrand::CodeOptions options;
    options.kind = kind;
    huestrand::CodeWriter writer(text, *huestrand::ParseStops(u"#ca264e, #18b8ff"), options);
    QByteArray code;
    while (!writer.atEnd())
        code += writer.nextChunk();
    return code;
}

const QByteArray& ansi256MillionFile() {
    static const QByteArray path =
        temporaryFileOf(millionCharacterCode(huestrand::CodeKind::Ansi256));
    return path;
}

const QByteArray& ansiMillionFile() {
    static const QByteArray path = temporaryFileOf(millionCharacterCode(huestrand::CodeKind::Ansi));
    return path;
}

// A tenth of the default code's length, in code points.
std::string tenthOfDefaultLength() {
    const QByteArray text = forumText(kTenMegabytes);
    qsizetype textCodePoints = 0;
    for (const char c : text)
        textCodePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const qsizetype code = expectedOutputSize(text) - text.size() + textCodePoints;
    return std::to_string(code / 10);
}

// The program the ratios time: the one built beside this benchmark, or
// another build named by HUESTRAND_BENCH_CLI (an older one, side by side).
const char* ratioProgram() {
    const char* other = std::getenv("HUESTRAND_BENCH_CLI");
    return other && *other ? other : HUESTRAND_CLI_PATH;
}

void BM_CliRatio(benchmark::State& state, const RatioCase& c) {
    static char self[4096];
    const ssize_t selfLength = readlink("/proc/self/exe", self, sizeof self - 1);
    if (selfLength <= 0) {
        state.SkipWithError("cannot find this program");
        return;
    }
    self[selfLength] = 0;
    const QByteArray& input = forumFile();
    const std::string floorBytes = std::to_string(expectedOutputSize(forumText(kTenMegabytes)));
    const auto runs = [&] {
        const QByteArray& pathInput = c.input           ? c.input()
                                      : c.onDefaultCode ? forumCodeFile()
                                                        : input;
        const QByteArray& referenceInput = c.referenceInput ? c.referenceInput() : input;
        const double p = secondsOfRun(ratioProgram(), c.args, pathInput.constData());
        const double r =
            c.againstFloor
                ? secondsOfRun(self, {kFloorFlag, floorBytes}, input.constData())
                : secondsOfRun(ratioProgram(), c.referenceArgs, referenceInput.constData());
        return std::pair(p, r);
    };
    // One pair untimed first: a row run just after the input files are
    // written, or after another program, would pay for their page cache and
    // memory in its first iteration.
    if (const auto [p, r] = runs(); p < 0 || r < 0) {
        state.SkipWithError("a run failed");
        return;
    }
    double path = 0, reference = 0;
    for (auto _ : state) {
        const auto [p, r] = runs();
        if (p < 0 || r < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        state.SetIterationTime(p);
        path += p;
        reference += r;
    }
    state.counters["reference_ms"] = 1000 * reference / double(state.iterations());
    state.counters["ratio"] = path / reference;
    state.SetLabel(c.label           ? c.label
                   : c.againstFloor  ? "÷ writing the default code's bytes from a small buffer"
                   : c.onDefaultCode ? "the default code read back ÷ the default path writing it"
                   : c.referenceArgs.empty() ? "÷ the default path"
                                             : "÷ the same path without --stats");
}

// Swallows everything, so only the program's own work is timed.
class NullDevice : public QIODevice {
public:
    NullDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override { return size; }
};

void BM_RunCliInProcess(benchmark::State& state) {
    QByteArray text = mixedText(state.range(0));
    const qsizetype expected = expectedOutputSize(text);
    QByteArray errors;
    for (auto _ : state) {
        QBuffer in(&text);
        in.open(QIODevice::ReadOnly);
        QBuffer err(&errors);
        err.open(QIODevice::WriteOnly);
        NullDevice out;
        if (huestrand::RunCli({"huestrand-cli"}, in, out, err) != 0) {
            state.SkipWithError("RunCli failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["output_rate"] = benchmark::Counter(
        double(expected) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// One run of the program's core on an input held in memory.
bool runInProcess(const QList<QByteArray>& argv, QByteArray& input, NullDevice& out) {
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    QByteArray errors;
    QBuffer err(&errors);
    err.open(QIODevice::WriteOnly);
    return huestrand::RunCli(argv, in, out, err) == 0;
}

struct CliCase {
    const char* name;
    qsizetype inputBytes;
    QList<QByteArray> args;
    bool decode = false; // the input is the default code of that much text
};

void BM_RunCliCase(benchmark::State& state, const CliCase& c) {
    QByteArray input = mixedText(c.inputBytes);
    if (c.decode)
        input = huestrand::MakeGradientCode(
            input, huestrand::colors::clBlack, huestrand::colors::clWhite,
            huestrand::CodeKind::HtmlDoubleQuoted, huestrand::TagKind::SpanTag);
    const QList<QByteArray> argv = QList<QByteArray>{"huestrand-cli"} + c.args;
    qint64 written = 0;
    for (auto _ : state) {
        NullDevice out;
        if (!runInProcess(argv, input, out)) {
            state.SkipWithError("RunCli failed");
            return;
        }
        written = out.pos();
    }
    state.SetBytesProcessed(state.iterations() * input.size());
    state.counters["input_mb"] = double(input.size()) / 1e6;
    state.counters["output_mb"] = double(written) / 1e6;
}

// The reference for the default path: the whole code built in memory, then
// written in one go.
void BM_BuildInMemoryThenWrite(benchmark::State& state) {
    const QByteArray text = mixedText(state.range(0));
    for (auto _ : state) {
        const QByteArray code = huestrand::MakeGradientCode(
            text, huestrand::colors::clBlack, huestrand::colors::clWhite,
            huestrand::CodeKind::HtmlDoubleQuoted, huestrand::TagKind::SpanTag);
        NullDevice out;
        out.write(code);
        benchmark::DoNotOptimize(out.pos());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

} // namespace

BENCHMARK(BM_CliPeakMemory10MBOklch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildInMemoryThenWrite)->Arg(kTenMegabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliPeakMemory10MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliPeakMemoryDecode10MB)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CliPeakMemory10MBText)
    ->DenseRange(Emoji, Accents)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RunCliInProcess)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], kLaunchFlag) == 0)
        return launchMain(argv + 2);
    if (argc == 3 && std::strcmp(argv[1], kFloorFlag) == 0)
        return writeFloorMain(argv[2]);
    // A program that stops reading must not kill the feeding thread.
    std::signal(SIGPIPE, SIG_IGN);
    static const CliCase cases[] = {
        {"default/10MB", kTenMegabytes, {}},
        {"three_stops_oklch/10MB", kTenMegabytes, {"--stops", kThreeStops, "--space", "oklch"}},
        {"merge_0.02/1MB", 1000 * 1000, {"--merge", "0.02", "--stops", kThreeStops}},
        // The text is 765 000 code points: room for about 150 and 1 000 tags.
        {"max_length_770k/1MB", 1000 * 1000, {"--max-length", "770000", "--stops", kThreeStops}},
        {"max_length_800k/1MB", 1000 * 1000, {"--max-length", "800000", "--stops", kThreeStops}},
        {"decode/28MB", 1000 * 1000, {"--decode"}, true},
    };
    static const RatioCase ratios[] = {
        {"default_vs_floor", {}, true},
        {"ansi", {"--code", "ansi"}},
        {"ansi256", {"--code", "ansi256"}},
        {"template", {"--template", "&#{hex}{text}"}},
        {"skip_spaces_escape", {"--skip-spaces", "--escape"}},
        {"merge_0.02", {"--merge", "0.02"}},
        {"max_length_tenth", {"--max-length", tenthOfDefaultLength()}},
        {"merge_0.02_oklch", {"--merge", "0.02", "--space", "oklch"}},
        {"max_length_tenth_oklab", {"--max-length", tenthOfDefaultLength(), "--space", "oklab"}},
        {"decode", {"--decode"}, false, true},
        // --stats against the same path without it.
        {"default_stats", {"--stats"}},
        {"ansi_stats", {"--code", "ansi", "--stats"}, false, false, {"--code", "ansi"}},
        {"ansi256_stats", {"--code", "ansi256", "--stats"}, false, false, {"--code", "ansi256"}},
        {"template_stats",
         {"--template", "&#{hex}{text}", "--stats"},
         false,
         false,
         {"--template", "&#{hex}{text}"}},
        {"skip_spaces_stats", {"--skip-spaces", "--stats"}, false, false, {"--skip-spaces"}},
        {"merge_0.02_stats", {"--merge", "0.02", "--stats"}, false, false, {"--merge", "0.02"}},
        {"max_length_tenth_stats",
         {"--max-length", tenthOfDefaultLength(), "--stats"},
         false,
         false,
         {"--max-length", tenthOfDefaultLength()}},
        {"merge_0.02_oklch_stats",
         {"--merge", "0.02", "--space", "oklch", "--stats"},
         false,
         false,
         {"--merge", "0.02", "--space", "oklch"}},
        {"decode_stats_ansi256_1M",
         {"--decode", "--stats"},
         false,
         false,
         {"--decode", "--stats"},
         ansi256MillionFile,
         ansiMillionFile,
         "256-colour code read back ÷ the same text's 24-bit code"},
    };
    for (const RatioCase& c : ratios) {
        benchmark::RegisterBenchmark((std::string("BM_CliRatio/") + c.name).c_str(), BM_CliRatio, c)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
    }
    for (const CliCase& c : cases) {
        benchmark::RegisterBenchmark((std::string("BM_RunCliCase/") + c.name).c_str(),
                                     BM_RunCliCase, c)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
