// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The template syntax on any text, against an expansion written here: the
// template is refused with a message exactly when the expansion fails, and
// otherwise the code for two characters is the expansion for each.
#include "markup/CodeWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace huestrand;

namespace {

[[noreturn]] void fail(const char* what, const QString& templateText) {
    std::fprintf(stderr, "template: %s\ntemplate: %s\n", what, templateText.toUtf8().constData());
    std::abort();
}

// The piece for one character in one colour, or nothing for a bad template.
std::optional<QString> expand(const QString& t, int r, int g, int b, const QString& character) {
    QString out;
    bool sawText = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if ((c == QLatin1Char('{') || c == QLatin1Char('}')) && i + 1 < t.size() && t[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('}'))
            return std::nullopt;
        if (c != QLatin1Char('{')) {
            out += c;
            continue;
        }
        const qsizetype close = t.indexOf(QLatin1Char('}'), i + 1);
        if (close < 0)
            return std::nullopt;
        const QString whole = t.mid(i + 1, close - i - 1);
        if (whole.contains(QLatin1Char('{')))
            return std::nullopt; // a brace inside a field, even in a prefix, is a lone one
        const qsizetype colon = whole.indexOf(QLatin1Char(':'));
        const QString name = colon < 0 ? whole : whole.left(colon);
        const QString hex = QStringLiteral("%1%2%3")
                                .arg(r, 2, 16, QLatin1Char('0'))
                                .arg(g, 2, 16, QLatin1Char('0'))
                                .arg(b, 2, 16, QLatin1Char('0'));
        if (colon >= 0) {
            // {digits:P} and {DIGITS:P}: each hex digit after P.
            if (name != QLatin1String("digits") && name != QLatin1String("DIGITS"))
                return std::nullopt;
            const QString digits = name == QLatin1String("DIGITS") ? hex.toUpper() : hex;
            for (const QChar d : digits)
                out += whole.mid(colon + 1) + d;
        } else if (name == QLatin1String("text")) {
            if (sawText)
                return std::nullopt;
            sawText = true;
            out += character;
        } else if (name == QLatin1String("hex")) {
            out += hex;
        } else if (name == QLatin1String("HEX")) {
            out += hex.toUpper();
        } else if (name == QLatin1String("r")) {
            out += QString::number(r);
        } else if (name == QLatin1String("g")) {
            out += QString::number(g);
        } else if (name == QLatin1String("b")) {
            out += QString::number(b);
        } else {
            return std::nullopt;
        }
        i = close;
    }
    if (!sawText)
        return std::nullopt;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CodeOptions options;
    options.kind = CodeKind::Template;
    options.templateText = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString error = CheckCodeOptions(options);
    const std::optional<QString> first =
        expand(options.templateText, 0x12, 0x34, 0x56, QStringLiteral("a"));
    const std::optional<QString> second =
        expand(options.templateText, 0xab, 0xcd, 0xef, QStringLiteral("b"));
    if (!first) {
        if (error.isEmpty())
            fail("a bad template taken", options.templateText);
        return 0;
    }
    if (!error.isEmpty())
        fail("a good template refused", options.templateText);
    const Gradient gradient =
        Gradient::TwoColor(RgbColor(0x12, 0x34, 0x56), RgbColor(0xab, 0xcd, 0xef));
    const CodeResult made = MakeCode("ab", gradient, options);
    if (made.status != CodeWriter::Status::Ok)
        fail("a good template fails to write", options.templateText);
    if (QString::fromUtf8(made.code) != *first + *second)
        fail("the code is not the template filled in", options.templateText);
    return 0;
}
