// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The refresh a user waits for: UpdateCode through the main window, with the
// code box taking the text and painting it, for inputs of 2 KB, 100 KB, 1 MB.
#include "markup/CodeWriter.h"
#include "markup/DecodeCode.h"
#include "markup/MakeGradientCode.h"
#include "MixedText.h"
#include "ui/GradientPanel.h"
#include "ui/Unit1.h"
#include "widgets/Fonts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>

#include <chrono>
#include <functional>
#include <memory>

namespace {

// The shared benchmark text; with its line breaks, or as one paragraph (the
// hardest case for a wrapping text box).
QString mixedText(qsizetype bytes, bool lines) {
    QByteArray text = ::mixedText(bytes);
    if (!lines)
        text.replace('\r', ' ').replace('\n', ' ');
    return QString::fromUtf8(text);
}

// Peak resident memory since the last reset, in MiB.
double peakRssMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

void resetPeakRss() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Window {
    QTemporaryDir dir;
    std::unique_ptr<huestrand::TForm1> form;
    QPlainTextEdit* ish = nullptr;
    QPlainTextEdit* code = nullptr;

    Window() {
        form = std::make_unique<huestrand::TForm1>(nullptr, dir.filePath("Huestrand.reg"));
        form->show();
        QCoreApplication::processEvents();
        ish = form->findChild<QPlainTextEdit*>(QStringLiteral("Ish"));
        code = form->findChild<QPlainTextEdit*>(QStringLiteral("Code"));
    }

    // What a timer tick costs the user: regenerate, let the box lay out, paint.
    void refresh() {
        form->UpdateCode();
        QCoreApplication::processEvents();
        code->viewport()->repaint();
    }
};

void BM_UpdateCodeWithCodeBox(benchmark::State& state) {
    Window w;
    w.ish->setPlainText(mixedText(state.range(0), state.range(1) != 0));
    for (auto _ : state)
        w.refresh();
    state.counters["code_chars"] = double(w.code->document()->characterCount());
}

// The generator alone, for the share the code box adds.
void BM_GeneratorOnly(benchmark::State& state) {
    const QByteArray text = mixedText(state.range(0), state.range(1) != 0).toUtf8();
    for (auto _ : state) {
        QByteArray code = huestrand::MakeGradientCode(
            text, huestrand::colors::clBlack, huestrand::colors::clWhite,
            huestrand::CodeKind::HtmlDoubleQuoted, huestrand::TagKind::SpanTag);
        benchmark::DoNotOptimize(code.data());
    }
}

// The two text widgets Qt offers, taking the same code with word wrap on.
template <typename Edit> void BM_CodeBoxKind(benchmark::State& state) {
    const QString code = QString::fromUtf8(huestrand::MakeGradientCode(
        mixedText(state.range(0), state.range(1) != 0).toUtf8(), huestrand::colors::clBlack,
        huestrand::colors::clWhite, huestrand::CodeKind::HtmlDoubleQuoted,
        huestrand::TagKind::SpanTag));
    Edit edit;
    edit.setReadOnly(true);
    edit.setFont(QFont(QStringLiteral("Courier New"), 10));
    edit.resize(306, 113);
    edit.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        edit.setPlainText(code);
        QCoreApplication::processEvents();
        edit.viewport()->repaint();
    }
}

