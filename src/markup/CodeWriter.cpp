// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/CodeWriter.h"

#include "markup/ColourBlocks.h"
#include "unicode/Utf8.h"
#include "unicode/WhiteSpace.h"
#include "unicode/WhiteSpaceTally.h"

#include "color/Oklab.h"
#include "color/WebColor.h"
#include "color/Xterm256.h"
#include "fitting/RunErrors.h"
#include "fitting/RunFitting.h"
#include "markup/PartRing.h"
#include "markup/PieceFormat.h"
#include "markup/PieceRing.h"
#include "markup/RunShape.h"
#include "markup/TargetKinds.h"
#include "parallel/ForEachPart.h"

#include <QChar>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

namespace huestrand {
namespace {

// The messages are the interface's Russian, English from the program's
// catalogue when it is installed.
class TemplateWords {
    Q_DECLARE_TR_FUNCTIONS(CodeWriter)
};

constexpr qsizetype kChunkBytes = 64 * 1024;
// Text long enough that the contrast walk is worth a thread beside the writer.
constexpr qsizetype kInkThreadBytes = 1024 * 1024;
// The fast writer's chunks are larger: a quarter of the system calls, still
// well inside a core's cache.
constexpr qsizetype kPieceChunkBytes = 256 * 1024;

// Bytes of the parts, at most.
qsizetype widestBytes(const std::vector<Part>& parts) {
    qsizetype n = 0;
    for (const Part& part : parts) {
        switch (part.kind) {
        case Part::Literal:
            n += part.literal.size();
            break;
        case Part::Digits:
        case Part::DigitsUpper:
            n += 6 * (1 + part.literal.size());
            break;
        default:
            n += 6;
            break;
        }
    }
    return n;
}

// The template's fields; "{text}" splits it into open and close, and a
// field with a ':' takes what follows it as the text before each digit.
struct NamedField {
    const char* name;
    Part::Kind kind;
    bool prefixed;
};
constexpr NamedField kFields[] = {
    {"hex", Part::Hex, false},      {"HEX", Part::HexUpper, false},
    {"digits", Part::Digits, true}, {"DIGITS", Part::DigitsUpper, true},
    {"r", Part::Red, false},        {"g", Part::Green, false},
    {"b", Part::Blue, false}};

std::optional<RunShape> parseTemplate(const QString& text, QString* error) {
    RunShape shape;
    std::vector<Part>* parts = &shape.open;
    bool sawText = false;
    QString pending;
    const auto flush = [&] {
        if (!pending.isEmpty())
            parts->push_back(Part{Part::Literal, pending.toUtf8()});
        pending.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('}')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('}')) {
                pending += c;
                ++i;
                continue;
            }
            *error = TemplateWords::tr("одинокая \"}\" на месте %1 шаблона (скобка как знак "
                                       "пишется }})")
                         .arg(i + 1);
            return std::nullopt;
        }
        if (c != QLatin1Char('{')) {
            pending += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('{')) {
            pending += c;
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
        const qsizetype nextOpen = text.indexOf(QLatin1Char('{'), i + 1);
        if (close < 0 || (nextOpen >= 0 && nextOpen < close)) {
            *error = TemplateWords::tr("одинокая \"{\" на месте %1 шаблона (скобка как знак "
                                       "пишется {{)")
                         .arg(i + 1);
            return std::nullopt;
        }
        const QString whole = text.mid(i + 1, close - i - 1);
        const qsizetype colon = whole.indexOf(QLatin1Char(':'));
        const QString name = colon < 0 ? whole : whole.left(colon);
        flush();
        if (name == QLatin1String("text") && colon < 0) {
            if (sawText) {
                *error = TemplateWords::tr("в шаблоне {text} больше одного раза");
                return std::nullopt;
            }
            sawText = true;
            parts = &shape.close;
        } else {
            const NamedField* field =
                std::find_if(std::begin(kFields), std::end(kFields), [&](const NamedField& f) {
                    return name == QLatin1String(f.name) && f.prefixed == (colon >= 0);
                });
            if (field == std::end(kFields)) {
                *error = TemplateWords::tr("неизвестное поле {%1} в шаблоне (есть {hex}, {HEX}, "
                                           "{digits:ПРИСТАВКА}, {DIGITS:ПРИСТАВКА}, {r}, {g}, "
                                           "{b} и {text})")
                             .arg(whole);
                return std::nullopt;
            }
            parts->push_back(
                Part{field->kind, colon < 0 ? QByteArray() : whole.mid(colon + 1).toUtf8()});
        }
        i = close;
    }
    flush();
    if (!sawText) {
        *error = TemplateWords::tr("в шаблоне нет {text}");
        return std::nullopt;
    }
    return shape;
}

std::optional<RunShape> shapeOf(const CodeOptions& options, QString* error) {
    if (options.kind != CodeKind::Template)
        return RunShapeOf(options.kind, options.tag, options.escape, options.styles, error);
    std::optional<RunShape> shape = parseTemplate(options.templateText, error);
    if (shape && options.escape)
        shape->escape = TextEscape::Html;
    return shape;
}

qsizetype continuationBytes(QByteArrayView utf8) {
    return utf8.size() - CountCodePoints(utf8);
}

bool isLineBreak(const char* cluster) {
    return cluster[0] == '\n' || cluster[0] == '\r';
}

} // namespace

QString CheckCodeOptions(const CodeOptions& options) {
    QString error;
    if (!shapeOf(options, &error))
        return error;
    if (options.escape && !TakesHtmlEscape(options.kind))
        return QStringLiteral("escaping is for the HTML kinds and templates only");
    if (const QString problem = CheckTargetOptions(options); !problem.isEmpty())
        return problem;
    if (options.merge && !(*options.merge >= 0 && std::isfinite(*options.merge)))
        return QStringLiteral("the merge distance must be a number from 0 up");
    if (options.maxLength && *options.maxLength < 0)
        return QStringLiteral("the length limit must be 0 or more");
    if (options.charsPerColour < 1)
        return QStringLiteral("characters per colour must be 1 or more");
    return QString();
}

constexpr qsizetype kPadded = 32;

