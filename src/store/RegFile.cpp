// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/RegFile.h"

#include "text/Blanks.h"
#include "text/HexDigit.h"

#include <QSet>
#include <QStringDecoder>

#include <utility>

namespace huestrand {

namespace {

// Converts between the bytes of a registry export file and a RegDocument. ParseRegExport decodes
// the bytes, splits the text into lines, checks the header and hands the list to ExportParser,
// which walks it once and stops at the first fault. SerializeRegExport goes the other way,
// choosing for each value the dword, quoted or hex form that reads back as the same type and
// bytes. The small Make and Of functions fix the byte layout that both directions share. The lines
// are views into the decoded text, so text, line list and parser must live in that order.
const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");

// Only the full names count, in either case; a short form such as HKCU is refused.
const char* const kHives[] = {
    "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER",   "HKEY_CLASSES_ROOT",
    "HKEY_USERS",         "HKEY_CURRENT_CONFIG",
};

// 1 to maxDigits hex digits and nothing else.
std::optional<quint32> parseHexNumber(QStringView s, int maxDigits) {
    // Eight digits are the most that fit 32 bits, and two the most that fit a byte, so callers can
    // narrow the result without losing bits.
    if (s.size() > maxDigits)
        return std::nullopt;
    return ParseHex(s);
}

// Half of a surrogate pair has no UTF-8 form, so such text could not be written out and read back
// the same.
bool hasLoneSurrogate(QStringView s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate()) {
            if (i + 1 >= s.size() || !s[i + 1].isLowSurrogate())
                return true;
            // The low half belongs to this pair; without the skip the next round would take it for
            // a lone one.
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

bool decodeText(const QByteArray& bytes, QString& text) {
    QByteArrayView body(bytes);
    QStringConverter::Encoding enc = QStringConverter::Utf8;
    if (body.startsWith("\xFF\xFE")) {
        body = body.sliced(2);
        // An odd count would leave half a code unit at the end.
        if (body.size() % 2 != 0)
            return false;
        enc = QStringConverter::Utf16LE;
    } else if (body.startsWith("\xEF\xBB\xBF")) {
        body = body.sliced(3);
    }
    // A second byte-order mark is kept as a character, and so fails the header.
    QStringDecoder decoder(enc, QStringConverter::Flag::Stateless |
                                    QStringConverter::Flag::ConvertInitialBom);
    text = decoder.decode(body);
    if (decoder.hasError())
        return false;
    // A NUL has to be refused here because textOfUtf16 stops at the first one, which would cut a
    // string short.
    return !text.contains(QChar(0)) && !hasLoneSurrogate(text);
}

// The views point into the caller's text, which must outlive them. A final line end adds no empty
// line: "a\r\nb\n" gives "a" and "b". Empty text gives an empty list, so check before taking the
// first line.
QList<QStringView> splitLines(QStringView text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// A double-quoted string with \\ and \" as its only escapes; pos starts on
// the opening quote and ends after the closing one.
bool parseQuoted(QStringView s, qsizetype& pos, QString& out, QString& error) {
    ++pos;
    out.clear();
    while (pos < s.size()) {
        const QChar c = s[pos];
        if (c == u'"') {
            ++pos;
            return true;
        }
        if (c == u'\\') {
            // A backslash as the last character escapes nothing, and the string counts as
            // unterminated.
            if (pos + 1 >= s.size())
                break;
            const QChar n = s[pos + 1];
            if (n != u'\\' && n != u'"') {
                error = QStringLiteral("bad escape in a quoted string");
                return false;
            }
            out.append(n);
            pos += 2;
            continue;
        }
        out.append(c);
        ++pos;
    }
    error = QStringLiteral("unterminated quoted string");
    return false;
}

// The reverse of parseQuoted. Line breaks are not escaped, and the parser would split the line at
// them, so the text must be one that IsStorableName accepts.
QString quote(const QString& s) {
    QString out;
    out.reserve(s.size() + 2);
    out.append(u'"');
    for (QChar c : s) {
        if (c == u'\\' || c == u'"')
            out.append(u'\\');
        out.append(c);
    }
    out.append(u'"');
    return out;
}

bool isValidFullKeyPath(QStringView path) {
    if (path.isEmpty())
        return false;
    const qsizetype slash = path.indexOf(u'\\');
    const QStringView hive = slash < 0 ? path : path.left(slash);
    bool known = false;
    for (const char* h : kHives)
        known = known || hive.compare(QLatin1StringView(h), Qt::CaseInsensitive) == 0;
    if (!known)
        return false;
    if (slash < 0)
        return true;
    const QString below = path.mid(slash + 1).toString();
    // IsStorableKeyPath takes an empty path for the hive itself, so the separate test is what
    // refuses a hive followed by a bare backslash.
    return !below.isEmpty() && IsStorableKeyPath(below);
}

// Low byte first and a two-byte NUL at the end: "A" becomes 41 00 00 00.
QByteArray utf16Data(const QString& text) {
    QByteArray data;
    data.reserve((text.size() + 1) * 2);
    for (QChar c : text) {
        data.append(char(c.unicode() & 0xFF));
        data.append(char(c.unicode() >> 8));
    }
    data.append('\0');
    data.append('\0');
    return data;
}

// Ends at the first NUL or at the end of the data, so a string stored without its NUL still reads;
// an odd last byte is ignored.
QString textOfUtf16(const QByteArray& data) {
    QString s;
    const qsizetype units = data.size() / 2;
    s.reserve(units);
    for (qsizetype i = 0; i < units; ++i) {
        // The casts to uchar keep a byte of 0x80 or more from being sign-extended into the other
        // half of the unit.
        const char16_t u =
            char16_t(uchar(data[2 * i])) | char16_t(char16_t(uchar(data[2 * i + 1])) << 8);
        if (u == 0)
            break;
        s.append(QChar(u));
    }
    return s;
}

// True when the value can be written as "Name"="text" and read back the same.
bool fitsQuotedForm(const RegValue& v) {
    const QByteArray& d = v.data;
    if (v.type != kRegSz || d.size() < 2 || d.size() % 2 != 0)
        return false;
    if (d[d.size() - 1] != '\0' || d[d.size() - 2] != '\0')
        return false;
    const QString text = textOfUtf16(d);
    // Decoding stops at the first NUL, so encoding again gives fewer bytes when anything follows
    // it.
    if (utf16Data(text) != d) // an embedded NUL
        return false;
    return IsStorableName(text);
}

} // namespace

// The pointer leads into the list and is good only until the list changes.
const RegValue* FindValue(const QList<RegValue>& values, const QString& name) {
    for (const RegValue& v : values) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    }
    return nullptr;
}

RegValue* RegKey::findValue(const QString& name) {
    // Casting const away is sound here, since this overload runs only on an object that is not
    // const.
    return const_cast<RegValue*>(std::as_const(*this).findValue(name));
}

const RegValue* RegKey::findValue(const QString& name) const {
    return FindValue(values, name);
}

RegKey* RegDocument::findKey(const QString& path) {
    return const_cast<RegKey*>(std::as_const(*this).findKey(path));
}

const RegKey* RegDocument::findKey(const QString& path) const {
    for (const RegKey& k : keys) {
        if (k.path.compare(path, Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

bool RegDocument::hasKeyOrSubkey(const QString& path) const {
    // The added backslash makes the match end at a whole component, so "Soft" is not found through
    // "Software".
    const QString prefix = path + u'\\';
    for (const RegKey& k : keys) {
        if (k.path.compare(path, Qt::CaseInsensitive) == 0 ||
            k.path.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Also applied to string data and whole key paths. An empty name passes, being that of the default
// value.
bool IsStorableName(const QString& name) {
    for (QChar c : name) {
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            return false;
    }
    return !hasLoneSurrogate(name);
}

bool IsStorableKeyPath(const QString& relativePath) {
    if (relativePath.isEmpty())
        return true;
    if (!IsStorableName(relativePath))
        return false;
    for (QStringView part : QStringView(relativePath).split(u'\\')) {
        // A leading, trailing or doubled backslash shows up as an empty part.
        if (part.isEmpty())
            return false;
    }
    return true;
}

// The shifts give little-endian bytes on any host: 0x12345678 is stored as 78 56 34 12.
RegValue MakeDwordValue(const QString& name, quint32 value) {
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = char((value >> (8 * i)) & 0xFF);
    return RegValue{name, kRegDword, data};
}

RegValue MakeStringValue(const QString& name, const QString& text) {
    return RegValue{name, kRegSz, utf16Data(text)};
}

std::optional<quint32> DwordOf(const RegValue& value) {
    // A DWORD of another length is not an error in the store; it gives nothing here, and
    // SerializeRegExport then writes it as hex(4).
    if (value.type != kRegDword || value.data.size() != 4)
        return std::nullopt;
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(uchar(value.data[i])) << (8 * i);
    return v;
}

std::optional<QString> StringOf(const RegValue& value) {
    if (value.type != kRegSz && value.type != kRegExpandSz)
        return std::nullopt;
    return textOfUtf16(value.data);
}

namespace {

// The lines after the header, one at a time; the first failure stops it and
// keeps its line number and message.
class ExportParser {
public:
    // Keeps a reference, not a copy, so the list must outlive the parser.
    explicit ExportParser(const QList<QStringView>& fileLines) : lines(fileLines) {}

    bool parse(RegDocument& result);
    RegParseError error;

private:
    // Returns false so that a caller can report and leave in one statement. The line number is the
    // one last read, which inside wrapped hex data is the continuation line.
    bool fail(const QString& message) {
        error = RegParseError{lineNo, message};
        return false;
    }
    bool parseKeyLine(QStringView line, RegDocument& result);
    bool parseValueLine(QStringView line);
    bool parseData(QStringView rest, RegValue& value);
    bool parseString(QStringView rest, RegValue& value);
    bool parseHex(QStringView rest, RegValue& value);
    bool joinContinuations(QStringView first, QString& joined);

    const QList<QStringView>& lines;
    qsizetype i = 0; // index of the line being read
    int lineNo = 0;  // its 1-based number
    // Points into result.keys, whose elements may move when a key is appended; parseKeyLine sets
    // it again after each append.
    RegKey* current = nullptr;
    // Case-folded names seen so far, so that a long file is not quadratic.
    QSet<QString> keyPaths;
    // Names of the current key only, cleared at each key line.
    QSet<QString> valueNames;
};

bool ExportParser::parse(RegDocument& result) {
    // Starts at 1 because ParseRegExport has already checked the header line. The index is a
    // member since joinContinuations moves it past the lines it consumes.
    for (i = 1; i < lines.size(); ++i) {
        lineNo = int(i + 1);
        const QStringView line = TrimBlanks(lines[i]);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!parseKeyLine(line, result))
                return false;
            continue;
        }
        if (!line.startsWith(u'"') && !line.startsWith(u'@'))
            return fail(QStringLiteral("unexpected line"));
        if (!current)
            return fail(QStringLiteral("value before any key"));
        if (!parseValueLine(line))
            return false;
    }
    return true;
}

bool ExportParser::parseKeyLine(QStringView line, RegDocument& result) {
    if (!line.endsWith(u']'))
        return fail(QStringLiteral("key line without ']'"));
    // Only the last ']' closes the line, so a path may hold one itself. A deletion line,
    // "[-HKEY_...]", fails below as its hive is unknown.
    const QStringView path = line.mid(1, line.size() - 2);
    if (!isValidFullKeyPath(path))
        return fail(QStringLiteral("bad key path"));
    const QString folded = path.toString().toCaseFolded();
    if (keyPaths.contains(folded))
        return fail(QStringLiteral("key given twice"));
    keyPaths.insert(folded);
    valueNames.clear();
    result.keys.append(RegKey{path.toString(), {}});
    // Must follow the append, which can move the earlier keys.
    current = &result.keys.last();
    return true;
}

// "Name"=data or @=data.
bool ExportParser::parseValueLine(QStringView line) {
    RegValue value;
    qsizetype pos = 0;
    QString message;
    // "@" leaves the name empty, just as "" does, so a key giving both fails as a name given
    // twice.
    if (line[0] == u'@') {
        pos = 1;
    } else if (!parseQuoted(line, pos, value.name, message)) {
        return fail(message);
    }
    QStringView rest = TrimBlanksLeft(line.mid(pos));
    if (!rest.startsWith(u'='))
        return fail(QStringLiteral("missing '=' after the value name"));
    if (!parseData(TrimBlanksLeft(rest.mid(1)), value))
        return false;

    const QString folded = value.name.toCaseFolded();
    if (valueNames.contains(folded))
        return fail(QStringLiteral("value name given twice"));
    valueNames.insert(folded);
    current->values.append(value);
    return true;
}

bool ExportParser::parseData(QStringView rest, RegValue& value) {
    if (rest.startsWith(u'"'))
        return parseString(rest, value);
    if (rest.startsWith(u"dword:")) {
        const std::optional<quint32> v = parseHexNumber(rest.mid(6), 8);
        if (!v)
            return fail(QStringLiteral("bad dword"));
        // The whole value is replaced, so its name is passed back in.
        value = MakeDwordValue(value.name, *v);
        return true;
    }
    if (rest.startsWith(u"hex"))
        return parseHex(rest.mid(3), value);
    // The deletion form "Name"=- ends here as well.
    return fail(QStringLiteral("unknown value form"));
}

bool ExportParser::parseString(QStringView rest, RegValue& value) {
    QString s;
    qsizetype pos = 0;
    QString message;
    if (!parseQuoted(rest, pos, s, message))
        return fail(message);
    // Trailing blanks are already trimmed from the line, so even a comment after the string fails.
    if (pos != rest.size())
        return fail(QStringLiteral("text after a quoted string"));
    value.type = kRegSz;
    value.data = utf16Data(s);
    return true;
}

// After "hex": an optional "(type)", ':', then comma-separated bytes.
bool ExportParser::parseHex(QStringView rest, RegValue& value) {
    value.type = kRegBinary;
    if (rest.startsWith(u'(')) {
        const qsizetype close = rest.indexOf(u')');
        // For "(2):41,00" the bracket closes at index 2, and the one character between gives type
        // 2.
        const std::optional<quint32> type =
            close < 0 ? std::nullopt : parseHexNumber(rest.mid(1, close - 1), 8);
        if (!type)
            return fail(QStringLiteral("bad hex type"));
        value.type = *type;
        rest = rest.mid(close + 1);
    }
    if (!rest.startsWith(u':'))
        return fail(QStringLiteral("bad hex value"));
    QString joined;
    if (!joinContinuations(rest.mid(1), joined))
        return false;
    // Empty data is valid, but splitting empty text gives one empty part, which would be refused
    // as a byte.
    if (TrimBlanksLeft(joined).isEmpty())
        return true;
    for (QStringView part : QStringView(joined).split(u',')) {
        const std::optional<quint32> b = parseHexNumber(TrimBlanks(part), 2);
        if (!b)
            return fail(QStringLiteral("bad hex byte"));
        value.data.append(char(*b));
    }
    return true;
}

// Hex data continues on the next line after a final '\'.
bool ExportParser::joinContinuations(QStringView first, QString& joined) {
    joined = first.toString();
    while (joined.endsWith(u'\\')) {
        joined.chop(1);
        if (++i >= lines.size())
            return fail(QStringLiteral("continuation at the end of the file"));
        lineNo = int(i + 1);
        // Dropping the backslash and the indent joins "01,\" and "  02" into "01,02". Comment
        // lines are not skipped here; their text becomes part of the data and fails as a byte.
        joined += TrimBlanks(lines[i]);
    }
    return true;
}

} // namespace

bool ParseRegExport(const QByteArray& bytes, RegDocument& doc, RegParseError* error) {
    const auto fail = [&](int line, const QString& message) {
        if (error)
            *error = RegParseError{line, message};
        return false;
    };
    QString text;
    if (!decodeText(bytes, text))
        return fail(0, QStringLiteral("not UTF-8 or UTF-16LE text, or a NUL character"));
    const QList<QStringView> lines = splitLines(text);
    // Blanks may follow the header but not come before it.
    if (lines.isEmpty() || TrimBlanksRight(lines[0]) != kHeader)
        return fail(1, QStringLiteral("missing header"));

    RegDocument result;
    ExportParser parser(lines);
    if (!parser.parse(result)) {
        if (error)
            *error = parser.error;
        return false;
    }
    // Assigned only after the whole file has parsed, so on failure the caller's document is
    // untouched.
    doc = std::move(result);
    return true;
}

QByteArray SerializeRegExport(const RegDocument& doc) {
    QString out;
    out += kHeader;
    out += QStringLiteral("\r\n\r\n");
    for (const RegKey& key : doc.keys) {
        out += u'[' + key.path + QStringLiteral("]\r\n");
        for (const RegValue& v : key.values) {
            QString line = v.name.isEmpty() ? QStringLiteral("@") : quote(v.name);
            line += u'=';
            // The order matters: a four-byte DWORD goes first, then text that survives quoting,
            // and hex takes the rest with its type number. A REG_SZ without its NUL thus becomes
            // hex(1).
            if (const std::optional<quint32> dw = DwordOf(v)) {
                // Padded to eight digits: 10 is written as dword:0000000a.
                line += QStringLiteral("dword:%1").arg(*dw, 8, 16, QChar(u'0'));
            } else if (fitsQuotedForm(v)) {
                line += quote(textOfUtf16(v.data));
            } else {
                line += v.type == kRegBinary ? QStringLiteral("hex:")
                                             : QStringLiteral("hex(%1):").arg(v.type, 0, 16);
                // Wrapped near 80 columns the way exports are.
                for (qsizetype b = 0; b < v.data.size(); ++b) {
                    line += QStringLiteral("%1").arg(uint(uchar(v.data[b])), 2, 16, QChar(u'0'));
                    // A line is broken only after a comma with another byte to come, so the parser
                    // finds data after each final backslash. With "a"=hex: as its start, a line
                    // reaches 77 characters at the 23rd byte and breaks there.
                    if (b + 1 < v.data.size()) {
                        line += u',';
                        if (line.size() >= 76) {
                            out += line + QStringLiteral("\\\r\n");
                            line = QStringLiteral("  ");
                        }
                    }
                }
            }
            out += line + QStringLiteral("\r\n");
        }
        out += QStringLiteral("\r\n");
    }
    // No byte-order mark is written; decodeText takes text without one as UTF-8.
    return out.toUtf8();
}

} // namespace huestrand
