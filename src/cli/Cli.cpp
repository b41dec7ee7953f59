#include "Cli.h"

#include "generator/GraphemeClusters.h"
#include "generator/MakeGradientCode.h"
#include "generator/UpdateCode.h"
#include "generator/WebColor.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileDevice>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace huestrand {
namespace {

constexpr char kProgram[] = "huestrand-cli";

// Output goes out in chunks of this size, so memory stays at the input plus
// this buffer however long the code is.
constexpr qsizetype kChunkSize = 64 * 1024;

template <typename Kind> struct NamedKind {
    const char* name;
    Kind kind;
};

constexpr NamedKind<CodeKind> kCodeKinds[] = {
    {"html-dq", CodeKind::HtmlDoubleQuoted},
    {"html-sq", CodeKind::HtmlSingleQuoted},
    {"html-unquoted", CodeKind::HtmlUnquoted},
    {"bbcode", CodeKind::BBCode},
};

constexpr NamedKind<TagKind> kTagKinds[] = {
    {"font", TagKind::FontTag},
    {"span", TagKind::SpanTag},
};

template <typename Kind, std::size_t N>
std::optional<Kind> kindByName(const NamedKind<Kind> (&table)[N], const QString& name) {
    for (const NamedKind<Kind>& row : table) {
        if (name == QLatin1String(row.name))
            return row.kind;
    }
    return std::nullopt;
}

// Quoted for a message, so an empty or blank value is still visible.
QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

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

int outputFailed(QIODevice& out, QIODevice& err) {
    report(err, QStringLiteral("cannot write to standard output: %1").arg(out.errorString()));
    return CliOutputFailed;
}

QString helpText(const QCommandLineParser& parser) {
    // Qt names the program by its path; the usage line shows the plain name.
    QString text = parser.helpText();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const QString usage =
        QStringLiteral("Usage: %1 [options] [TEXT...]").arg(QLatin1String(kProgram));
    return lineEnd < 0 ? usage + QLatin1Char('\n') : usage + text.mid(lineEnd);
}

} // namespace

