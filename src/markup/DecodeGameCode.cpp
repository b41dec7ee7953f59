// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color/WebColor.h"
#include "markup/DecodeTargets.h"

#include <algorithm>
#include <cstring>

namespace huestrand {
namespace {

// Reads text with six-digit colour codes put in front of the characters they colour, in three
// spellings tried one after another; the first that reads the input to its end wins. For each
// spelling, decodeForm walks the bytes and asks colorCodeAt whether a colour code begins there. A
// code opens an empty run, and flush fills it once the next code or the end shows where its text
// stops. A failed try leaves nothing behind, since the next one starts with a new result.
struct GameForm {
    DecodedKind kind;
    QByteArrayView sign; // before the x and each digit, or before the #
    bool digitsEach;
};
// The order decides for input with codes of two forms: after a leading &x code, a later &#112233
// is read as text.
constexpr GameForm kForms[] = {{DecodedKind::McSection, "\xc2\xa7", true},
                               {DecodedKind::McAmpersand, "&", true},
                               {DecodedKind::McHex, "&", false}};

// A colour code at p in the form, and its length; 0 when there is none.
qsizetype colorCodeAt(const GameForm& form, QByteArrayView code, qsizetype p, ColorValue& color) {
    const QByteArrayView rest = code.sliced(p);
    char digits[6];
    qsizetype at = 0;
    if (!form.digitsEach) {
        if (!rest.startsWith("&#") || rest.size() < 8)
            return 0;
        std::copy_n(rest.data() + 2, 6, digits);
        at = 8;
    } else {
        // With the two-byte section sign a whole code takes 2 + 1 + 6 * (2 + 1) = 21 bytes, with
        // the ampersand 14.
        if (!rest.startsWith(form.sign) || rest.sliced(form.sign.size()).isEmpty() ||
            rest[form.sign.size()] != 'x')
            return 0;
        at = form.sign.size() + 1;
        for (char& digit : digits) {
            // The second test makes sure a digit follows the sign before it is read. Whether it is
            // a hex digit is left to ParseHexColor.
            if (!rest.sliced(at).startsWith(form.sign) || at + form.sign.size() >= rest.size())
                return 0;
            at += form.sign.size();
            digit = rest[at++];
        }
    }
    const std::optional<ColorValue> parsed = ParseHexColor(QByteArrayView(digits, 6));
    if (!parsed)
        return 0;
    color = *parsed;
    return at;
}

std::optional<DecodeResult> decodeForm(const GameForm& form, QByteArrayView code) {
    DecodeResult result;
    result.kind = form.kind;
    const QByteArrayView styleSign = form.digitsEach ? form.sign : QByteArrayView("&");
    qsizetype p = 0, textStart = 0;
    bool inRun = false, firstRun = true;
    const auto flush = [&](qsizetype end) {
        const QByteArrayView text = code.sliced(textStart, end - textStart);
        if (!inRun) {
            if (!IsAllWhiteSpace(text)) // only white space goes before the first colour
                return false;
            AddPlainText(result, text);
        } else {
            AddToLastRun(result, text);
        }
        return true;
    };
    while (p < code.size()) {
        ColorValue color;
        const qsizetype length = colorCodeAt(form, code, p, color);
        // The first byte of the section sign also begins other UTF-8 characters, so a hit of the
        // search is only a candidate that colorCodeAt tests again. Starting at p + 1 keeps the
        // loop moving.
        if (length == 0) {
            // On to the next byte that can begin a colour code.
            const char* next = static_cast<const char*>(
                std::memchr(code.data() + p + 1, form.sign[0], std::size_t(code.size() - p - 1)));
            p = next ? next - code.data() : code.size();
            continue;
        }
        if (!flush(p))
            return std::nullopt;
        p += length;
        CodeStyles styles;
        // Each style is looked for once, in this order: after a colour, &l&n gives bold and
        // underline, but &n&l gives underline and leaves &l in the text.
        for (const auto& [code_, flag] : {std::pair{'l', &styles.bold},
                                          {'o', &styles.italic},
                                          {'n', &styles.underline},
                                          {'m', &styles.strike}}) {
            if (code.sliced(p).startsWith(styleSign) && p + styleSign.size() < code.size() &&
                code[p + styleSign.size()] == code_) {
                *flag = true;
                p += styleSign.size() + 1;
            }
        }
        // Later colours have their style codes taken out of the text too, but only those of the
        // first are kept.
        if (firstRun)
            result.styles = styles;
        firstRun = false;
        AddRunText(result, QByteArrayView(), color);
        inRun = true;
        textStart = p;
    }
    if (!inRun || !flush(code.size()))
        return std::nullopt;
    DropEmptyRuns(result); // a colour code with no text after it colours nothing
    return result;
}

} // namespace

std::optional<DecodeResult> DecodeGameCode(QByteArrayView code) {
    for (const GameForm& form : kForms) {
        if (std::optional<DecodeResult> result = decodeForm(form, code))
            return result;
    }
    return std::nullopt;
}

} // namespace huestrand
