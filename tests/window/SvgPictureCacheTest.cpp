// SPDX-License-Identifier: GPL-3.0-or-later
// The drawn SVG pictures kept between starts: a picture is drawn as the SVG renderer draws
// it and read back by a later start; a changed SVG, another size or a broken cache file is
// drawn again; a folder that cannot be written or an SVG that cannot be read never keeps
// a picture from being drawn (or a broken one from being kept); a link, a fifo or a device
// in a cache file's place is neither read, nor waited on, nor written through.

#include "desktop/SvgPictureCache.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The tests' own measure of a cache file: 12 bytes of header, then 4 bytes for each pixel. The
// header cases below overwrite a mark at offset 0 and a width at offset 4, so a change of the file
// layout must be followed here and there.
constexpr qint64 HeaderBytes = 12;

// Two plain halves meet at x=8 of 16, so a probed pixel tells which colours were drawn: at 24x24
// the border is at x=12, at 16x16 at x=8.
QByteArray svgOfColours(const char* left, const char* right) {
    return QByteArray(
               "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
               "<rect x='0' y='0' width='8' height='16' fill='") +
           left + "'/><rect x='8' y='0' width='8' height='16' fill='" + right + "'/></svg>";
}

// A failed ASSERT leaves only this helper, not the test that called it. Truncating matters when a
// shorter text replaces a longer one, since the old tail would otherwise stay.
void writeFile(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The picture as Qt's SVG renderer draws it, independently of the cache.
QImage drawnDirectly(const QByteArray& svg, QSize size) {
    // QImage's == compares the format as well as the pixels, so this must be the format the cache
    // returns.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the renderer paints over what is there, so the
    // comparison needs a known background.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// A missing folder gives an empty list, where the directory iterator alone would throw. The order
// is unspecified, which is why callers check that there is one name before they use kept[0].
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().string());
    return names;
}

// `dir` has to stay the first member, because the initialisers of `svg` and `icons` call it.
struct Folder {
    testsupport::TempDir dir;
    std::string svg = dir.file("picture.svg");
    std::string icons = dir.file("icons");
    QString svgPath() const { return QString::fromStdString(svg); }
    // Splits the path held in `icons` into the temporary folder and the one name below it, so the
    // tests can look from outside at the folder the cache was given.
    desktop::OwnFolderPlace iconsPlace() const { return {QString::fromStdString(dir.path()), {"icons"}}; }
};

}  // namespace

TEST(SvgPictureCache, APictureIsDrawnOnceAndALaterStartReadsItBack) {
    Folder folder;
    const QByteArray svg = svgOfColours("red", "blue");
    writeFile(folder.svg, svg);

    desktop::SvgPictureCache first(folder.iconsPlace());
    EXPECT_EQ(first.picture(folder.svgPath(), QSize(24, 24)), drawnDirectly(svg, QSize(24, 24)));
    const std::vector<std::string> kept = filesIn(folder.icons);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(kept[0]), std::uintmax_t(HeaderBytes + 24 * 24 * 4));

    // The kept pixels made green: a later start that shows green read them from the file.
    {
        QFile file(QString::fromStdString(kept[0]));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Skipping the header leaves mark and size as they were. Only pixels change and the length
        // stays 12 + 2304 = 2316 bytes, so the file still passes for a whole one.
        ASSERT_TRUE(file.seek(HeaderBytes));
        // Opaque green as alpha, red, green, blue. With full alpha the premultiplied value is the
        // same, and memcpy keeps the byte order in which QImage holds a 32-bit pixel.
        const quint32 green = 0xff00ff00u;
        QByteArray pixels(24 * 24 * 4, '\0');
        for (int i = 0; i < 24 * 24; ++i)
            std::memcpy(pixels.data() + i * 4, &green, 4);
        ASSERT_EQ(file.write(pixels), pixels.size());
    }
    // A second object, so nothing the first one holds in memory can answer. The block above has
    // closed the file by now, which puts the green pixels on disk.
    desktop::SvgPictureCache later(folder.iconsPlace());
    const QImage read = later.picture(folder.svgPath(), QSize(24, 24));
    ASSERT_EQ(read.size(), QSize(24, 24));
    // Drawn from the SVG, this pixel would be red and the one at (20, 20) blue. Green in both
    // halves can only come from the file.
    EXPECT_EQ(read.pixelColor(3, 3), QColor(Qt::green));
    EXPECT_EQ(read.pixelColor(20, 20), QColor(Qt::green));

    // Another size is a picture of its own, kept beside the first.
    EXPECT_EQ(later.picture(folder.svgPath(), QSize(48, 48)), drawnDirectly(svg, QSize(48, 48)));
    EXPECT_EQ(filesIn(folder.icons).size(), 2u);
}

