// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/StoreFixture.h"

#include "common/TestFiles.h"

namespace teststore {

QByteArray joined(const QList<QByteArray>& lines, const QByteArray& eol) {
    QByteArray out;
    for (const QByteArray& l : lines)
        out += l + eol;
    return out;
}

QByteArray ours(const QList<QByteArray>& values, const QByteArray& eol) {
    // The empty entry becomes the blank line after the header; with no values the text ends at the
    // section line's eol.
    return joined(QList<QByteArray>{kHeader, "", kSection} + values, eol);
}

// Call this before the first write() or bytes(), as both paths start empty. The counter steps
// first, so the first case gets 1/Velmora/Huestrand.reg.
void StoreFixture::nextCase() {
    m_dir = m_tmp.filePath(QString::number(++m_case)) + QStringLiteral("/Velmora");
    m_file = m_dir + QStringLiteral("/Huestrand.reg");
}

bool StoreFixture::write(const QByteArray& bytes) const {
    return testfiles::writeAll(m_file, bytes);
}

QByteArray StoreFixture::bytes() const {
    return testfiles::readAll(m_file);
}

} // namespace teststore
