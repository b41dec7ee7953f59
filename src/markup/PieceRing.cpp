// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "markup/PieceRing.h"

#include "markup/PartRing.h"
#include "markup/PieceFormat.h"
#include "parallel/ForEachPart.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

namespace huestrand {
namespace {

// Room a writer may scribble on past its last piece.
constexpr qsizetype kSlack = 16;
// The size of the chunks next() writes itself; a single piece longer than this gets a larger chunk
// there.
constexpr qsizetype kChunkBytes = 256 * 1024;

} // namespace

// What the writer threads and the reader share. Once make() has started the threads, they only
// read the text, the settings and starts, so these need no lock; the reader's fields below belong
// to the thread that calls next().
struct PieceRing::State {
    QByteArrayView text;
    Gradient gradient;
    CodeKind kind;
    TagKind tag;
    const TextScan* scan;
    PieceText pieceText;
    WhiteSpaceTally ownWhite; // where the caller counted none
    struct Start {
        qsizetype offset;
        qsizetype piecesBefore;
    };
    // Part k runs from starts[k] to starts[k + 1], so there is one entry more than there are
    // parts.
    std::vector<Start> starts; // of each part, and the end
    qsizetype overhead = 0;
    qsizetype perByte = 1; // bytes of code a byte of text takes at most

    // The reader's side, for a part too long for the ring's buffers.
    std::unique_ptr<GradientCodeWriter> readerWriter;
    bool readerWriting = false;
    QByteArray chunk;

    qsizetype parts() const { return qsizetype(starts.size()) - 1; }
    // Exact but where escaping makes it a bound.
    qsizetype partBytes(qsizetype k) const {
        // With <font color="#rrggbb"> the overhead is 14 + 6 + 2 + 7 = 29 bytes, so 1000 pieces
        // over 1500 bytes of text take 29000 + 1500 = 30500 bytes, or at most 29000 + 9000 = 38000
        // when escaping.
        return (starts[k + 1].piecesBefore - starts[k].piecesBefore) * overhead +
               (starts[k + 1].offset - starts[k].offset) * perByte;
    }
    void restart(GradientCodeWriter& writer, qsizetype k) const {
        writer.restart(starts[k].offset, starts[k].piecesBefore, starts[k + 1].offset,
                       starts[k + 1].piecesBefore);
    }

    // Part k's code whole into bytes, by a writer of the thread's own.
    qsizetype writePart(GradientCodeWriter& writer, qsizetype k, QByteArray& bytes) const {
        const qsizetype size = partBytes(k);
        // When escaping, size is a bound, so a part whose real code would fit can still go to the
        // reader.
        if (size > PartRing::kMostPartBytes)
            return -1;
        if (bytes.size() < size + kSlack)
            bytes.resize(size + kSlack);
        restart(writer, k);
        char* const begin = bytes.data();
        const qsizetype length = writer.write(begin, begin + size + kSlack) - begin;
        Q_ASSERT((perByte > 1 ? length <= size : length == size) && writer.atEnd());
        return length;
    }

    std::unique_ptr<PartRing> ring; // last, so that its threads stop first
};

std::unique_ptr<PieceRing> PieceRing::make(QByteArrayView utf8Text, const Gradient& gradient,
                                           CodeKind codeKind, TagKind tagKind, const TextScan& scan,
                                           int threads, PieceText text) {
    if (threads <= 0)
        threads = int(std::min<std::size_t>(MostThreads(), 4));
    // Without marks there would be a single part, and the format index must not be negative
    // because it selects the overhead below.
    if (threads < 2 || scan.marks.empty() || scan.clusters <= 1 ||
        PieceFormatIndex(codeKind, tagKind) < 0)
        return nullptr;
    auto d = std::make_unique<State>();
    // Has to come before piecesBefore is called and before text is copied into the state, as both
    // use text.white. The pointer stays good because the state lives on the heap and only its
    // owner changes.
    if (text.skipSpaces && !text.white) {
        d->ownWhite = CountWhiteSpaceClusters(utf8Text, scan);
        text.white = &d->ownWhite;
    }
    // Pieces are the clusters, but for the white space skipped.
    const auto piecesBefore = [&](std::size_t mark) {
        return scan.marks[mark].clustersBefore -
               (text.skipSpaces ? text.white->beforeMark[mark] : 0);
    };
    const qsizetype pieces = scan.clusters - (text.skipSpaces ? text.white->total : 0);
    if (pieces <= 1)
        return nullptr;
    d->text = utf8Text;
    d->gradient = gradient;
    d->kind = codeKind;
    d->tag = tagKind;
    d->scan = &scan;
    d->pieceText = text;
    d->overhead = kPieceFormats[PieceFormatIndex(codeKind, tagKind)].overhead();
    d->perByte = text.escape ? 6 : 1;
    d->starts.push_back({0, 0});
    // Marks at bytes 300 and 700 of a 1000-byte text give starts at 0, 300, 700 and 1000, which is
    // three parts.
    for (std::size_t mark = 0; mark < scan.marks.size(); ++mark)
        d->starts.push_back({scan.marks[mark].offset, piecesBefore(mark)});
    d->starts.push_back({utf8Text.size(), pieces});
    const State* const state = d.get();
    // Started last, since the threads may read the state at once.
    d->ring = PartRing::make(d->parts(), threads, [state]() -> PartRing::Writer {
        // Made on the thread that uses it.
        std::shared_ptr<GradientCodeWriter> writer;
        return [state, writer](qsizetype k, QByteArray& bytes) mutable {
            if (!writer)
                writer =
                    std::make_shared<GradientCodeWriter>(state->text, state->gradient, state->kind,
                                                         state->tag, state->scan, state->pieceText);
            return state->writePart(*writer, k, bytes);
        };
    });
    if (!d->ring)
        return nullptr;
    return std::unique_ptr<PieceRing>(new PieceRing(std::move(d)));
}

PieceRing::PieceRing(std::unique_ptr<State> state) : d(std::move(state)) {}

PieceRing::~PieceRing() = default;

bool PieceRing::atEnd() const {
    // The ring can be at its end while the reader is still partway through the last part.
    return d->ring->atEnd() && !d->readerWriting;
}

QByteArrayView PieceRing::next() {
    if (!d->readerWriting) {
        // Gives the buffer of the part before back to the writers, which ends the life of the view
        // returned last.
        const PartRing::Part part = d->ring->take();
        if (!part.byReader)
            return part.bytes;
        if (!d->readerWriter)
            d->readerWriter = std::make_unique<GradientCodeWriter>(d->text, d->gradient, d->kind,
                                                                   d->tag, d->scan, d->pieceText);
        d->restart(*d->readerWriter, part.index);
        d->readerWriting = true;
    }
    GradientCodeWriter& w = *d->readerWriter;
    // Room for at least the next piece, so that each call moves the writer on.
    d->chunk.resize(std::max(kChunkBytes, w.nextPieceSize()));
    char* const begin = d->chunk.data();
    const qsizetype length = w.write(begin, begin + d->chunk.size()) - begin;
    // While this stays true, the following calls go on with the same part and take nothing from
    // the ring, which keeps the code in order.
    d->readerWriting = !w.atEnd();
    return QByteArrayView(d->chunk.constData(), length);
}

} // namespace huestrand
