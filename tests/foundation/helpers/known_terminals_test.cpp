#include "app/foundation/helpers/known_terminals.h"

#include <QSet>

#include <gtest/gtest.h>

namespace kestrup {
namespace {

TEST(KnownTerminals, TenDistinctEntriesEndingWithTheSystemTerminal) {
    const QStringList& identifiers = knownTerminalBundleIdentifiers();
    ASSERT_EQ(identifiers.size(), 10);
    EXPECT_EQ(identifiers.last(), systemTerminalIdentifier);
    EXPECT_EQ(QStringList(identifiers).count(),
              QSet<QString>(identifiers.cbegin(), identifiers.cend()).size());
    for (const QString& identifier : identifiers)
        EXPECT_FALSE(identifier.endsWith(QLatin1String(".desktop"))) << identifier.toStdString();
}

} // namespace
} // namespace kestrup