// A run's tag, and its first kPadded bytes in a buffer of that size.
struct PaddedTag {
    QByteArray bytes;
    qsizetype size = 0;
    char padded[kPadded] = {};
    void pad() {
        size = bytes.size();
        std::memcpy(padded, bytes.constData(), std::size_t(std::min(size, kPadded)));
    }
};

// The general writer. A kind is its RunShape: the parts of the tag that opens a
// run and of the one that closes it (a new field is a Part kind that
// RenderParts() fills in), what goes around the whole, and how its text is
// escaped. Each run's colour passes through
// CodeOptions::recolor before it is drawn. Code goes straight into a buffer
// sized for a chunk plus the largest piece, so a cluster costs a few copies
// and no appends.
struct CodeWriter::State {
    QByteArrayView text;
    TextScan ownScan;
    const TextScan* scan = &ownScan;
    CodeOptions options;
    Status status = Status::Ok;
    QString error;
    qsizetype shortest = 0;
    RunShape shape;
    bool terminal = false;
    TextEscaper escaper;
    std::optional<GradientSampler> sampler;
    bool perStepExact = false;  // every step has an exact colour of its own
    std::vector<ColorRun> runs; // empty: every cluster is a run of its own
    ColourBlocks blocks;        // for charsPerColour: the blocks runs are made of
    qsizetype steps = 0;        // clusters that take a step; no code when below 2
    CodeStats stats;
    bool measure = false;            // work out the figures while writing
    qsizetype textContinuation = -1; // the text's, where they are the code's, else -1
    std::thread inkThread;           // observeInk() beside the writing
    std::optional<GradientSampler> inkColors;
    bool errorKnown = false; // ... but for the largest error, found before
    // Whether each cluster's error is measured as it is written.
    bool measuresClusters() const { return measure && !errorKnown; }

    // The writing pass.
    std::optional<GraphemeCursor> cursor;
    qsizetype step = 0;
    std::size_t run = 0;
    qsizetype runEnd = 0;    // the step after the current run; step < runEnd: a run is open
    bool colorShown = false; // the terminal has some colour set
    bool colorStale = false; // ... but not yet the current run's
    bool done = false;
    bool begun = false;        // the prefix is written
    bool ends = true;          // the text's end is the code's: the last reset and the suffix
    bool compactWhole = false; // the chunk holds the whole code
    ColorValue shownColor;
    ColorValue drawnColor; // shownColor, or the palette's colour for it
    Oklab shownLab;
    PaddedTag openBytes, closeBytes; // the current run's tags
    qsizetype perByte = 1;           // bytes a byte of text may take, escaped
    bool rawText = true;             // the text goes out as it is
    qsizetype tagRoom = 0;           // bytes the widest tags and resets take around a cluster
    QByteArray chunk;                // the buffer; its first chunkSize bytes are the code
    qsizetype chunkSize = 0;
    qsizetype pendingAt = 0, pendingLength = -1; // a cluster read but not yet written
    // One plain piece a character: the templated writer does it all.
    std::unique_ptr<GradientCodeWriter> pieces;
    std::unique_ptr<PieceRing> ring; // the pieces' code on threads, for a long text
    // A plain gradient's code on threads, a part of the scan each, for a long text.
    QByteArrayView whole;
    std::vector<TextScan::Mark> partStarts; // of each part, and the end
    std::unique_ptr<PartRing> partRing;
    std::unique_ptr<State> partReader; // writes a part too long for the ring's buffers

    void restart() {
        cursor.emplace(text, *scan);
        step = 0;
        run = 0;
        runEnd = 0;
        colorShown = false;
        colorStale = false;
        begun = false;
        escaper = TextEscaper(shape.escape);
        perByte = escaper.widestPerByte();
        rawText = shape.escape == TextEscape::None;
        done = steps < 2;
        pendingLength = -1;
        chunkSize = 0;
    }

    void beginRun() {
        ColorValue color;
        if (runs.empty()) {
            color = sampler->colorAt(step);
            runEnd = step + 1;
        } else {
            color = runs[run].color;
            runEnd = runs[run].first + runs[run].count;
        }
        color = shownOf(color);
        if (color != shownColor || openBytes.bytes.isEmpty()) {
            int index = 0;
            drawnColor = drawnOf(color, &index);
            if (options.kind == CodeKind::Ansi256 || shape.palette || measure)
                shownLab = OklabOf(drawnColor);
            shownColor = color;
            RenderParts(shape.open, color, index, shape.palette, openBytes.bytes);
            RenderParts(shape.close, color, index, shape.palette, closeBytes.bytes);
            openBytes.pad();
            closeBytes.pad();
        }
    }

    // A run's colour as it is to be shown: a palette's runs are recoloured already.
    ColorValue shownOf(ColorValue color) const {
        return options.recolor && !shape.palette ? options.recolor(color) : color;
    }

    // The colour a run of this colour is drawn in, and its palette index.
    ColorValue drawnOf(ColorValue color, int* index) const {
        if (options.kind == CodeKind::Ansi256) {
            *index = NearestAnsi256(color);
            return Xterm256Color(*index);
        }
        if (shape.palette) {
            *index = shape.palette->nearest(color);
            return shape.palette->colors[*index];
        }
        return color;
    }

    // f(first, count, drawn) for runs of one drawn colour that tile the
    // steps, in order: the runs, or the stretches of one sampled colour.
    // False, and no call, when the runs leave a gap.
    template <typename F> bool eachDrawnRun(F&& f) const { return eachDrawnRun(*sampler, f); }
    // The same with a sampler of its own, whose colour lookups may run
    // beside the writer's.
    template <typename F> bool eachDrawnRun(const GradientSampler& colors, F&& f) const {
        qsizetype end = 0;
        for (const ColorRun& r : runs)
            end = r.first == end ? r.first + r.count : -1;
        if (!runs.empty() && end != steps)
            return false;
        int index = 0;
        for (const ColorRun& r : runs)
            f(r.first, r.count, drawnOf(shownOf(r.color), &index));
        for (qsizetype i = 0; runs.empty() && i < steps;) {
            const ColorValue color = colors.colorAt(i);
            const qsizetype next = std::min(colors.sameColorUntil(i), steps);
            f(i, next - i, drawnOf(shownOf(color), &index));
            i = next;
        }
        return true;
    }

