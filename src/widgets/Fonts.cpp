// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace huestrand {
namespace {

void substitute(const QString& face, const QStringList& candidates) {
    if (QFontDatabase::hasFamily(face))
        return;
    QStringList installed;
    for (const QString& candidate : candidates) {
        if (QFontDatabase::hasFamily(candidate))
            installed << candidate;
    }
    if (!installed.isEmpty())
        QFont::insertSubstitutions(face, installed);
}

} // namespace

// The font database is asked, so a QGuiApplication must exist before this is called.
void InstallFontSubstitutions() {
    substitute(QStringLiteral("MS Sans Serif"),
               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    substitute(QStringLiteral("Courier New"),
               {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
}

} // namespace huestrand