// A megabyte pasted into the input box, then one timer tick: the memory the
// process needs at its peak.
void BM_Paste1MiBPeakMemory(benchmark::State& state) {
    Window w;
    const QString text = mixedText(1 << 20, state.range(0) != 0);
    QGuiApplication::clipboard()->setText(text);
    double peak = 0;
    for (auto _ : state) {
        w.ish->clear();
        w.code->clear();
        QCoreApplication::processEvents();
        resetPeakRss();
        w.ish->paste();
        w.refresh();
        peak = peakRssMiB();
    }
    state.counters["peak_rss_MiB"] = peak;
    state.counters["code_chars"] = double(w.code->document()->characterCount());
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same tick with the side panel open: the code box, the preview drawn
// and the length, for a gradient of three stops in OKLab. Each iteration
// then times a fixed reference that no code of ours touches: Qt alone
// showing the 2 KB text as plain text in a browser of the preview's size
// and font. `ratio`, the tick over the reference, holds however busy the
// machine is, and compares the rows with one another.
void BM_UpdateCodeWithPreview(benchmark::State& state) {
    Window w;
    w.form->setPanelOpen(true);
    w.form->panel()->setMiddleStops({{huestrand::RgbColor(255, 0, 0), 50}});
    w.form->panel()->setSettings([] {
        huestrand::PanelSettings s;
        s.colorSpace = QStringLiteral("oklab");
        return s;
    }());
    const QString text = mixedText(state.range(0), state.range(1) != 0);
    w.ish->setPlainText(text);
    QTextBrowser* preview = w.form->panel()->preview();
    const QString referenceText = mixedText(2 << 10, true);
    QTextBrowser plain;
    plain.setFont(preview->font());
    plain.resize(preview->size());
    plain.show();
    QCoreApplication::processEvents();
    double tick = 0, reference = 0;
    for (auto _ : state) {
        const double t = secondsOf([&] {
            w.refresh();
            preview->viewport()->repaint();
        });
        state.SetIterationTime(t);
        tick += t;
        reference += secondsOf([&] {
            plain.setPlainText(referenceText);
            QCoreApplication::processEvents();
            plain.viewport()->repaint();
        });
    }
    state.counters["code_chars"] = double(w.code->document()->characterCount());
    state.counters["reference_ms"] = 1000 * reference / double(state.iterations());
    state.counters["ratio"] = tick / reference;
}

// Reading a megabyte of gradient code back into text and stops.
void BM_ReadBack1MiB(benchmark::State& state) {
    // A tag or so per character: an eighth of the size in text is plenty.
    const QByteArray text = mixedText(state.range(0) / 8, true).toUtf8();
    huestrand::Gradient gradient = huestrand::Gradient::TwoColor(huestrand::RgbColor(255, 0, 0),
                                                                 huestrand::RgbColor(0, 0, 255));
    gradient.stops.insert(1, {huestrand::RgbColor(0, 160, 0), 50.0});
    huestrand::CodeOptions options;
    options.kind = huestrand::CodeKind(state.range(1));
    QByteArray code = huestrand::MakeCode(text, gradient, options).code;
    // As much code as asked for, from as much text as makes it.
    const QByteArray close = options.kind == huestrand::CodeKind::BBCode ? "[/color]" : "</span>";
    code.truncate(code.lastIndexOf(close, state.range(0) - close.size()) + close.size());
    for (auto _ : state) {
        auto decoded = huestrand::DecodeGradientCode(code);
        huestrand::Gradient stops = huestrand::StopsForDecoded(*decoded);
        benchmark::DoNotOptimize(stops.stops.data());
    }
    state.counters["code_MiB"] = double(code.size()) / (1 << 20);
}

// Args: input bytes, 1 for text with line breaks / 0 for one paragraph.
void sizes(benchmark::internal::Benchmark* b) {
    for (int lines : {1, 0})
        for (int bytes : {2 << 10, 100 << 10, 1 << 20})
            b->Args({bytes, lines});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_UpdateCodeWithCodeBox)->Apply(sizes);
BENCHMARK(BM_GeneratorOnly)->Apply(sizes);
BENCHMARK(BM_UpdateCodeWithPreview)
    ->Args({2 << 10, 1})
    ->Args({100 << 10, 1})
    ->Args({100 << 10, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBack1MiB)
    ->Args({1 << 20, int(huestrand::CodeKind::HtmlDoubleQuoted)})
    ->Args({1 << 20, int(huestrand::CodeKind::BBCode)})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CodeBoxKind, QPlainTextEdit)
    ->Args({1 << 20, 1})
    ->Args({1 << 20, 0})
    ->Unit(benchmark::kMillisecond);
// QTextEdit with one megabyte-long paragraph had not finished after minutes,
// so only the text with line breaks is measured for it.
BENCHMARK_TEMPLATE(BM_CodeBoxKind, QTextEdit)->Args({1 << 20, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste1MiBPeakMemory)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    huestrand::InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
