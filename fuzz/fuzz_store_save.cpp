// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves through the store over a fuzzed file and checks what reaches the
// disk: every value written reads back as written, every other value and key
// of the old file is kept as it was, and nothing else appears.
//
// Input: the old file, then a line "#writes" and one write a line:
//   K path        open the key \path for writing (the previous one is saved)
//   I name=123    write an integer        S name=text   write a string
//   B name=1      write a boolean
// An empty file part means no file; without "#writes" the whole input is
// the file and one integer is written to the settings key.
#include "store/RegFile.h"
#include "store/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace huestrand;

namespace {

const QString kHive = QStringLiteral("HKEY_CURRENT_USER");

[[noreturn]] void fail(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "fuzz_store_save: %s %s\n", what, qPrintable(detail));
    std::abort();
}

// The registry's encodings, written out here rather than taken from the store.
QByteArray dwordData(quint32 v) {
    QByteArray d;
    for (int i = 0; i < 4; ++i)
        d.append(char((v >> (8 * i)) & 0xFF));
    return d;
}

QByteArray stringData(const QString& s) {
    QByteArray d;
    for (QChar c : s) {
        d.append(char(c.unicode() & 0xFF));
        d.append(char(c.unicode() >> 8));
    }
    return d + QByteArray(2, '\0');
}

struct Expected {
    quint32 type;
    QByteArray data;
};

// Keys by case-folded full path; values by case-folded name.
using Model = QHash<QString, QHash<QString, Expected>>;

QString fold(const QString& s) {
    return s.toCaseFolded();
}

Model modelOf(const RegDocument& doc) {
    Model m;
    for (const RegKey& key : doc.keys) {
        QHash<QString, Expected>& values = m[fold(key.path)];
        for (const RegValue& v : key.values)
            values.insert(fold(v.name), Expected{v.type, v.data});
    }
    return m;
}

struct Write {
    QString key; // relative to the hive
    QString name;
    Expected value;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray separator = "\n#writes\n";
    const qsizetype cut = input.indexOf(separator);
    const QByteArray old = cut < 0 ? input : input.left(cut);
    const QByteArray script = cut < 0 ? QByteArray("I IshColor=7\n") : input.mid(cut + 9);

    QTemporaryDir tmp;
    if (!tmp.isValid())
        fail("no temporary folder");
    const QString file = tmp.filePath(QStringLiteral("Huestrand.reg"));
    if (!old.isEmpty()) {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(old) != old.size())
            fail("cannot write the old file");
    }
    RegDocument before;
    const bool oldParses = !old.isEmpty() && ParseRegExport(old, before);

    RegistryStore reg(file);
    QList<Write> written;
    QSet<QString> openedKeys;
    QString key = QStringLiteral("Software\\Velmora\\Huestrand");
    bool open = false;
    const auto openKey = [&](const QString& path) {
        try {
            open = reg.openKey(u'\\' + path, true); // saves the key open before
        } catch (const RegistryError& e) {
            fail("the save failed", QString::fromUtf8(e.what()));
        }
        if (open) {
            key = path;
            if (key.endsWith(u'\\'))
                key.chop(1);
            openedKeys.insert(fold(key.isEmpty() ? kHive : kHive + u'\\' + key));
        }
    };
    if (cut < 0)
        openKey(key);

    for (const QByteArray& line : script.split('\n')) {
        if (line.size() < 2 || line[1] != ' ')
            continue;
        const QString rest = QString::fromUtf8(line.mid(2));
        if (line[0] == 'K') {
            openKey(rest);
            continue;
        }
        const qsizetype eq = rest.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = rest.left(eq);
        const QString arg = rest.mid(eq + 1);
        Write w{key, name, {}};
        try {
            switch (line[0]) {
            case 'I': {
                const qint32 v = qint32(arg.toLongLong());
                reg.writeInteger(name, v);
                w.value = Expected{kRegDword, dwordData(quint32(v))};
                break;
            }
            case 'B':
                reg.writeBool(name, arg.toLongLong() != 0);
                w.value = Expected{kRegDword, dwordData(arg.toLongLong() != 0 ? 1 : 0)};
                break;
            case 'S':
                reg.writeString(name, arg);
                w.value = Expected{kRegSz, stringData(arg)};
                break;
            default:
                continue;
            }
        } catch (const RegistryError&) {
            if (open && IsStorableName(name))
                fail("a write to an open key failed", name);
            continue;
        }
        if (!open)
            fail("a write without an open key succeeded", name);
        written.append(w);
    }
    try {
        reg.closeKey();
    } catch (const RegistryError& e) {
        fail("the save failed", QString::fromUtf8(e.what()));
    }

    if (written.isEmpty() && openedKeys.isEmpty())
        return 0; // nothing was saved
    Model expected = oldParses ? modelOf(before) : Model{};
    for (const Write& w : std::as_const(written)) {
        const QString path = w.key.isEmpty() ? kHive : kHive + u'\\' + w.key;
        expected[fold(path)].insert(fold(w.name), w.value);
    }

    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        fail("the store is gone");
    RegDocument after;
    RegParseError error;
    if (!ParseRegExport(f.readAll(), after, &error))
        fail("the saved store does not parse", error.message);
    const Model got = modelOf(after);
    // A key opened without writes may or may not be stored, as the registry
    // leaves an empty parent implicit; anything else must match exactly.
    for (auto k = got.cbegin(); k != got.cend(); ++k) {
        if (!expected.contains(k.key()) && !(k.value().isEmpty() && openedKeys.contains(k.key())))
            fail("a key appeared", k.key());
    }
    for (auto k = expected.cbegin(); k != expected.cend(); ++k) {
        const auto g = got.constFind(k.key());
        if (g == got.cend())
            fail("a key was lost", k.key());
        if (g->size() != k->size())
            fail("values appeared or were lost in", k.key());
        for (auto v = k->cbegin(); v != k->cend(); ++v) {
            const auto gv = g->constFind(v.key());
            if (gv == g->cend() || gv->type != v->type || gv->data != v->data)
                fail("a value differs:", k.key() + u'/' + v.key());
        }
    }

    // A damaged old file is kept aside byte for byte.
    if (!old.isEmpty() && !oldParses) {
        const QStringList kept =
            QDir(tmp.path()).entryList({QStringLiteral("Huestrand.reg.broken-*")}, QDir::Files);
        QFile k(kept.isEmpty() ? QString() : tmp.filePath(kept.first()));
        if (kept.size() != 1 || !k.open(QIODevice::ReadOnly) || k.readAll() != old)
            fail("the damaged file was not kept aside");
    }
    return 0;
}
