// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/CodeStream.h"

#include "fitting/StopsFit.h"
#include "markup/HtmlEntities.h"
#include "markup/PlainPrescan.h"
#include "markup/ReadBBCode.h"
#include "markup/ReadHtml.h"
#include "markup/ReadSink.h"
#include "markup/ReadStrict.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace huestrand {
namespace {

// A piece whose close has not come within this much is not read as ours.
constexpr qsizetype kMaxPieceBytes = 1 << 20;
// Text is written on in stretches of about this much.
constexpr qsizetype kWriteBytes = 64 * 1024;

} // namespace

struct CodeStream::State {
    enum class Mode { Start, Own, Gather, Done };

    Write write;
    Mode mode = Mode::Start;
    QString error;

    QByteArray code;        // code not read yet, from `at`
    qsizetype at = 0;       // read up to here in `code`
    qsizetype consumed = 0; // bytes of the input before `code`
    const PieceFormat* format = nullptr;
    std::optional<PlainPieceScanner> plain; // of format
    // Read ahead in the chunk whose bytes start at prescanBase, while it is read.
    const PlainPrescan* prescan = nullptr;
    const char* prescanBase = nullptr;
    std::size_t nextStretch = 0;
    std::pair<qsizetype, qsizetype> checkedUtf8; // of the chunk last fed

    QByteArray out;          // text not written yet: its first outSize bytes
    qsizetype outSize = 0;   // the rest of out is room
    char* outData = nullptr; // out's bytes, never shared
    bool escaped = true;
    bool holding = false; // a reference came: text waits in `held`
    DecodeResult held;

    ColorRuns colors;     // one a cluster, as runs
    qsizetype seen = 0;   // pieces read as ours
    qsizetype pieces = 0; // of them, those whose text went out
    qsizetype clusters = 0;
    std::optional<ColorValue> firstColor;

    std::optional<DecodeResult> whole; // the input read whole (it was not ours)
    std::optional<DecodeResult> rest;  // read whole from where it stopped being ours

    bool flush();
    bool emitText(QByteArrayView text);
    void makeRoom(qsizetype n);
    void setFormat(const PieceFormat* f);
    void addColor(ColorValue color, qsizetype n);
    void addRun(ColorValue color, QByteArrayView text);
    bool releaseHeld(bool unescape);
    const char* takePrescanned(const char* p);
    const char* readPlainRun(const char* p, const char* end, bool& checking,
                             const char*& invalidAt);
    const char* readPieces(const char* p, const char* end, bool last, bool& notOurs,
                           const char** checked = nullptr);
    bool readOwn(bool last);
    bool readChunk(QByteArrayView chunk, const PlainPrescan* ahead);
    bool takePiece(const OwnPiece& piece);
    bool startGathering();
    bool readGathered();
};

void CodeStream::State::makeRoom(qsizetype n) {
    if (out.size() - outSize < n) {
        out.resize(std::max(2 * out.size(), outSize + n + kWriteBytes));
        outData = out.data();
    }
}

bool CodeStream::State::emitText(QByteArrayView text) {
    if (!text.isEmpty()) { // an empty view may have no bytes at all
        makeRoom(text.size());
        std::memcpy(outData + outSize, text.data(), std::size_t(text.size()));
        outSize += text.size();
    }
    // Nothing goes out before the first piece: the code may not be ours.
    return outSize < kWriteBytes || seen == 0 || flush();
}

bool CodeStream::State::flush() {
    if (outSize == 0)
        return true;
    const bool ok = write(QByteArrayView(out.constData(), outSize));
    outSize = 0;
    return ok;
}

void CodeStream::State::setFormat(const PieceFormat* f) {
    format = f;
    plain.reset();
    if (f)
        plain.emplace(*f);
}

void CodeStream::State::addColor(ColorValue color, qsizetype n) {
    colors.append(color, n);
    clusters += n;
}

void CodeStream::State::addRun(ColorValue color, QByteArrayView text) {
    ++pieces;
    if (!firstColor)
        firstColor = color;
    addColor(color, PieceTextClusters(text));
}

// The held text goes out, its references read (when escaped, or when the
// code turned out not to be ours) or as they are.
bool CodeStream::State::releaseHeld(bool unescape) {
    if (!holding)
        return true;
    holding = false;
    if (unescape)
        UnescapeRuns(held);
    qsizetype from = 0;
    for (const DecodedRun& r : held.runs) {
        if (!emitText(QByteArrayView(held.text).sliced(from, r.textBegin - from)))
            return false;
        const QByteArrayView text = QByteArrayView(held.text).sliced(r.textBegin, r.textLength);
        addRun(r.color, text);
        if (!emitText(text))
            return false;
        from = r.textBegin + r.textLength;
    }
    const bool ok = emitText(QByteArrayView(held.text).sliced(from));
    held = DecodeResult();
    return ok;
}

