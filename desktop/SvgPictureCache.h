// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's SVG pictures as drawn before, kept in the user's cache folder: drawing an
// SVG means parsing it and painting its paths, which at the first paint of the window
// (a dozen pictures) costs more than reading the drawn pixels back. A drawing is kept
// under the hash of the SVG's bytes and its size, so a changed picture is drawn anew;
// a cache file that is missing, short or unreadable is drawn again and replaced, and a
// cache folder that cannot be written only costs the drawing. The folder and its files are
// the program's own (OwnFolder, OwnFiles): a link, a fifo or a device in a file's place is
// never read, never written through and never waited on; it is replaced by the drawing.

#include "desktop/OwnFolder.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace desktop {

class SvgPictureCache {
public:
    // `place`: where the drawings are kept (made when first needed); an empty place keeps none.
    explicit SvgPictureCache(OwnFolderPlace place);

    // The cache of this program: <cache folder>/icons.
    static SvgPictureCache& shared();

    // The SVG at `path` drawn `pixels` large (premultiplied ARGB, transparent where the
    // picture draws nothing); a null image when the SVG cannot be read or `pixels` is empty.
    QImage picture(const QString& path, QSize pixels);

private:
    // The folder, opened at the first picture; false when there is none to keep drawings in.
    bool openFolder();

    OwnFolderPlace place_;
    OwnFolder folder_;
    bool folderTried_ = false;
};

}  // namespace desktop