    // The largest error without measuring every cluster: each run is drawn
    // in one colour, and the exact colours lie on a smooth curve in sRGB, or
    // stay the same for stretches of steps in the other spaces.
    void findLargestError() {
        std::vector<ColorRun> tiles;
        std::vector<Oklab> drawn;
        double largest = 0;
        const bool tiled = eachDrawnRun([&](qsizetype first, qsizetype count, ColorValue color) {
            const Oklab lab = OklabOf(color);
            if (perStepExact) {
                tiles.push_back(ColorRun{first, count, color, 0});
                drawn.push_back(lab);
                return;
            }
            for (qsizetype i = first, end = first + count; i < end;
                 i = std::min(sampler->sameExactUntil(i), end))
                largest = std::max(largest, DeltaEOK(sampler->exactAt(i), lab));
        });
        if (!tiled)
            return;
        stats.maxError = perStepExact ? LargestSrgbRunError(*sampler, tiles, drawn) : largest;
        errorKnown = true;
    }

    // Tells the observer of the clusters of each run that are not white
    // space, in one walk over the text beside the writing.
    void observeInk(const GradientSampler& colors) {
        InkWalk walk(text, *scan, options.skipSpaces);
        eachDrawnRun(colors, [&](qsizetype, qsizetype count, ColorValue color) {
            const InkedClusters inked = walk.take(count);
            if (inked.count > 0)
                options.observe(color, inked);
        });
    }

    // A long text is walked on a thread of its own while the code is
    // written, with its own sampler; here where the colours go through a
    // recolouring (whose memory its copies share) or no thread can start.
    void startInk() {
        if (text.size() >= kInkThreadBytes && !options.recolor) {
            inkColors.emplace(*sampler);
            try {
                inkThread = std::thread([this] { observeInk(*inkColors); });
                return;
            } catch (const std::system_error&) {
            }
        }
        observeInk(*sampler);
    }
    void finishInk() {
        if (inkThread.joinable())
            inkThread.join();
    }
    ~State() { finishInk(); }

    static char* put(char* out, const char* p, qsizetype n) {
        std::memcpy(out, p, std::size_t(n));
        return out + n;
    }
    static char* put(char* out, const QByteArray& bytes) {
        return put(out, bytes.constData(), bytes.size());
    }
    // A tag padded to kPadded bytes goes out in stores of a fixed size; the
    // buffer keeps kPadded bytes of slack past the room it checks.
    static char* put(char* out, const PaddedTag& tag) {
        if (tag.size > kPadded)
            return put(out, tag.bytes);
        std::memcpy(out, tag.padded, kPadded);
        return out + tag.size;
    }

    char* putText(char* out, const char* p, qsizetype n) {
        if (!rawText)
            return escaper.put(out, p, n);
        if (n > 4)
            return put(out, p, n);
        const qsizetype a = n > 1 ? 1 : 0, b = n > 2 ? 2 : a; // stores that overlap when short
        out[0] = p[0];
        out[a] = p[a];
        out[b] = p[b];
        out[n - 1] = p[n - 1];
        return out + n;
    }

    char* putOpen(char* out, const char* p) {
        out = put(out, openBytes);
        escaper.interrupt();
        if (shape.guardComma && p[0] == ',')
            out = put(out, "\x02\x02", 2); // an empty bold toggle ends the colour code
        return out;
    }

    // One cluster, with the tags around it that it opens or closes.
    char* putCluster(char* out, const char* p, qsizetype n) {
        const bool lineBreak = isLineBreak(p);
        if (options.skipSpaces && IsWhiteSpaceCluster(QByteArrayView(p, n))) {
            if (terminal && lineBreak && colorShown) {
                out = put(out, shape.lineReset);
                colorShown = false;
            }
            // Inside a run it is the run's text; between runs, text of its own.
            const bool between = step >= runEnd;
            if (between)
                out = put(out, shape.rawOpen);
            out = putText(out, p, n);
            if (between)
                out = put(out, shape.rawClose);
            return out;
        }
        if (step >= runEnd) {
            beginRun();
            if (!terminal)
                out = putOpen(out, p);
            colorStale = true;
        }
        if (terminal) {
            // A terminal line break resets the colour so nothing bleeds past
            // the line; the next character sets it again.
            if (lineBreak) {
                if (colorShown) {
                    out = put(out, shape.lineReset);
                    colorShown = false;
                }
            } else if (!colorShown || colorStale) {
                if (!colorShown)
                    out = put(out, shape.lineStyles);
                out = putOpen(out, p);
                colorShown = true;
                colorStale = false;
            }
        }
        if (measuresClusters()) {
            const Oklab exact = sampler->exactAt(step);
            const Oklab drawn =
                runs.empty() && options.kind != CodeKind::Ansi256 && !options.recolor
                    ? OklabOf(sampler->colorAt(step))
                    : shownLab;
            stats.maxError = std::max(stats.maxError, DeltaEOK(exact, drawn));
        }
        out = putText(out, p, n);
        ++step;
        if (step == runEnd) {
            out = put(out, closeBytes);
            ++run;
        }
        return out;
    }

    // Markup of at most kPadded bytes, copied out of the state for a batch:
    // what the batch writes through its char pointer cannot be it, so it stays
    // in registers, and it goes out in stores of a fixed size.
    struct Snippet {
        char bytes[kPadded] = {};
        qsizetype size = 0;
        explicit Snippet(const QByteArray& from) : size(from.size()) {
            std::memcpy(bytes, from.constData(), std::size_t(size));
        }
        explicit Snippet(const PaddedTag& from) : size(from.size) {
            std::memcpy(bytes, from.padded, kPadded);
        }
        char* put(char* out) const {
            std::memcpy(out, bytes, kPadded);
            return out + size;
        }
    };