TEST(SvgPictureCache, AChangedPictureIsDrawnAnew) {
    Folder folder;
    writeFile(folder.svg, svgOfColours("red", "blue"));
    desktop::SvgPictureCache cache(folder.iconsPlace());
    // Fills the cache with the red and blue picture. The same object is asked again below, so
    // neither its memory nor its file may answer for the changed SVG.
    static_cast<void>(cache.picture(folder.svgPath(), QSize(16, 16)));

    const QByteArray changed = svgOfColours("yellow", "black");
    writeFile(folder.svg, changed);
    const QImage picture = cache.picture(folder.svgPath(), QSize(16, 16));
    EXPECT_EQ(picture, drawnDirectly(changed, QSize(16, 16)));
    // Guards against both drawings failing alike, as two blank images would also be equal. x=2
    // lies in the left half, which is now yellow.
    EXPECT_EQ(picture.pixelColor(2, 8), QColor(Qt::yellow));
}

TEST(SvgPictureCache, ABrokenCacheFileIsDrawnAgainAndReplaced) {
    struct Breakage {
        const char* name;
        std::function<void(QFile&)> breakFile;
    };
    // An unbroken file of 20x20 is 12 + 1600 = 1612 bytes. The first three cases make it 0, 112
    // and 1616 bytes long; the last two keep 1612, so only the content of the header gives them
    // away.
    const std::vector<Breakage> breakages = {
        {"emptied", [](QFile& file) { file.resize(0); }},
        {"cut short", [](QFile& file) { file.resize(HeaderBytes + 100); }},
        {"longer", [](QFile& file) { file.resize(file.size() + 4); }},
        {"another mark",
         [](QFile& file) {
             file.seek(0);
             file.write("XXXX", 4);
         }},
        {"another size in its header",
         [](QFile& file) {
             const quint32 width = 12;
             file.seek(4);
             file.write(reinterpret_cast<const char*>(&width), 4);
         }},
    };
    for (const Breakage& breakage : breakages) {
        SCOPED_TRACE(breakage.name);
        Folder folder;
        const QByteArray svg = svgOfColours("red", "blue");
        writeFile(folder.svg, svg);
        // The temporary cache is gone at the end of this statement; only its file remains for the
        // breakage.
        static_cast<void>(desktop::SvgPictureCache(folder.iconsPlace()).picture(folder.svgPath(), QSize(20, 20)));
        const std::vector<std::string> kept = filesIn(folder.icons);
        ASSERT_EQ(kept.size(), 1u);
        {
            QFile file(QString::fromStdString(kept[0]));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            breakage.breakFile(file);
        }
        desktop::SvgPictureCache later(folder.iconsPlace());
        EXPECT_EQ(later.picture(folder.svgPath(), QSize(20, 20)), drawnDirectly(svg, QSize(20, 20)));
        EXPECT_EQ(std::filesystem::file_size(kept[0]), std::uintmax_t(HeaderBytes + 20 * 20 * 4));
    }
}

TEST(SvgPictureCache, APictureIsDrawnWhereNothingCanBeKept) {
    Folder folder;
    const QByteArray svg = svgOfColours("red", "blue");
    writeFile(folder.svg, svg);
    // A file where the cache folder would be, and no cache folder at all (no home).
    writeFile(folder.icons, "not a folder");
    EXPECT_EQ(desktop::SvgPictureCache(folder.iconsPlace()).picture(folder.svgPath(), QSize(16, 16)),
              drawnDirectly(svg, QSize(16, 16)));
    // A place with no base and no names. A file name joined to an empty base could become a path
    // at the root, hence the look for .argb files there.
    EXPECT_EQ(desktop::SvgPictureCache(desktop::OwnFolderPlace{}).picture(folder.svgPath(), QSize(16, 16)),
              drawnDirectly(svg, QSize(16, 16)));
    EXPECT_TRUE(QDir(QStringLiteral("/")).entryList({QStringLiteral("*.argb")}, QDir::Files).isEmpty());
}

