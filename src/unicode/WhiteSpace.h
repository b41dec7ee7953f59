// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>

namespace huestrand {

// Whether the cluster (valid UTF-8) is Unicode White_Space throughout.
bool IsWhiteSpaceCluster(QByteArrayView cluster);

} // namespace huestrand
