// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/Cli.h"

#include "choices/CodeSettings.h"
#include "choices/TerminalEscapes.h"
#include "cli/CliOptions.h"
#include "cli/CliPresets.h"
#include "cli/CliWords.h"
#include "cli/DecodeInput.h"
#include "cli/LegibilityFigures.h"
#include "color/WebColor.h"
#include "markup/CodeStream.h"
#include "markup/DecodeCode.h"
#include "unicode/GraphemeClusters.h"
#include "unicode/Utf8.h"

#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QLocale>
#include <QString>

#include <cmath>
#include <cstring>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>

namespace huestrand {
namespace {

constexpr char kProgram[] = "huestrand-cli";

// Input is read in chunks of at least this size.
constexpr qsizetype kChunkSize = 64 * 1024;

void report(QIODevice& err, const QString& message) {
    // A message must stay one line whatever the value it quotes.
    QString line = QLatin1String(kProgram) + QLatin1String(": ") + message;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    err.write(line.toUtf8() + '\n');
}

bool writeAll(QIODevice& out, const char* data, qsizetype size) {
    while (size > 0) {
        const qint64 written = out.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= qsizetype(written);
    }
    return true;
}

bool flushed(QIODevice& out) {
    auto* file = qobject_cast<QFileDevice*>(&out);
    return !file || file->flush();
}

int outputFailed(QIODevice& out, QIODevice& err) {
    report(err, CliWords::tr("не записать в стандартный вывод: %1").arg(out.errorString()));
    return CliOutputFailed;
}

// The end of every output: what is still buffered must reach it too.
int finishOutput(QIODevice& out, QIODevice& err) {
    return flushed(out) ? CliSuccess : outputFailed(out, err);
}

// A line of figures on standard error; it is output asked for, so losing it
// fails the run like losing the code (there is nowhere to say so).
int writeFigures(QIODevice& err, const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    return writeAll(err, bytes.constData(), bytes.size()) && flushed(err) ? CliSuccess
                                                                          : CliOutputFailed;
}

int writeWhole(QIODevice& out, QIODevice& err, const QByteArray& bytes) {
    if (!writeAll(out, bytes.constData(), bytes.size()))
        return outputFailed(out, err);
    return finishOutput(out, err);
}

// Fresh memory costs a fault a page as it is first written, more than the
// read that fills it: a long text's buffer goes in huge pages where the
// system has them, a fault for each 2 MiB.
void adviseHugePages(QByteArray& buffer) {
#ifdef MADV_HUGEPAGE
    constexpr qsizetype kWorthIt = qsizetype(4) << 20;
    if (buffer.capacity() < kWorthIt)
        return;
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const auto from = quintptr(buffer.constData());
    const quintptr begin = (from + page - 1) & ~(page - 1);
    const quintptr end = (from + quintptr(buffer.capacity())) & ~(page - 1);
    // Only advice: where it is not taken, the pages come as they always do.
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(buffer);
#endif
}

// All of a device, or nothing when reading fails. What the device says it
// holds (a regular file its size) is read into one buffer, with a byte to
// spare for the read that finds the end.
std::optional<QByteArray> readAllOf(QIODevice& in) {
    QByteArray data;
    data.reserve(qMax<qsizetype>(kChunkSize, qsizetype(in.bytesAvailable()) + 1));
    adviseHugePages(data);
    for (;;) {
        const qsizetype at = data.size();
        const qsizetype spare = data.capacity() - at;
        const qsizetype room = spare > 0 ? spare : qMax<qsizetype>(kChunkSize, at / 2);
        data.resize(at + room);
        const qint64 n = in.read(data.data() + at, room);
        if (n < 0)
            return std::nullopt;
        data.resize(at + qsizetype(n));
        if (n == 0)
            break;
    }
    data.squeeze();
    return data;
}

// The text and the line end that follows the code.
struct Text {
    QByteArray bytes;
    QByteArray lineEnd;
    QString source; // where it came from, for a message
    // For code, the one pass that checks the bytes also counts what the
    // writer needs.
    std::optional<TextScan> scan;
};

// Standard input, or the file of --file; a status on failure.
int openSource(const CliSettings& settings, QIODevice& in, QIODevice& err, QFile& file,
               QIODevice*& source, QString& name) {
    source = &in;
    name = CliWords::tr("стандартный ввод");
    if (settings.file && *settings.file != QLatin1String("-")) {
        file.setFileName(*settings.file);
        name = QLatin1Char('"') + *settings.file + QLatin1Char('"');
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            report(err, CliWords::tr("не открыть %1: %2").arg(name, file.errorString()));
            return CliOutputFailed;
        }
        source = &file;
    }
    return CliSuccess;
}

// The text, from the arguments, a file or standard input; a status on failure.
int readText(const CliSettings& settings, QIODevice& in, QIODevice& err, Text& text,
             bool scan = false) {
    if (settings.fromArguments) {
        text.bytes = settings.words.toUtf8();
        text.lineEnd = "\n";
        if (scan)
            text.scan = ScanText(text.bytes);
        return CliSuccess;
    }
    QFile file;
    QIODevice* source = &in;
    QString& name = text.source;
    if (const int status = openSource(settings, in, err, file, source, name); status != CliSuccess)
        return status;
    std::optional<QByteArray> data = readAllOf(*source);
    if (!data) {
        report(err, CliWords::tr("не прочитать %1: %2").arg(name, source->errorString()));
        return CliOutputFailed;
    }
    text.bytes = std::move(*data);
    // A final line break is the text's line end, not a character of it.
    const qsizetype end = text.bytes.endsWith("\r\n") ? 2 : text.bytes.endsWith('\n') ? 1 : 0;
    text.lineEnd = text.bytes.right(end);
    text.bytes.chop(end);
    // Qt's validator is the fast one; ours only finds the offset to name.
    if (scan)
        text.scan = ScanText(text.bytes);
    const qsizetype bad = text.scan                                  ? text.scan->firstInvalid
                          : QByteArrayView(text.bytes).isValidUtf8() ? -1
                                                                     : FindInvalidUtf8(text.bytes);
    if (bad >= 0) {
        report(err, CliWords::tr("%1 — не правильный UTF-8 (байт 0x%2 на месте %3)")
                        .arg(name)
                        .arg(uchar(text.bytes[bad]), 2, 16, QLatin1Char('0'))
                        .arg(bad));
        return CliBadInput;
    }
    return CliSuccess;
}

// The --stats line of what was written, and a warning for each pair of stops
// that some vision sees as one.
int writeCodeFigures(const CliSettings& settings, const CodeReport& written, QIODevice& err) {
    const CodeStats& s = written.stats;
    const int status = writeFigures(err, QStringLiteral("code_points=%1 bytes=%2 clusters=%3 "
                                                        "runs=%4 max_error=%5")
                                                 .arg(s.codePoints)
                                                 .arg(s.bytes)
                                                 .arg(s.clusters)
                                                 .arg(s.runs)
                                                 .arg(s.maxError, 0, 'f', 4) +
                                             LegibilityFigures(settings.code, written));
    for (const QString& warning : MergedStopsWarnings(settings.code))
        report(err, warning);
    return status;
}

int writeRequest(const CliSettings& settings, const Text& text, QIODevice& out, QIODevice& err) {
    if (const std::optional<double> best = UnreachableContrast(settings.code)) {
        report(
            err,
            CliWords::tr(
                "--min-contrast %1 недостижим на странице %2: ни один цвет не даёт там больше %3:1")
                .arg(*settings.code.minContrast)
                .arg(FormatWebColor(MakeCodeRequest(settings.code).legibility.page))
                .arg(std::floor(*best * 100) / 100, 0, 'f', 2));
        return CliTooLong;
    }
    const CodeReport written = WriteCode(
        text.bytes, MakeCodeRequest(settings.code),
        [&out](QByteArrayView chunk) { return writeAll(out, chunk.data(), chunk.size()); },
        text.scan ? &*text.scan : nullptr);
    switch (written.status) {
    case CodeWriter::Status::Ok:
        break;
    case CodeWriter::Status::BadOptions:
        report(err, written.error);
        return CliBadInput;
    case CodeWriter::Status::TooLong:
        report(err, CliWords::tr(
                        "код не уложить в --max-length %1: наименьшая возможная длина %2 знаков")
                        .arg(*settings.code.maxLength)
                        .arg(written.shortestLength));
        return CliTooLong;
    }
    if (written.sinkFailed)
        return outputFailed(out, err);
    if (const int status = writeWhole(out, err, text.lineEnd); status != CliSuccess)
        return status;
    return settings.stats ? writeCodeFigures(settings, written, err) : CliSuccess;
}

int writeCode(const CliSettings& settings, QIODevice& in, QIODevice& out, QIODevice& err) {
    Text text;
    if (const int status = readText(settings, in, err, text, true); status != CliSuccess)
        return status;
    if (!settings.lineEnd)
        text.lineEnd.clear();
    if (settings.plainText) {
        // Asked for figures all the same: those of the text, written in no run.
        if (const int status = writeWhole(out, err, text.bytes + text.lineEnd);
            status != CliSuccess || !settings.stats)
            return status;
        CodeReport written;
        written.stats.codePoints = CountCodePoints(text.bytes);
        written.stats.bytes = text.bytes.size();
        // The text's own escape sequences are no characters here either.
        written.stats.clusters = text.scan->hasEscape
                                     ? ScanText(SplitTerminalEscapes(text.bytes).plain).clusters
                                     : text.scan->clusters;
        return writeCodeFigures(settings, written, err);
    }
    return writeRequest(settings, text, out, err);
}

// Offset of the first byte of data that is not valid UTF-8, or -1, where the
// stretch [checked.first, checked.second) is known to be valid and begins
// and ends between characters.
qsizetype firstInvalidUtf8(QByteArrayView data, std::pair<qsizetype, qsizetype> checked) {
    for (const auto& [from, to] :
         {std::pair{qsizetype(0), checked.first}, std::pair{checked.second, data.size()}}) {
        const QByteArrayView part = data.sliced(from, to - from);
        if (!part.isValidUtf8())
            return from + FindInvalidUtf8(part);
    }
    return -1;
}

// Gradient code back to its plain text, read as a stream: the text goes out
// as it is read, so a fault found late comes after the text before it.
int decodeCode(const CliSettings& settings, QIODevice& in, QIODevice& out, QIODevice& err) {
    QFile file;
    QIODevice* source = nullptr;
    QString name;
    if (const int status = openSource(settings, in, err, file, source, name); status != CliSuccess)
        return status;
    bool written = true;
    // The text of a chunk is held until the chunk is known to be valid UTF-8,
    // which the stream finds for most of it as it reads.
    QByteArray held;
    bool holding = false;
    CodeStream stream([&](QByteArrayView text) {
        if (holding) {
            held.append(text.data(), text.size());
            return true;
        }
        return written = writeAll(out, text.data(), text.size());
    });
    constexpr qsizetype kDecodeChunk = 1 << 20;
    bool read = true;
    int fault = CliSuccess;
    const auto take = [&](const DecodeChunk& chunk) {
        holding = true;
        read = stream.feed(chunk.bytes, chunk.prescan);
        holding = false;
        if (const qsizetype bad = firstInvalidUtf8(chunk.bytes, stream.checkedUtf8()); bad >= 0) {
            report(err, CliWords::tr("%1 — не правильный UTF-8 (байт 0x%2 на месте %3)")
                            .arg(name)
                            .arg(uchar(chunk.bytes[bad]), 2, 16, QLatin1Char('0'))
                            .arg(chunk.offset + bad));
            fault = CliBadInput;
            return false;
        }
        if (!held.isEmpty()) {
            written = writeAll(out, held.constData(), held.size());
            read = read && written;
            held.clear();
        }
        return read;
    };
    if (QString why; !ReadDecodeInput(*source, kDecodeChunk, take, why)) {
        report(err, CliWords::tr("не прочитать %1: %2").arg(name, why));
        return CliOutputFailed;
    }
    if (fault != CliSuccess)
        return fault;
    if (read && !stream.finish())
        read = false;
    if (!written)
        return outputFailed(out, err);
    if (!read) {
        report(err, CliWords::tr("%1 — не код градиента: %2").arg(name, stream.error()));
        return CliBadInput;
    }
    if (const int status = finishOutput(out, err); status != CliSuccess)
        return status;
    if (!settings.stats)
        return CliSuccess;
    // The tag too, so that the figures are the options that write the code again.
    QString kind = DecodedKindName(stream.kind());
    if (const std::optional<TagKind> tag = stream.tag())
        kind += *tag == TagKind::FontTag ? QLatin1String(" tag=font") : QLatin1String(" tag=span");
    if (const CodeStyles styles = stream.styles(); styles.any()) {
        QStringList names;
        for (const auto& [on, style] : {std::pair{styles.bold, "bold"},
                                        {styles.italic, "italic"},
                                        {styles.underline, "underline"},
                                        {styles.strike, "strike"}}) {
            if (on)
                names << QLatin1String(style);
        }
        kind += QLatin1String(" styles=") + names.join(QLatin1Char(','));
    }
    if (stream.compact())
        kind += QLatin1String(" compact");
    // The stops with their space and hue direction; where they do not give
    // every colour again, the largest ΔE_OK of one they give otherwise.
    const DecodedStops readStops = stream.readStops();
    if (readStops.skipSpaces)
        kind += QLatin1String(" skip-spaces");
    if (readStops.noNewline)
        kind += QLatin1String(" no-newline");
    const Gradient& stops = readStops.gradient;
    QString found = FormatStops(stops);
    if (stops.space != ColorSpace::Srgb)
        found += QLatin1String(" space=") + ColorSpaceName(stops.space);
    if (HasHue(stops.space))
        found += QLatin1String(" hue=") + HueDirectionName(stops.hue);
    const double error = stream.stopsError(readStops);
    if (error > 0)
        found += QLatin1String(" error=") + QString::number(error, 'f', 4);
    return writeFigures(err, QStringLiteral("kind=%1 runs=%2 clusters=%3 stops=%4")
                                 .arg(kind)
                                 .arg(stream.runs())
                                 .arg(stream.clusters())
                                 .arg(found));
}

int listPresets(QIODevice& out, QIODevice& err) {
    QByteArray lines;
    for (const CliPreset& preset : AllPresets()) {
        // A tab or line break in a user's name would break the columns.
        QString name = preset.name, caption = preset.caption;
        for (QString* field : {&name, &caption})
            field->replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), ' ');
        lines +=
            (name + QLatin1Char('\t') + caption + QLatin1Char('\t') + preset.gradient).toUtf8() +
            '\n';
    }
    return writeWhole(out, err, lines);
}

} // namespace

int RunCli(const QList<QByteArray>& argv, QIODevice& in, QIODevice& out, QIODevice& err) {
    InstallCliTranslations(QLocale::system());
    const CliParsed parsed = ParseCliArguments(argv);
    if (!parsed.settings) {
        report(err, parsed.error);
        return CliBadInput;
    }
    const CliSettings& settings = *parsed.settings;
    switch (settings.mode) {
    case CliSettings::Mode::Help:
        return writeWhole(out, err, settings.help.toUtf8());
    case CliSettings::Mode::Version:
        return writeWhole(out, err, QByteArray(kProgram) + ' ' + HUESTRAND_VERSION + '\n');
    case CliSettings::Mode::ListPresets:
        return listPresets(out, err);
    case CliSettings::Mode::Decode:
        return decodeCode(settings, in, out, err);
    case CliSettings::Mode::Code:
        break;
    }
    return writeCode(settings, in, out, err);
}

} // namespace huestrand
