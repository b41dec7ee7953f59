// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/CodeStream.h"

#include "fitting/StopsFit.h"
#include "markup/HtmlEntities.h"
#include "markup/ReadBBCode.h"
#include "markup/ReadHtml.h"
#include "markup/ReadSink.h"
#include "markup/ReadStrict.h"
#include "unicode/GraphemeClusters.h"
#include "unicode/Utf8.h"

#include <utility>
#include <vector>

namespace huestrand {
namespace {

// A piece whose close has not come within this much is not read as ours.
constexpr qsizetype kMaxPieceBytes = 1 << 20;
// Text is written on in stretches of about this much.
constexpr qsizetype kWriteBytes = 64 * 1024;

qsizetype clustersOf(QByteArrayView text) {
    // Most pieces hold one character of one code point.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    if (text.size() == 1 || Utf8SequenceLength(p, p + text.size()) == text.size())
        return 1;
    GraphemeCursor cursor(text);
    qsizetype n = 0;
    while (cursor.next())
        ++n;
    return n;
}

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

    QByteArray out; // text not written yet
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
    void addColor(ColorValue color, qsizetype n);
    void addRun(ColorValue color, QByteArrayView text);
    bool releaseHeld(bool unescape);
    bool readOwn(bool last);
    bool takePiece(const OwnPiece& piece);
    bool startGathering();
    bool readGathered();
};

bool CodeStream::State::emitText(QByteArrayView text) {
    out.append(text.data(), text.size());
    // Nothing goes out before the first piece: the code may not be ours.
    return out.size() < kWriteBytes || seen == 0 || flush();
}

bool CodeStream::State::flush() {
    if (out.isEmpty())
        return true;
    const bool ok = write(out);
    out.clear();
    return ok;
}

void CodeStream::State::addColor(ColorValue color, qsizetype n) {
    colors.append(color, n);
    clusters += n;
}

void CodeStream::State::addRun(ColorValue color, QByteArrayView text) {
    ++pieces;
    if (!firstColor)
        firstColor = color;
    addColor(color, clustersOf(text));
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

// Our own pieces from `at`; false when the text could not be written.
bool CodeStream::State::readOwn(bool last) {
    const char* const begin = code.constData();
    const char* const end = begin + code.size();
    const char* p = begin + at;
    while (p != end) {
        if (!last && end - p < 4)
            break; // a character may be cut off
        const qsizetype space = *p == format->open.front() ? 0 : OwnWhiteSpaceAt(p, end);
        if (space) {
            if (holding)
                held.text.append(p, space);
            else if (!emitText(QByteArrayView(p, space)))
                return false;
            p += space;
            continue;
        }
        OwnPiece piece;
        const PieceScan scan = ScanOwnPiece(*format, p, end, piece);
        if (scan == PieceScan::Short && !last && end - p < kMaxPieceBytes)
            break; // wait for more
        if (scan != PieceScan::Piece) {
            at = p - begin;
            return startGathering();
        }
        if (!takePiece(piece))
            return false;
        p = piece.end;
    }
    at = p - begin;
    // Keep only what is not read yet, and all until a piece was ours.
    if (seen > 0 && (at > kMaxPieceBytes || at == code.size())) {
        consumed += at;
        code.remove(0, at);
        at = 0;
    }
    return true;
}

// From `at` on the code is not ours: what was read stays, the rest is
// gathered and read whole at the end.
bool CodeStream::State::startGathering() {
    mode = Mode::Gather;
    if (seen == 0) { // nothing was ours: the whole input is read again
        format = nullptr;
        out.clear();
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

bool CodeStream::feed(QByteArrayView chunk) {
    State& s = *d;
    if (s.mode == State::Mode::Done)
        return false;
    s.code.append(chunk.data(), chunk.size());
    if (s.mode == State::Mode::Start) {
        const char* const p = s.code.constData();
        const char* const end = p + s.code.size();
        const char* q = p;
        while (end - q >= 4 && OwnWhiteSpaceAt(q, end))
            q += OwnWhiteSpaceAt(q, end);
        if (end - q < 32)
            return true; // enough code to see the first piece's opening
        s.format = OwnFormatAt(p, end);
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
        s.format = OwnFormatAt(p, p + s.code.size());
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
    if (d->whole)
        return StopsForDecoded(*d->whole);
    if (d->clusters == 0 && d->firstColor)
        return Gradient::TwoColor(*d->firstColor, *d->firstColor);
    return FitStops(d->colors).gradient;
}

double CodeStream::stopsError(const Gradient& stops) const {
    if (d->whole)
        return StopsErrorForDecoded(*d->whole, stops);
    return StopsFitError(stops, d->colors);
}

} // namespace huestrand