int RunCli(const QList<QByteArray>& argv, QIODevice& in, QIODevice& out, QIODevice& err) {
    for (qsizetype i = 1; i < argv.size(); ++i) {
        if (FindInvalidUtf8(argv[i]) >= 0) {
            report(err, QStringLiteral("argument %1 is not valid UTF-8").arg(i));
            return CliBadInput;
        }
    }
    QStringList args;
    args.reserve(argv.size());
    for (const QByteArray& arg : argv)
        args.append(DecodeUtf8(arg));
    if (args.isEmpty())
        args.append(QLatin1String(kProgram));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the text as gradient-coloured markup, one colour tag per "
                       "character, to standard output."));
    const QCommandLineOption codeOption(
        QStringLiteral("code"),
        QStringLiteral("Markup to write: html-dq, html-sq, html-unquoted or bbcode."),
        QStringLiteral("kind"), QStringLiteral("html-dq"));
    const QCommandLineOption tagOption(QStringLiteral("tag"),
                                       QStringLiteral("HTML tag: font or span (bbcode has none)."),
                                       QStringLiteral("tag"), QStringLiteral("span"));
    const QCommandLineOption fromOption(QStringLiteral("from"),
                                        QStringLiteral("Begin colour: #rrggbb, rrggbb or #rgb."),
                                        QStringLiteral("colour"), QStringLiteral("#000000"));
    const QCommandLineOption toOption(QStringLiteral("to"),
                                      QStringLiteral("End colour: #rrggbb, rrggbb or #rgb."),
                                      QStringLiteral("colour"), QStringLiteral("#ffffff"));
    parser.addOptions({codeOption, tagOption, fromOption, toOption});
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("TEXT"),
        QStringLiteral("The text, its arguments joined by single spaces. Without any, all of "
                       "standard input exactly as it is (UTF-8). Put -- before a text that "
                       "starts with a dash."),
        QStringLiteral("[TEXT...]"));

    if (!parser.parse(args)) {
        report(err, parser.errorText() + QStringLiteral(" (see --help)"));
        return CliBadInput;
    }
    // Qt adds --help-all beside --help; there are no Qt options to add here.
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        const QByteArray help = helpText(parser).toUtf8();
        return writeAll(out, help.constData(), help.size()) ? CliSuccess : outputFailed(out, err);
    }
    if (parser.isSet(versionOption)) {
        const QByteArray version = QByteArray(kProgram) + ' ' + HUESTRAND_VERSION + '\n';
        return writeAll(out, version.constData(), version.size()) ? CliSuccess
                                                                  : outputFailed(out, err);
    }

    const QString codeName = parser.value(codeOption);
    const std::optional<CodeKind> codeKind = kindByName(kCodeKinds, codeName);
    if (!codeKind) {
        report(err,
               QStringLiteral("unknown code %1 (use html-dq, html-sq, html-unquoted or bbcode)")
                   .arg(quoted(codeName)));
        return CliBadInput;
    }
    const QString tagName = parser.value(tagOption);
    const std::optional<TagKind> tagKind = kindByName(kTagKinds, tagName);
    if (!tagKind) {
        report(err, QStringLiteral("unknown tag %1 (use font or span)").arg(quoted(tagName)));
        return CliBadInput;
    }
    ColorValue colors[2] = {};
    const QCommandLineOption* colorOptions[2] = {&fromOption, &toOption};
    for (int i = 0; i < 2; ++i) {
        const QString value = parser.value(*colorOptions[i]);
        const std::optional<ColorValue> color = ParseWebColor(value);
        if (!color) {
            report(err, QStringLiteral("malformed colour %1 for --%2 (use #rrggbb, rrggbb or #rgb)")
                            .arg(quoted(value), colorOptions[i]->names().constFirst()));
            return CliBadInput;
        }
        colors[i] = *color;
    }

    QByteArray text;
    const QStringList words = parser.positionalArguments();
    if (!words.isEmpty()) {
        text = words.join(QLatin1Char(' ')).toUtf8();
    } else {
        text = in.readAll();
        const auto* file = qobject_cast<const QFileDevice*>(&in);
        if (file && file->error() != QFileDevice::NoError) {
            report(err, QStringLiteral("cannot read standard input: %1").arg(in.errorString()));
            return CliOutputFailed;
        }
        const qsizetype bad = FindInvalidUtf8(text);
        if (bad >= 0) {
            report(err, QStringLiteral("standard input is not valid UTF-8 (byte 0x%1 at offset %2)")
                            .arg(uchar(text[bad]), 2, 16, QLatin1Char('0'))
                            .arg(bad));
            return CliBadInput;
        }
    }

    // The window answers a few texts with a reply in place of the markup.
    if (text.size() <= 256) {
        const TriggerRule* rule = FindTrigger(QString::fromUtf8(text));
        if (rule && !rule->reply.isEmpty()) {
            const QByteArray reply = rule->reply.toString().toUtf8();
            if (!writeAll(out, reply.constData(), reply.size()))
                return outputFailed(out, err);
            if (auto* file = qobject_cast<QFileDevice*>(&out); file && !file->flush())
                return outputFailed(out, err);
            return CliSuccess;
        }
    }

    GradientCodeWriter writer(text, colors[0], colors[1], *codeKind, *tagKind);
    QByteArray buffer(qMin(writer.totalSize(), kChunkSize), Qt::Uninitialized);
    while (!writer.atEnd()) {
        // A single piece longer than the buffer (a huge cluster) gets room of its own.
        const qsizetype pieceSize = writer.nextPieceSize();
        if (pieceSize > buffer.size())
            buffer.resize(pieceSize);
        char* const begin = buffer.data();
        char* const end = writer.write(begin, begin + buffer.size());
        if (!writeAll(out, begin, end - begin))
            return outputFailed(out, err);
    }
    if (auto* file = qobject_cast<QFileDevice*>(&out); file && !file->flush())
        return outputFailed(out, err);
    return CliSuccess;
}

} // namespace huestrand
