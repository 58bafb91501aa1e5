#pragma once

// Reads a ZIP archive back with libarchive, for tests of the archives the
// program writes.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kestrup::test {

struct ZipMember {
    QString m_name;
    QByteArray m_contents;
    unsigned m_permissions = 0;
};

// The members in the archive's order; none when it is no readable ZIP archive.
std::optional<QList<ZipMember>> readZipMembers(const QString& path);

} // namespace kestrup::test