    // What putCluster() writes for the clusters of the cursor's simple stretch
    // that share one colour, each a run of its own, as many as surely fit
    // before end: one colour to render, no room to check a cluster.
    template <bool Terminal, bool SkipSpaces, bool Raw> char* putBatch(char* out, char* end) {
        const qsizetype at = cursor->position();
        const qsizetype simpleEnd = cursor->simpleEnd();
        const qsizetype sameColor = std::min(sampler->sameColorUntil(step), steps) - step;
        const qsizetype fit = (end - out) / roomFor(4);
        const qsizetype readable = text.size() - 3 - at; // places four bytes can be read from
        if (simpleEnd == at || sameColor < 1 || fit < 1 || readable < 1)
            return out;
        beginRun();
        const Snippet open(openBytes), close(closeBytes), reset(shape.lineReset),
            styles(shape.lineStyles), rawOpen(shape.rawOpen), rawClose(shape.rawClose);
        const bool guardComma = shape.guardComma;
        TextEscaper escape = escaper;
        const bool html = escape.kind() == TextEscape::Html;
        const char* const base = text.data();
        const auto putText = [&escape, html](char* to, const char* from, qsizetype n) {
            // HTML escapes only ASCII, so only a cluster of one byte.
            if (!Raw && !(html && (n > 1 || !TextEscaper::isHtmlSpecial(from[0]))))
                return escape.put(to, from, n);
            std::memcpy(to, from, 4); // n <= 4, and four bytes are there to read
            return to + n;
        };
        const char* p = base + at;
        const char* const stop = base + simpleEnd;
        // A cluster takes a byte at least, so no more than fit begin before the limit.
        const char* const limit = p + std::min({simpleEnd - at, fit, readable});
        qsizetype taken = 0;
        bool shown = colorShown, stale = colorStale;
        while (p < limit && taken < sameColor) {
            const qsizetype n = SimpleClusterLength(p, stop);
            const bool lineBreak = Terminal && isLineBreak(p);
            if (SkipSpaces && IsSimpleWhiteSpaceCluster(p, n)) {
                if (lineBreak && shown) {
                    out = reset.put(out);
                    shown = false;
                }
                out = rawOpen.put(out);
                out = putText(out, p, n);
                out = rawClose.put(out);
                p += n;
                continue;
            }
            if (!lineBreak) { // always so but on a terminal
                if (Terminal && !shown)
                    out = styles.put(out);
                out = open.put(out);
                escape.interrupt();
                if (guardComma && p[0] == ',')
                    out = put(out, "\x02\x02", 2); // an empty bold toggle ends the colour code
                shown = true;
                stale = false;
            } else {
                stale = true;
                if (shown) {
                    out = reset.put(out);
                    shown = false;
                }
            }
            out = putText(out, p, n);
            if (!Terminal) // a terminal's runs have no close
                out = close.put(out);
            ++taken;
            p += n;
        }
        step += taken;
        escaper = escape;
        if (Terminal) {
            colorShown = shown;
            colorStale = stale;
        }
        runEnd = step;
        cursor->skipTo(p - base);
        return out;
    }

    // The rest of an open run's clusters in the cursor's simple stretch, as
    // many as surely fit before end, where no cluster needs more than its
    // bytes: raw text, no terminal, no spaces skipped, no figures. They go
    // out as one copy, and the run's close after its last.
    char* putRunText(char* out, char* end) {
        const qsizetype at = cursor->position();
        const qsizetype room = end - out - 4 - closeBytes.size; // a cluster may pass the limit by 3
        if (step >= runEnd || room < 1)
            return out;
        const char* const from = text.data() + at;
        const char* const stop = text.data() + cursor->simpleEnd();
        const char* const limit = from + std::min<qsizetype>(stop - from, room);
        const qsizetype want = runEnd - step;
        const char* p = from;
        qsizetype taken = 0;
        while (p < limit && taken < want) {
            p += SimpleClusterLength(p, stop);
            ++taken;
        }
        if (taken == 0)
            return out;
        out = put(out, from, p - from);
        step += taken;
        if (step == runEnd) {
            out = put(out, closeBytes);
            ++run;
        }
        cursor->skipTo(p - text.data());
        return out;
    }

    using BatchWriter = char* (State::*)(char*, char*);
    // The batch writer for this code, or null where every cluster needs the
    // whole of putCluster(): runs of many clusters, errors to measure, and
    // markup too long for a Snippet.
    BatchWriter batchWriter() const {
        const RunShape& s = shape;
        const qsizetype widest =
            std::max({widestBytes(s.open), widestBytes(s.close), s.lineReset.size(),
                      s.lineStyles.size(), s.rawOpen.size(), s.rawClose.size()});
        if (!runs.empty() || measuresClusters() || widest > kPadded ||
            (terminal && !s.close.empty()))
            return nullptr;
        static constexpr BatchWriter kWriters[2][2][2] = {
            {{&State::putBatch<false, false, false>, &State::putBatch<false, false, true>},
             {&State::putBatch<false, true, false>, &State::putBatch<false, true, true>}},
            {{&State::putBatch<true, false, false>, &State::putBatch<true, false, true>},
             {&State::putBatch<true, true, false>, &State::putBatch<true, true, true>}}};
        return kWriters[terminal][options.skipSpaces][rawText];
    }

    // Room a cluster of n bytes may take with its tags.
    qsizetype roomFor(qsizetype n) const { return tagRoom + n * perByte; }

    void fill(qsizetype want = kChunkBytes) {
        if (chunk.size() < want + roomFor(1) + kPadded)
            chunk.resize(want + roomFor(64) + kPadded);
        char* const begin = chunk.data();
        char* out = begin;
        if (!done && !begun) {
            out = put(out, shape.prefix);
            begun = true;
        }
        const BatchWriter batch = batchWriter();
        const bool runText =
            !runs.empty() && rawText && !terminal && !options.skipSpaces && !measuresClusters();
        while (!done && out - begin < want) {
            if (batch && pendingLength < 0) {
                char* const was = out;
                out = (this->*batch)(out, begin + chunk.size() - kPadded);
                if (out != was)
                    continue;
            }
            if (runText && pendingLength < 0) {
                char* const was = out;
                out = putRunText(out, begin + chunk.size() - kPadded);
                if (out != was)
                    continue;
            }
            if (pendingLength < 0) {
                pendingAt = cursor->position();
                pendingLength = cursor->next();
            }
            if (pendingLength == 0) {
                if (ends && terminal && colorShown)
                    out = put(out, shape.lineReset);
                if (ends)
                    out = put(out, shape.suffix);
                done = true;
                break;
            }
            const qsizetype need = roomFor(pendingLength);
            if (begin + chunk.size() - kPadded - out < need) {
                if (out != begin)
                    break;                    // the next chunk takes it
                chunk.resize(need + kPadded); // one huge cluster: room of its own
                return fill();
            }
            out = putCluster(out, text.data() + pendingAt, pendingLength);
            pendingLength = -1;
        }
        chunkSize = out - begin;
        counted(QByteArrayView(begin, chunkSize));
    }