bool CodeStream::State::takePiece(const OwnPiece& piece) {
    const bool html = format->code != CodeKind::BBCode;
    ++seen;
    escaped = escaped && ReadsAsEscaped(piece.text);
    if (html && !holding && piece.text.contains('&'))
        holding = true;
    if (!holding) {
        addRun(piece.color, piece.text);
        return emitText(piece.text);
    }
    held.runs.push_back(DecodedRun{held.text.size(), piece.text.size(), piece.color});
    held.text.append(piece.text.data(), piece.text.size());
    return true;
}

// The stretch read ahead that starts at p, taken whole: where it ends, p
// when none starts there, or nullptr when the text could not be written.
const char* CodeStream::State::takePrescanned(const char* p) {
    const std::vector<PlainPrescan::Stretch>& stretches = prescan->stretches;
    const qsizetype offset = p - prescanBase;
    while (nextStretch < stretches.size() && stretches[nextStretch].begin < offset)
        ++nextStretch;
    if (nextStretch == stretches.size() || stretches[nextStretch].begin != offset)
        return p;
    const PlainPrescan::Stretch& s = stretches[nextStretch];
    const PlainPrescan::Stretch* before = nextStretch > 0 ? &stretches[nextStretch - 1] : nullptr;
    ++nextStretch;
    const std::size_t colorsBegin = before ? before->colorsEnd : 0;
    if (!firstColor)
        firstColor = prescan->colors[colorsBegin].first;
    for (std::size_t i = colorsBegin; i != s.colorsEnd; ++i)
        colors.append(prescan->colors[i].first, prescan->colors[i].second);
    clusters += s.clusters;
    seen += s.pieces;
    pieces += s.pieces;
    // The text goes out where readPlainRun's would, after the piece that
    // fills a write: a fault found later leaves the same text written.
    const auto ends = prescan->pieceEnds.cbegin();
    const auto lastEnd = ends + std::ptrdiff_t(s.piecesEnd);
    qsizetype from = before ? before->textEnd : 0;
    for (auto end = ends + std::ptrdiff_t(before ? before->piecesEnd : 0); from != s.textEnd;) {
        end = std::lower_bound(end, lastEnd, from + std::max<qsizetype>(kWriteBytes - outSize, 1));
        const qsizetype to = end == lastEnd ? s.textEnd : *end;
        makeRoom(to - from);
        std::memcpy(outData + outSize, prescan->text.data() + from, std::size_t(to - from));
        outSize += to - from;
        from = to;
        if (outSize >= kWriteBytes && !flush())
            return nullptr;
    }
    return prescanBase + s.end;
}

// Plain pieces from p for as long as they come, with takePiece's work for
// pieces that read as escaped and hold no '&', and the figures kept in
// locals: where they stopped, or nullptr when the text could not be written.
// The first text that is not valid UTF-8 ends `checking` at its piece.
const char* CodeStream::State::readPlainRun(const char* p, const char* end, bool& checking,
                                            const char*& invalidAt) {
    if (prescan) {
        const char* const after = takePrescanned(p);
        if (after != p)
            return after;
    }
    PlainPieceScanner& scanner = *plain;
    const char* const last = end - PlainPieceScanner::kReach;
    char* o = outData + outSize;
    qsizetype run = 0;
    OwnPiece piece;
    while (p <= last && scanner.scan(p, end, piece)) {
        const qsizetype n = piece.text.size();
        bool valid = true;
        const qsizetype k = PlainPieceClusters(piece.text, checking, valid);
        if (checking && !valid) {
            invalidAt = p;
            checking = false;
        }
        if (!firstColor)
            firstColor = piece.color;
        colors.append(piece.color, k);
        clusters += k;
        ++run;
        if (outData + out.size() - o < n + 8) {
            outSize = o - outData;
            makeRoom(n + 8);
            o = outData + outSize;
        }
        // The close follows the text, so eight bytes can be read from it.
        if (n <= 8)
            std::memcpy(o, piece.text.data(), 8);
        else
            std::memcpy(o, piece.text.data(), std::size_t(n));
        o += n;
        p = piece.end;
        if (o - outData >= kWriteBytes) {
            seen += run;
            pieces += run;
            run = 0;
            outSize = o - outData;
            if (!flush())
                return nullptr;
            o = outData;
        }
    }
    seen += run;
    pieces += run;
    outSize = o - outData;
    return p;
}

