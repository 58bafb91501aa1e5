#pragma once

// The picture of a file where no thumbnail stands in for it.

#include <QImage>
#include <QString>

namespace kestrup {

// The desktop's icon for the file's type, else the program's file or folder
// symbol, `side` × `side`.
QImage workspaceIconImage(const QString& path, int side);

} // namespace kestrup
