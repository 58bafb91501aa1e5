#include "tests/support/zip_reader.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

namespace kestrup::test {

std::optional<QList<ZipMember>> readZipMembers(const QString& path) {
    struct ::archive* reader = ::archive_read_new();
    ::archive_read_support_format_zip(reader);
    std::optional<QList<ZipMember>> members;
    if (::archive_read_open_filename(reader, QFile::encodeName(path).constData(), 64 * 1024) == ARCHIVE_OK) {
        members.emplace();
        struct ::archive_entry* entry = nullptr;
        int status = ARCHIVE_OK;
        while ((status = ::archive_read_next_header(reader, &entry)) == ARCHIVE_OK) {
            ZipMember member;
            member.m_name = QString::fromUtf8(::archive_entry_pathname_utf8(entry));
            member.m_permissions = ::archive_entry_perm(entry);
            char buffer[16 * 1024];
            la_ssize_t got = 0;
            while ((got = ::archive_read_data(reader, buffer, sizeof buffer)) > 0)
                member.m_contents.append(buffer, qsizetype(got));
            if (got < 0) {
                status = ARCHIVE_FATAL;
                break;
            }
            members->append(member);
        }
        if (status != ARCHIVE_EOF)
            members.reset();
    }
    ::archive_read_free(reader);
    return members;
}

} // namespace kestrup::test