TEST(SvgPictureCache, WhatCannotBeDrawnGivesNoPictureAndKeepsNothing) {
    Folder folder;
    writeFile(folder.svg, "this is no picture");
    desktop::SvgPictureCache cache(folder.iconsPlace());
    EXPECT_TRUE(cache.picture(folder.svgPath(), QSize(16, 16)).isNull());
    EXPECT_TRUE(cache.picture(QString::fromStdString(folder.dir.file("missing.svg")), QSize(16, 16)).isNull());
    // The SVG is made valid first, so the width of 0 is the one reason left for getting no
    // picture.
    writeFile(folder.svg, svgOfColours("red", "blue"));
    EXPECT_TRUE(cache.picture(folder.svgPath(), QSize(0, 16)).isNull());
    EXPECT_TRUE(filesIn(folder.icons).empty());
}

TEST(SvgPictureCache, WhatIsPlantedInACacheFilesPlaceIsReplacedAndNothingElseIsTouched) {
    struct Plant {
        const char* name;
        std::function<void(const std::string& file, const std::string& outside)> put;
    };
    // Opening a fifo to read waits for a writer, and /dev/zero never ends, so a cache that read
    // either would hang the test instead of failing it. The oversized file has 1048576 bytes where
    // 1612 belong.
    const std::vector<Plant> plants = {
        {"a link to a file of the user's",
         [](const std::string& file, const std::string& outside) { std::filesystem::create_symlink(outside, file); }},
        {"a fifo", [](const std::string& file, const std::string&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to a device",
         [](const std::string& file, const std::string&) { std::filesystem::create_symlink("/dev/zero", file); }},
        {"an oversized file",
         [](const std::string& file, const std::string&) { std::filesystem::resize_file(file, 1 << 20); }},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.name);
        Folder folder;
        const QByteArray svg = svgOfColours("red", "blue");
        writeFile(folder.svg, svg);
        static_cast<void>(desktop::SvgPictureCache(folder.iconsPlace()).picture(folder.svgPath(), QSize(20, 20)));
        const std::vector<std::string> kept = filesIn(folder.icons);
        ASSERT_EQ(kept.size(), 1u);
        const std::string outside = folder.dir.file("notes.txt");
        writeFile(outside, "the user's own words");
        // Links and fifos cannot be made over an existing file, while the oversized case grows the
        // file already there. The case is known by its text, so renaming it in the table means
        // renaming it here.
        if (std::string(plant.name) != "an oversized file")
            std::filesystem::remove(kept[0]);
        plant.put(kept[0], outside);

        desktop::SvgPictureCache later(folder.iconsPlace());
        EXPECT_EQ(later.picture(folder.svgPath(), QSize(20, 20)), drawnDirectly(svg, QSize(20, 20)));
        // symlink_status looks at the entry itself; a plain status would follow a link left in
        // place and report the file behind it.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(kept[0]))) << "replaced";
        EXPECT_EQ(std::filesystem::file_size(kept[0]), std::uintmax_t(HeaderBytes + 20 * 20 * 4));
        QFile notes(QString::fromStdString(outside));
        ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
        EXPECT_EQ(notes.readAll(), QByteArray("the user's own words"));
        EXPECT_EQ(filesIn(folder.icons).size(), 1u) << "no file left beside it";
    }
}

TEST(SvgPictureCache, ACacheFolderThatIsALinkIsNotUsed) {
    Folder folder;
    const QByteArray svg = svgOfColours("red", "blue");
    writeFile(folder.svg, svg);
    testsupport::TempDir elsewhere;
    // The link is made before the cache exists and leads to an empty folder that can be written,
    // so a picture kept through it would show up there.
    std::filesystem::create_directory_symlink(elsewhere.path(), folder.icons);
    EXPECT_EQ(desktop::SvgPictureCache(folder.iconsPlace()).picture(folder.svgPath(), QSize(16, 16)),
              drawnDirectly(svg, QSize(16, 16)));
    EXPECT_TRUE(filesIn(elsewhere.path()).empty());
}