    // A chunk of code, counted in the figures when they are measured.
    QByteArrayView counted(QByteArrayView code) {
        if (!measure)
            return code;
        stats.bytes += code.size();
        if (textContinuation < 0)
            stats.codePoints += CountCodePoints(code);
        else if (done)
            stats.codePoints = stats.bytes - textContinuation;
        return code;
    }

    QByteArrayView code() const { return QByteArrayView(chunk.constData(), chunkSize); }

    // Code points of the whole code, by writing it once.
    qsizetype measureLength() {
        restart();
        qsizetype total = 0;
        while (!done) {
            fill();
            total += CountCodePoints(QByteArrayView(chunk.constData(), chunkSize));
        }
        restart();
        return total;
    }

    // stretch(begin, end) for each simple stretch, as a batch writes it, and
    // cluster(begin, length) for every cluster outside them.
    template <typename S, typename C> void eachStretch(S&& stretch, C&& cluster) const {
        GraphemeCursor walk(text, *scan);
        ForEachStretch(
            walk, text.size(),
            [&](qsizetype at, qsizetype end) { stretch(text.data() + at, text.data() + end); },
            [&](qsizetype at, qsizetype n) { cluster(text.data() + at, n); });
    }

    // f(cluster, its length, whether it goes out raw) for every cluster.
    template <typename F> void eachCluster(F&& f) const {
        eachStretch(
            [&](const char* p, const char* stop) {
                while (p != stop) {
                    const qsizetype n = SimpleClusterLength(p, stop);
                    f(p, n, options.skipSpaces && IsSimpleWhiteSpaceCluster(p, n));
                    p += n;
                }
            },
            [&](const char* p, qsizetype n) {
                f(p, n, options.skipSpaces && IsWhiteSpaceCluster(QByteArrayView(p, n)));
            });
    }
    void countSteps(qsizetype* textCodePoints, qsizetype* lineBreaks);
    struct StepGroups;
    StepGroups groupSteps() const;
    void chooseRuns(qsizetype textCodePoints, qsizetype lineBreaks);
    qsizetype runsInBudget(qsizetype textCodePoints, qsizetype lineBreaks, qsizetype* perRun) const;
    void fitLength(const StepGroups& groups, qsizetype textCodePoints, qsizetype lineBreaks);
    void takeMoreRuns(const StepGroups& groups, qsizetype perRun, qsizetype length);
    void startParts();
    std::unique_ptr<State> partWriter() const;
    void startPart(qsizetype k);
    qsizetype writePart(qsizetype k, QByteArray& bytes);
    QByteArrayView nextPart();

    // Whether the markup and the escaping add no byte past ASCII, so that the
    // code's continuation bytes are the text's.
    bool asciiMarkup() const {
        const auto ascii = [](const QByteArray& bytes) {
            return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
        };
        const auto asciiParts = [&](const std::vector<Part>& parts) {
            return std::all_of(parts.begin(), parts.end(),
                               [&](const Part& part) { return ascii(part.literal); });
        };
        const RunShape& s = shape;
        return (s.escape == TextEscape::None || s.escape == TextEscape::Html) &&
               asciiParts(s.open) && asciiParts(s.close) && ascii(s.prefix) && ascii(s.suffix) &&
               ascii(s.rawOpen) && ascii(s.rawClose) && ascii(s.lineReset) && ascii(s.lineStyles);
    }

    // The figures of the pieces' code, found beside it: each piece is a run,
    // and its tags and entities are ASCII, so the code has the text's
    // continuation bytes.
    bool measurePieces(const Gradient& gradient) {
        steps = pieces->pieceCount();
        if (steps < 2)
            return false;
        scan = &pieces->scan();
        sampler.emplace(gradient, steps);
        perStepExact = gradient.space == ColorSpace::Srgb;
        measure = true;
        findLargestError();
        if (options.observe)
            startInk();
        stats.clusters = steps;
        stats.runs = steps;
        textContinuation = continuationBytes(text);
        return true;
    }

    // minimessage's one gradient tag, whole.
    void writeCompact(QByteArrayView utf8Text, const Gradient& gradient) {
        chunk = MiniMessageCompact(utf8Text, gradient, options.styles, &stats.clusters);
        stats.runs = 1;
        stats.bytes = chunk.size();
        stats.codePoints = CountCodePoints(chunk);
        if (options.maxLength && stats.codePoints > *options.maxLength) {
            status = Status::TooLong;
            shortest = stats.codePoints;
            error = QStringLiteral("the code cannot be shorter than %1 characters").arg(shortest);
            chunk.clear();
        }
        done = chunk.isEmpty();
        compactWhole = true;
    }
};

// The steps, and for a length limit the plain length of the text: the scan's
// count unless spaces are skipped or a limit set.
void CodeWriter::State::countSteps(qsizetype* textCodePoints, qsizetype* lineBreaks) {
    if (!options.skipSpaces && !options.maxLength) {
        steps = scan->clusters;
        return;
    }
    if (!options.skipSpaces && shape.escape == TextEscape::None) {
        // Every cluster is a step and goes out as it is, and the clusters
        // tile the text; a CR or LF always begins one, but for LF after CR.
        steps = scan->clusters;
        // Code points and CRs in one pass, summed a block at a time in bytes
        // that compilers add sixteen or more at once.
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        for (qsizetype at = 0, size = text.size(); at < size; at += 255) {
            const qsizetype end = std::min(size, at + 255);
            unsigned char starts = 0, crs = 0;
            for (qsizetype i = at; i < end; ++i) {
                starts += (bytes[i] & 0xC0) != 0x80;
                crs += bytes[i] == '\r';
            }
            *textCodePoints += starts;
            *lineBreaks += crs;
        }
        for (qsizetype at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1))
            *lineBreaks += at == 0 || text[at - 1] != '\r';
        return;
    }
    if (!options.maxLength) {
        // Spaces skipped, nothing else wanted: the clusters that are not white space.
        steps = scan->clusters - CountWhiteSpaceClusters(text, *scan).total;
        return;
    }
    const TextEscaper counter(shape.escape);
    eachCluster([&](const char* p, qsizetype n, bool raw) {
        *lineBreaks += isLineBreak(p);
        if (options.maxLength) {
            *textCodePoints += counter.codePoints(p, n);
            if (raw)
                *textCodePoints += shape.rawOpen.size() + shape.rawClose.size();
        }
        if (!raw)
            ++steps;
    });
}

