// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whatever the parser accepts must serialise, parse back to the same document,
// and serialise to the same bytes again.
#include "store/RegFile.h"

#include <cstdint>
#include <cstdlib>

using namespace huestrand;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    RegDocument doc;
    RegParseError error;
    if (!ParseRegExport(bytes, doc, &error)) {
        if (error.message.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray text = SerializeRegExport(doc);
    RegDocument again;
    if (!ParseRegExport(text, again) || !(again == doc))
        std::abort();
    if (SerializeRegExport(again) != text)
        std::abort();
    for (const RegKey& key : doc.keys) {
        for (const RegValue& value : key.values) {
            if (key.findValue(value.name) != &value) // names are unique within a key
                std::abort();
            (void)DwordOf(value);
            (void)StringOf(value);
        }
    }
    return 0;
}
