#pragma once
// Loads the photo gallery's pictures from files: JPEG files (".jpg", ".jpeg") through our
// libjpeg decoder, upright and decoded no larger than the screen needs; any other
// extension through Qt's reader for that format. Files the program cannot or should not
// read (folders, empty, over 256 MB, unreadable) give a null image.

#include <QImage>
#include <QSize>
#include <atomic>
#include <string>

// Loads the picture file at `nativePath` (a path of this file system) for drawing in a
// box of `area` logical pixels on a screen of `devicePixelRatio`. The result is upright
// (EXIF orientation applied for JPEG) and at least as large as the picture's fitted size
// in device pixels where the file allows (a JPEG is decoded at the smallest DCT scale that
// covers it), but not yet scaled to that size: the picture area does the one smooth scale.
// A null image when the file cannot be loaded: no reader for its extension, or a file that
// the decoder rejects, or a JPEG whose decode was stopped by setting `cancel`. Safe to
// call from any thread.
QImage LoadPictureFile(const std::string &nativePath, QSize area, qreal devicePixelRatio,
                       const std::atomic<bool> *cancel = nullptr);

// What loading a picture file came to, for people who check a disc: the image (null when
// it cannot be loaded), why it cannot, and what was damaged in a JPEG that loaded only in
// part. The gallery itself says nothing of either.
struct PictureLoad {
    QImage image;
    std::string failure; // why the image is null: "not a JPEG file: ...", "the file is empty", ...
    std::string damage;  // what libjpeg warned of when a damaged JPEG loaded in part
    bool cancelled = false; // the load was stopped by its cancel flag (the failure says so)
    QSize fullSize;         // the picture's upright size at full scale, when the file told it
};
PictureLoad LoadPictureFileReport(const std::string &nativePath, QSize area, qreal devicePixelRatio,
                                  const std::atomic<bool> *cancel = nullptr);
