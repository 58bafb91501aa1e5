#include "app/items/icon_image_view_geometry.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace kestrup::iconlayout {

double roundHalfAway(double value) {
    return std::round(value); // std::round rounds halves away from zero
}

QRectF shelfAgeBarFrame(const QSizeF& bounds) {
    const double width = bounds.width();
    const double height = bounds.height();
    const double barWidth = std::max(0.0, std::min(roundHalfAway(width * 0.5), width));
    const double barHeight = std::min(std::max(roundHalfAway(height * 0.09), 3.0), 5.0);
    const double x = std::max(0.0, roundHalfAway((width - roundHalfAway(width * 0.5)) * 0.5));
    const double y = std::max(1.0, roundHalfAway(height * 0.03));
    return QRectF(x, y, barWidth, barHeight);
}

QColor shelfAgeColor(double progress) {
    progress = std::clamp(progress, 0.0, 1.0);
    const QColor green = QColor::fromRgbF(0.31f, 0.84f, 0.45f);
    const QColor amber = QColor::fromRgbF(1.0f, 0.72f, 0.22f);
    const QColor red = QColor::fromRgbF(1.0f, 0.36f, 0.38f);
    auto blend = [](const QColor& a, const QColor& b, double t) {
        auto mix = [t](float x, float y) { return static_cast<float>(x + (y - x) * t); };
        return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                                mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
    };
    return progress <= 0.5 ? blend(green, amber, 2.0 * progress) : blend(amber, red, 2.0 * (progress - 0.5));
}

double runningDotSide(const QSizeF& bounds) {
    return std::max(2.0, roundHalfAway(std::min(bounds.width(), bounds.height()) * 0.1));
}

QRectF runningDotFrame(const QRectF& iconFrame, const QSizeF& bounds) {
    const double side = runningDotSide(bounds);
    return QRectF(iconFrame.left() + (iconFrame.width() - side) / 2.0,
                  iconFrame.top() - roundHalfAway(0.55 * side), side, side);
}

QTransform hoverTransform(const QSizeF& bounds, double scale, double lift) {
    // p → (p − centre) · scale + centre + (0, lift)
    const double cx = bounds.width() / 2.0;
    const double cy = bounds.height() / 2.0;
    return QTransform(scale, 0, 0, scale, cx - cx * scale, cy - cy * scale + lift);
}

QRectF flipped(const QRectF& rect, double height) {
    return QRectF(rect.left(), height - rect.top() - rect.height(), rect.width(), rect.height());
}

QTransform flipped(const QTransform& transform, double height) {
    const QTransform flip(1, 0, 0, -1, 0, height);
    return flip * transform * flip;
}

double recentIndicatorX(double boundsWidth, double dotWidth, double size) {
    return boundsWidth - size + (size - dotWidth) / 2.0 - 2.0;
}

bool isTextLikeExtension(const QString& lowerCasedExtension) {
    static const QSet<QString> extensions = [] {
        const char* const names[] = {
            "md",
            "txt",
            "text",
            "log",
            "c",
            "cpp",
            "cs",
            "java",
            "js",
            "ts",
            "jsx",
            "tsx",
            "py",
            "rb",
            "php",
            "go",
            "rs",
            "swift",
            "sh",
            "bash",
            "bat",
            "zsh",
            "pl",
            "pm",
            "lua",
            "sql",
            "kt",
            "groovy",
            "scala",
            "r",
            "sas",
            "erl",
            "ex",
            "exs",
            "clj",
            "cljs",
            "hs",
            "ml",
            "elm",
            "vb",
            "vbs",
            "ps1",
            "psm1",
            "fish",
            "awk",
            "sed",
            "xml",
            "css",
            "scss",
            "sass",
            "less",
            "jsp",
            "aspx",
            "vue",
            "ejs",
            "erb",
            "handlebars",
            "hbs",
            "twig",
            "ds2",
            "json",
            "yaml",
            "yml",
            "csv",
            "tsv",
            "ini",
            "toml",
            "plist",
            "properties",
            "config",
            "conf",
            "env",
            "rc",
            "markdown",
            "rst",
            "adoc",
            "asciidoc",
            "tex",
            "latex",
            "bib",
            "wiki",
            "gitignore",
            "gitattributes",
            "gitmodules",
            "dockerfile",
            "makefile",
            "cmake",
            "gradle",
            "sbt",
            "bashrc",
            "bash_profile",
            "zshrc",
            "profile",
            "inputrc",
            "vimrc",
            "editorconfig",
            "npmrc",
            "yarnrc",
            "dart",
            "coffee",
            "svelte",
            "hcl",
            "m",
            "rmd",
            "mat",
            "mako",
            "jinja",
            "vagrantfile",
            "terraform",
            "tf",
            "pp",
            "puppet",
            "hocon",
            "graphql",
            "gql",
        };
        QSet<QString> set;
        for (const char* name : names)
            set.insert(QString::fromLatin1(name));
        return set;
    }();
    return extensions.contains(lowerCasedExtension);
}

} // namespace kestrup::iconlayout