// Whether DeltaEOK(x, y) > limit, without the square root wherever the
// squares tell.
bool fartherThan(Oklab x, Oklab y, double limit) {
    const double dL = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    const double d2 = dL * dL + da * da + db * db, limit2 = limit * limit;
    if (d2 > limit2 * (1 + 1e-9))
        return true;
    if (d2 < limit2 * (1 - 1e-9))
        return false;
    return DeltaEOK(x, y) > limit;
}

// Neighbouring clusters whose exact colours lie this close (ΔE_OK) are
// fitted as one: a long text has far more clusters than distinct colours, and
// an error this small is a thousandth of what the eye sees.
constexpr double kGroupDistance = 1e-5;

// Splitting a group never lowers a run's largest error, so runs of groups
// lose nothing against runs of clusters but the group distance.
struct CodeWriter::State::StepGroups {
    std::vector<Oklab> targets;   // each group's first exact colour
    std::vector<qsizetype> start; // each group's first step, and the steps at the end
    // Groups that begin just after a terminal line break, where the colour is
    // written again anyway, so that a run may begin there for nothing. Only
    // where a group begins anyway: one a line would hold a colour a line.
    std::vector<qsizetype> lineStarts;

    // Runs of groups as runs of steps.
    std::vector<ColorRun> ungroup(std::vector<ColorRun> grouped) const {
        for (ColorRun& r : grouped) {
            const qsizetype end = start[std::size_t(r.first + r.count)];
            r.first = start[std::size_t(r.first)];
            r.count = end - r.first;
        }
        return grouped;
    }
};

// A step and its exact colour.
struct ExactStep {
    qsizetype step = -1;
    Oklab exact;
};

// The first step in (near, end) whose exact colour lies farther than the
// group distance from target, or end, where near's does not and no stop lies
// between them. There the exact colours lie on a smooth curve whose bends are
// far wider than the group distance, so the steps near the target are one
// stretch: the step after it is found by bisection round a guess at its length.
// The last step found far is left in *lastFar, with its exact colour.
qsizetype firstFarStep(const GradientSampler& sampler, Oklab target, qsizetype near, qsizetype end,
                       qsizetype guess, ExactStep* lastFar) {
    const auto far = [&](qsizetype i) {
        const Oklab exact = sampler.exactAt(i);
        if (!fartherThan(exact, target, kGroupDistance))
            return false;
        *lastFar = {i, exact};
        return true;
    };
    if (end - near <= 1)
        return end;
    qsizetype lo = near, hi = end; // lo is near, hi far or the end
    const qsizetype at = std::clamp(near + guess, near + 1, end - 1);
    if (far(at)) {
        hi = at;
        for (qsizetype d = 1; hi - d > near; d *= 2) {
            if (!far(hi - d)) {
                lo = hi - d;
                break;
            }
            hi -= d;
        }
    } else {
        lo = at;
        for (qsizetype d = 1; lo + d < end; d *= 2) {
            if (far(lo + d)) {
                hi = lo + d;
                break;
            }
            lo += d;
        }
    }
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        (far(mid) ? hi : lo) = mid;
    }
    return hi;
}

CodeWriter::State::StepGroups CodeWriter::State::groupSteps() const {
    StepGroups g;
    if (!blocks.runs.empty()) { // runs are made of whole blocks
        g.targets = blocks.exact;
        for (const ColorRun& block : blocks.runs)
            g.start.push_back(block.first);
        g.start.push_back(steps);
        return g;
    }
    if (perStepExact) {
        // Each step has an exact colour of its own: a group ends where the
        // search finds, stop by stop, on the next group's first step, whose
        // colour it knows; a group is about as long as the last.
        qsizetype length = 1;
        ExactStep far;
        for (qsizetype i = 0; i < steps;) {
            const Oklab exact = far.step == i ? far.exact : sampler->exactAt(i);
            g.targets.push_back(exact);
            g.start.push_back(i);
            qsizetype near = i, next = steps;
            while (near < steps) {
                const qsizetype corner = std::min(steps, sampler->smoothUntil(near));
                next = firstFarStep(*sampler, exact, near, corner, length - (near - i), &far);
                if (next < corner || corner == steps)
                    break;
                const Oklab atCorner = sampler->exactAt(corner);
                if (fartherThan(atCorner, exact, kGroupDistance)) {
                    far = {corner, atCorner};
                    break;
                }
                near = corner;
            }
            length = next - i;
            i = next;
        }
    } else {
        // Steps of the same exact colour join whatever group the first is in.
        for (qsizetype i = 0; i < steps; i = sampler->sameExactUntil(i)) {
            const Oklab exact = sampler->exactAt(i);
            if (g.targets.empty() || fartherThan(exact, g.targets.back(), kGroupDistance)) {
                g.targets.push_back(exact);
                g.start.push_back(i);
            }
        }
    }
    g.start.push_back(steps);
    if (terminal && options.maxLength) {
        const std::size_t groups = g.targets.size();
        qsizetype i = 0;
        std::size_t k = 1;
        bool afterBreak = false;
        eachCluster([&](const char* p, qsizetype, bool raw) {
            if (!raw) {
                if (k < groups && g.start[k] == i) {
                    if (afterBreak)
                        g.lineStarts.push_back(qsizetype(k));
                    ++k;
                }
                ++i;
                afterBreak = false;
            }
            afterBreak = afterBreak || isLineBreak(p);
        });
    }
    return g;
}

void CodeWriter::State::chooseRuns(qsizetype textCodePoints, qsizetype lineBreaks) {
    if (!options.merge && !options.maxLength) {
        runs = blocks.runs;
        return;
    }
    const StepGroups groups = groupSteps();
    if (options.merge) // the group distance comes off, so every cluster keeps within D
        runs = groups.ungroup(
            MergeRuns(groups.targets, std::max(0.0, *options.merge - kGroupDistance)));
    if (options.maxLength)
        fitLength(groups, textCodePoints, lineBreaks);
}

