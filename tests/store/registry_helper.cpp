// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs store operations in a process of its own:
//   path                     prints the default store path
//   hammer FILE PREFIX COUNT saves COUNT values PREFIX0.. one save each
//   churn FILE               saves N+1 and ChurnText(N+1) over the stored N,
//                            without end, until killed
#include "ChurnText.h"
#include "store/RegistryStore.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() == 2 && args[1] == QLatin1String("path")) {
        out << huestrand::RegistryStore::defaultFilePath() << Qt::endl;
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("hammer")) {
        huestrand::RegistryStore reg(args[2]);
        const int count = args[4].toInt();
        try {
            for (int i = 0; i < count; ++i) {
                reg.openKey(QStringLiteral("Software\\Velmora\\Huestrand\\"), true);
                reg.writeInteger(args[3] + QString::number(i), i);
                reg.writeString(QStringLiteral("Last"), args[3]);
                reg.closeKey();
            }
        } catch (const huestrand::RegistryError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("churn")) {
        huestrand::RegistryStore reg(args[2]);
        try {
            for (;;) {
                reg.openKey(QStringLiteral("Software\\Velmora\\Huestrand\\"), true);
                const int next = reg.valueExists(QStringLiteral("N"))
                                     ? reg.readInteger(QStringLiteral("N")) + 1
                                     : 1;
                reg.writeInteger(QStringLiteral("N"), next);
                reg.writeString(QStringLiteral("Text"), ChurnText(next));
                reg.closeKey();
            }
        } catch (const huestrand::RegistryError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "usage: path | hammer FILE PREFIX COUNT | churn FILE\n");
    return 2;
}