// Our own pieces in [p, end): where the reading stopped, for more code or
// (notOurs) at code that is not ours; nullptr when the text could not be
// written. With checked, also up to where the code read is valid UTF-8
// (always between characters): the markup is ASCII, so only texts are looked
// at.
const char* CodeStream::State::readPieces(const char* p, const char* end, bool last, bool& notOurs,
                                          const char** checked) {
    const char* invalidAt = nullptr;
    bool checking = checked != nullptr;
    const auto checkText = [&](const char* piece, QByteArrayView text) {
        if (checking && !IsValidPieceText(text)) {
            invalidAt = piece;
            checking = false;
        }
    };
    const auto stop = [&](const char* stopAt) {
        if (checked)
            *checked = invalidAt ? invalidAt : stopAt;
        return stopAt;
    };
    while (p != end) {
        if (!holding && end - p >= PlainPieceScanner::kReach) {
            const char* const after = readPlainRun(p, end, checking, invalidAt);
            if (!after)
                return nullptr;
            if (after != p) {
                p = after;
                continue;
            }
        }
        OwnPiece piece;
        if (!last && end - p < 4)
            return stop(p); // a character may be cut off
        const qsizetype space = *p == format->open.front() ? 0 : OwnWhiteSpaceAt(p, end);
        if (space) {
            if (holding)
                held.text.append(p, space);
            else if (!emitText(QByteArrayView(p, space)))
                return nullptr;
            p += space;
            continue;
        }
        const PieceScan scan = ScanOwnPiece(*format, p, end, piece);
        if (scan == PieceScan::Short && !last && end - p < kMaxPieceBytes)
            return stop(p); // wait for more
        if (scan != PieceScan::Piece) {
            notOurs = true;
            return stop(p);
        }
        checkText(p, piece.text);
        if (!takePiece(piece))
            return nullptr;
        p = piece.end;
    }
    return stop(p);
}

// Our own pieces from `at`; false when the text could not be written.
bool CodeStream::State::readOwn(bool last) {
    const char* const begin = code.constData();
    bool notOurs = false;
    const char* const p = readPieces(begin + at, begin + code.size(), last, notOurs);
    if (!p)
        return false;
    at = p - begin;
    if (notOurs)
        return startGathering();
    // Keep only what is not read yet, and all until a piece was ours.
    if (seen > 0 && (at > kMaxPieceBytes || at == code.size())) {
        consumed += at;
        code.remove(0, at);
        at = 0;
    }
    return true;
}

// Once a piece was ours, a chunk is read where it lies: only the piece the
// chunk before cut off is joined with its start, and only what is left over
// is kept.
bool CodeStream::State::readChunk(QByteArrayView chunk, const PlainPrescan* ahead) {
    const qsizetype chunkStart = consumed + code.size();
    qsizetype from = 0; // of the chunk, read already
    if (at < code.size()) {
        from = std::min(chunk.size(), kChunkJoinBytes);
        code.append(chunk.data(), from);
        if (!readOwn(false))
            return false;
        if (mode != Mode::Own || consumed + at < chunkStart) {
            // Not ours, or the piece is longer: the rest goes with it.
            code.append(chunk.data() + from, chunk.size() - from);
            return mode != Mode::Own || readOwn(false);
        }
        from = consumed + at - chunkStart;
        consumed += at;
        code.clear();
        at = 0;
    }
    const char* const begin = chunk.data() + from;
    const char* const end = chunk.data() + chunk.size();
    bool notOurs = false;
    const char* checked = begin;
    if (ahead && ahead->format == format) {
        prescan = ahead;
        prescanBase = chunk.data();
        nextStretch = 0;
    }
    const char* const p = readPieces(begin, end, false, notOurs, &checked);
    prescan = nullptr;
    if (!p)
        return false;
    checkedUtf8 = {from, checked - chunk.data()};
    consumed += p - begin;
    code.append(p, end - p);
    return !notOurs || startGathering();
}

// From `at` on the code is not ours: what was read stays, the rest is
// gathered and read whole at the end.
bool CodeStream::State::startGathering() {
    mode = Mode::Gather;
    if (seen == 0) { // nothing was ours: the whole input is read again
        setFormat(nullptr);
        outSize = 0;
        at = 0;
        return true;
    }
    consumed += at;
    code.remove(0, at);
    at = 0;
    // The general reader decodes every reference.
    return releaseHeld(true);
}