// Code points a run's tags take at their widest (a number field counts at its
// widest), and the runs that the length limit surely pays for.
qsizetype CodeWriter::State::runsInBudget(qsizetype textCodePoints, qsizetype lineBreaks,
                                          qsizetype* perRun) const {
    *perRun = WidestCodePoints(shape.open) + WidestCodePoints(shape.close);
    // Each terminal line break may cost a reset and the colour again.
    const qsizetype reset = shape.lineReset.size(), lineStyles = shape.lineStyles.size();
    qsizetype fixed =
        textCodePoints + CountCodePoints(shape.prefix) + CountCodePoints(shape.suffix);
    if (terminal)
        fixed += reset + lineStyles + lineBreaks * (reset + lineStyles + *perRun);
    const qsizetype budget = *options.maxLength - fixed;
    // A template of "{text}" alone costs nothing a run: every cluster may have one.
    return *perRun == 0 ? (budget >= 0 ? steps : 0) : budget > 0 ? budget / *perRun : 0;
}

void CodeWriter::State::fitLength(const StepGroups& groups, qsizetype textCodePoints,
                                  qsizetype lineBreaks) {
    qsizetype perRun = 0;
    const qsizetype maxRuns = runsInBudget(textCodePoints, lineBreaks, &perRun);
    if (maxRuns >= 1 && options.merge && qsizetype(runs.size()) <= maxRuns)
        return;
    // The budget above already pays for a colour after every line break: runs
    // that begin there come on top of it.
    const qsizetype freeRuns = maxRuns >= 1 ? qsizetype(groups.lineStarts.size()) : 0;
    runs = groups.ungroup(
        FitRuns(groups.targets, std::max<qsizetype>(maxRuns, 1) + freeRuns, groups.lineStarts));
    const auto numeric = [](const std::vector<Part>& parts) {
        return std::any_of(parts.begin(), parts.end(),
                           [](const Part& p) { return p.kind >= Part::Red; });
    };
    const bool exact = !terminal && !numeric(shape.open) && !numeric(shape.close);
    if (exact && maxRuns >= 1)
        return;
    // Even one run may fit when its numbers are short: measure it.
    qsizetype length = measureLength();
    // A colour a line costs no more than one colour over all, and may cost
    // less where its numbers are shorter: take it when the widest numbers left
    // no room for it in the bound above.
    if (maxRuns < 1 && !groups.lineStarts.empty()) {
        std::vector<ColorRun> candidate = groups.ungroup(
            FitRuns(groups.targets, qsizetype(groups.lineStarts.size()) + 1, groups.lineStarts));
        std::swap(runs, candidate);
        const qsizetype candidateLength = measureLength();
        if (candidateLength <= *options.maxLength || candidateLength < length)
            length = candidateLength;
        else
            std::swap(runs, candidate);
    }
    if (length > *options.maxLength) {
        status = Status::TooLong;
        shortest = length;
        error = QStringLiteral("the code cannot be shorter than %1 characters").arg(length);
        return;
    }
    takeMoreRuns(groups, perRun, length);
}

// Where a tag's length depends on its colour the bound above is loose: take
// more runs while the measured code still fits.
void CodeWriter::State::takeMoreRuns(const StepGroups& groups, qsizetype perRun, qsizetype length) {
    for (int tries = 0; tries < 3; ++tries) {
        const qsizetype count = qsizetype(runs.size());
        const qsizetype more = perRun > 0 ? (*options.maxLength - length) / perRun : 0;
        if (more < 1 || count >= qsizetype(groups.targets.size()))
            break;
        std::vector<ColorRun> candidate =
            groups.ungroup(FitRuns(groups.targets, count + more, groups.lineStarts));
        if (qsizetype(candidate.size()) <= count) // more runs would not lower the error
            break;
        std::swap(runs, candidate);
        const qsizetype candidateLength = measureLength();
        if (candidateLength > *options.maxLength) {
            std::swap(runs, candidate);
            break;
        }
        length = candidateLength;
    }
}

// Each cluster of a plain gradient is a run of its own whose code depends on
// its step alone and, on a terminal, on whether a colour is shown: so a part
// of the text is written by a writer of its own, told where it begins, and
// the parts' code joined is the one writer's byte for byte.
void CodeWriter::State::startParts() {
    const bool plain =
        runs.empty() && !measuresClusters() && !options.recolor && !options.skipSpaces;
    if (!plain || scan->marks.empty())
        return;
    const int threads = int(std::min<std::size_t>(MostThreads(), 4));
    if (threads < 2)
        return;
    whole = text;
    partStarts.push_back({0, 0});
    partStarts.insert(partStarts.end(), scan->marks.begin(), scan->marks.end());
    partStarts.push_back({text.size(), scan->clusters});
    partRing =
        PartRing::make(qsizetype(partStarts.size()) - 1, threads, [this]() -> PartRing::Writer {
            std::shared_ptr<State> writer = partWriter();
            return [writer](qsizetype k, QByteArray& bytes) { return writer->writePart(k, bytes); };
        });
}

// A writer of parts, with this one's code and gradient.
std::unique_ptr<CodeWriter::State> CodeWriter::State::partWriter() const {
    auto w = std::make_unique<State>();
    w->whole = whole;
    w->scan = scan;
    w->partStarts = partStarts;
    w->options = options;
    w->shape = shape;
    w->terminal = terminal;
    w->sampler = sampler;
    w->perStepExact = perStepExact;
    w->steps = steps;
    w->tagRoom = tagRoom;
    return w;
}

void CodeWriter::State::startPart(qsizetype k) {
    const TextScan::Mark begin = partStarts[std::size_t(k)], end = partStarts[std::size_t(k + 1)];
    text = whole.first(end.offset);
    restart();
    cursor->seek(begin.offset);
    step = runEnd = begin.clustersBefore;
    begun = begin.offset > 0;
    ends = end.offset == whole.size();
    // A mark stands between two clusters, so a line break before it is one
    // of its own.
    colorShown = terminal && begin.offset > 0 && !isLineBreak(text.data() + begin.offset - 1);
}

qsizetype CodeWriter::State::writePart(qsizetype k, QByteArray& bytes) {
    const TextScan::Mark begin = partStarts[std::size_t(k)], end = partStarts[std::size_t(k + 1)];
    startPart(k);
    const qsizetype room = (end.clustersBefore - begin.clustersBefore) * tagRoom +
                           (end.offset - begin.offset) * perByte;
    if (room > PartRing::kMostPartBytes)
        return -1;
    std::swap(chunk, bytes);
    fill(room);
    if (!done) { // the room above is the most a cluster takes, so never so
        QByteArray all(chunk.constData(), chunkSize);
        while (!done) {
            fill();
            all += code();
        }
        chunk = all;
        chunkSize = all.size();
    }
    std::swap(chunk, bytes);
    return chunkSize;
}

QByteArrayView CodeWriter::State::nextPart() {
    if (!partReader || partReader->done) {
        const PartRing::Part part = partRing->take();
        if (!part.byReader) {
            done = partRing->atEnd();
            return part.bytes;
        }
        if (!partReader)
            partReader = partWriter();
        partReader->startPart(part.index);
    }
    partReader->fill();
    done = partRing->atEnd() && partReader->done;
    return partReader->code();
}

CodeWriter::CodeWriter(QByteArrayView utf8Text, const Gradient& gradient,
                       const CodeOptions& options, const TextScan* scan)
    : d(std::make_unique<State>()) {
    d->text = utf8Text;
    d->options = options;
    d->error = CheckCodeOptions(options);
    if (!d->error.isEmpty()) {
        d->status = Status::BadOptions;
        d->done = true;
        return;
    }
    if (options.compact) {
        d->writeCompact(utf8Text, gradient);
        return;
    }
    if (PieceFormatIndex(options.kind, options.tag) >= 0 && !options.merge && !options.maxLength &&
        !options.recolor && !options.styles.any() && options.charsPerColour <= 1) {
        d->pieces = std::make_unique<GradientCodeWriter>(
            utf8Text, gradient, options.kind, options.tag, scan,
            PieceText{options.skipSpaces, options.escape, nullptr});
        if (!options.measure || d->measurePieces(gradient)) {
            d->done = d->pieces->atEnd();
            if (!d->done)
                d->ring = PieceRing::make(utf8Text, gradient, options.kind, options.tag,
                                          d->pieces->scan(), 0, d->pieces->pieceText());
            return;
        }
        d->pieces.reset(); // too short for code: the general writer says so
    }
    if (scan)
        d->scan = scan;
    else
        d->ownScan = ScanText(utf8Text);
    QString unused;
    d->shape = *shapeOf(options, &unused);
    d->terminal = d->shape.terminal;
    const RunShape& shape = d->shape;
    d->tagRoom = widestBytes(shape.open) + widestBytes(shape.close) + 2 * shape.lineReset.size() +
                 shape.lineStyles.size() + shape.rawOpen.size() + shape.rawClose.size() +
                 shape.prefix.size() + shape.suffix.size() + 4; // 4: a comma guard, "{}"

    qsizetype textCodePoints = 0, lineBreaks = 0;
    d->countSteps(&textCodePoints, &lineBreaks);
    d->stats.clusters = d->steps;
    if (d->steps < 2) {
        d->done = true;
        return;
    }
    d->sampler.emplace(gradient, d->steps);
    d->perStepExact = gradient.space == ColorSpace::Srgb;
    d->blocks = MakeColourBlocks(gradient, d->steps, options.charsPerColour);
    d->restart();
    d->chooseRuns(textCodePoints, lineBreaks);
    if (d->status != Status::Ok) {
        d->done = true;
        return;
    }
    if (shape.palette) // neighbours that come out in one colour are one run
        d->runs =
            PaletteRuns(std::move(d->runs), *d->sampler, d->steps, *shape.palette, options.recolor);
    d->stats.runs = d->runs.empty() ? d->steps : qsizetype(d->runs.size());
    // Errors are measured against the colour drawn, which for the terminal
    // palette is not the run's own.
    d->measure = options.measure;
    if (d->measure && d->asciiMarkup())
        d->textContinuation = continuationBytes(utf8Text);
    if (d->measure)
        d->findLargestError();
    if (d->measure && options.observe)
        d->startInk();
    d->startParts();
}

CodeWriter::~CodeWriter() = default;

CodeWriter::Status CodeWriter::status() const {
    return d->status;
}
QString CodeWriter::error() const {
    return d->error;
}
qsizetype CodeWriter::shortestLength() const {
    return d->shortest;
}
bool CodeWriter::atEnd() const {
    if (d->done) // the observer is done too
        d->finishInk();
    return d->done;
}
QByteArrayView CodeWriter::nextChunk() {
    if (d->done)
        return QByteArrayView();
    if (d->compactWhole) {
        d->done = true;
        return QByteArrayView(d->chunk);
    }
    if (d->ring) {
        const QByteArrayView code = d->ring->next();
        d->done = d->ring->atEnd();
        return d->counted(code);
    }
    if (d->pieces) {
        GradientCodeWriter& w = *d->pieces;
        d->chunk.resize(std::max(kPieceChunkBytes, w.nextPieceSize()));
        char* const begin = d->chunk.data();
        char* const end = w.write(begin, begin + d->chunk.size());
        d->chunk.resize(end - begin);
        d->done = w.atEnd();
        return d->counted(QByteArrayView(d->chunk));
    }
    if (d->partRing)
        return d->counted(d->nextPart());
    d->fill();
    return d->code();
}
qsizetype CodeWriter::knownSize() const {
    return d->pieces && !d->done ? d->pieces->totalSize() : 0;
}
CodeStats CodeWriter::stats() const {
    return d->stats;
}

CodeResult MakeCode(QByteArrayView utf8Text, const Gradient& gradient, const CodeOptions& options) {
    CodeWriter writer(utf8Text, gradient, options);
    CodeResult result;
    result.status = writer.status();
    result.error = writer.error();
    result.shortestLength = writer.shortestLength();
    result.code.reserve(writer.knownSize());
    while (!writer.atEnd())
        result.code += writer.nextChunk();
    return result;
}

} // namespace huestrand