bool CodeStream::State::readGathered() {
    if (!format) { // nothing was ours: the whole input, as DecodeGradientCode reads it
        whole = DecodeGradientCode(code, &error);
        if (!whole)
            return false;
        return emitText(whole->text);
    }
    const bool html = format->code != CodeKind::BBCode;
    const KindReader& reader = html ? kHtmlReader : kBBCodeReader;
    DecodeResult result;
    {
        ReadStart start;
        start.offset = consumed;
        start.ownForm = html ? int(format->code) : -1;
        start.ownPieces = pieces;
        ReadSink sink(code, result, code.size() + code.size() / 5 * kReferenceGrowth + 1, start);
        if (!reader.read(code, sink, &error))
            return false;
    }
    for (ColorValue c : DecodedClusterColors(result))
        addColor(c, 1);
    if (!firstColor)
        firstColor = result.firstColor;
    rest = std::move(result);
    return emitText(rest->text);
}

CodeStream::CodeStream(Write write) : d(new State) {
    d->write = std::move(write);
}

CodeStream::~CodeStream() = default;

bool CodeStream::feed(QByteArrayView chunk, const PlainPrescan* prescan) {
    State& s = *d;
    s.checkedUtf8 = {0, 0};
    if (s.mode == State::Mode::Done)
        return false;
    if (s.mode == State::Mode::Own && s.seen > 0) {
        if (!s.readChunk(chunk, prescan)) {
            s.mode = State::Mode::Done;
            return false;
        }
        return true;
    }
    s.code.append(chunk.data(), chunk.size());
    if (s.mode == State::Mode::Start) {
        const char* const p = s.code.constData();
        const char* const end = p + s.code.size();
        const char* q = p;
        while (end - q >= 4 && OwnWhiteSpaceAt(q, end))
            q += OwnWhiteSpaceAt(q, end);
        if (end - q < 32)
            return true; // enough code to see the first piece's opening
        s.setFormat(OwnFormatAt(p, end));
        s.mode = s.format ? State::Mode::Own : State::Mode::Gather;
    }
    if (s.mode == State::Mode::Own && !s.readOwn(false)) {
        s.mode = State::Mode::Done;
        return false;
    }
    return true;
}

bool CodeStream::finish() {
    State& s = *d;
    if (s.mode == State::Mode::Done)
        return false;
    if (s.mode == State::Mode::Start) {
        const char* const p = s.code.constData();
        s.setFormat(OwnFormatAt(p, p + s.code.size()));
        s.mode = s.format ? State::Mode::Own : State::Mode::Gather;
    }
    bool ok = true;
    if (s.mode == State::Mode::Own) {
        ok = s.readOwn(true);
        if (ok && s.mode == State::Mode::Own)
            ok = s.releaseHeld(s.escaped && s.format->code != CodeKind::BBCode);
    }
    if (ok && s.mode == State::Mode::Gather)
        ok = s.readGathered();
    ok = ok && s.flush();
    s.mode = State::Mode::Done;
    return ok;
}

std::pair<qsizetype, qsizetype> CodeStream::checkedUtf8() const {
    return d->checkedUtf8;
}

QString CodeStream::error() const {
    return d->error;
}

DecodedKind CodeStream::kind() const {
    if (d->whole)
        return d->whole->kind;
    if (d->rest)
        return d->rest->kind;
    return DecodedKindOf(d->format->code);
}

std::optional<TagKind> CodeStream::tag() const {
    if (d->whole)
        return d->whole->tag;
    if (d->rest || d->format->code == CodeKind::BBCode)
        return std::nullopt;
    return d->format->tag;
}

qsizetype CodeStream::runs() const {
    if (d->whole)
        return qsizetype(d->whole->runs.size());
    return d->pieces + (d->rest ? qsizetype(d->rest->runs.size()) : 0);
}

qsizetype CodeStream::clusters() const {
    return d->whole ? d->whole->clusters : d->clusters;
}

CodeStyles CodeStream::styles() const {
    return d->whole ? d->whole->styles : CodeStyles();
}

bool CodeStream::compact() const {
    return d->whole && d->whole->compactStops;
}

Gradient CodeStream::stops() const {
    return readStops().gradient;
}

DecodedStops CodeStream::readStops() const {
    if (d->whole)
        return ReadStopsForDecoded(*d->whole);
    if (d->clusters == 0 && d->firstColor)
        return {Gradient::TwoColor(*d->firstColor, *d->firstColor)};
    return {FitStops(d->colors, true).gradient};
}

double CodeStream::stopsError(const DecodedStops& stops) const {
    if (d->whole)
        return StopsErrorForDecoded(*d->whole, stops);
    return StopsFitError(stops.gradient, d->colors);
}

} // namespace huestrand
