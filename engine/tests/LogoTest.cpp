// The program's logo: the picture file "cbin2.bin" of the program folder, read
// whatever its format, shown in a picture box, and anything that is no readable
// picture leaves the box as it was.
#include "EngineFixture.h"
#include "engine/ProgramLogo.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using pel::engine::ProgramLogo;

namespace {

std::string encodedPicture(QSize size, const char* format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format));
    return bytes.toStdString();
}

class LogoTest : public pel::engine::test::EngineFixture {
protected:
    std::filesystem::path logoFile() const { return folder.path() / ProgramLogo::kFileName; }
};

TEST_F(LogoTest, APictureInAnyKnownFormatIsShown)
{
    struct Case {
        const char* format;
        QSize size;
    };
    for (const Case& c : {Case{"PNG", {120, 40}}, Case{"BMP", {33, 17}}}) {
        folder.write(ProgramLogo::kFileName, encodedPicture(c.size, c.format));
        QLabel box;
        engine.ShowLogo(box);
        EXPECT_EQ(box.pixmap().size(), c.size) << c.format;
    }
}

TEST_F(LogoTest, WhatIsNoReadablePictureLeavesTheBoxAsItWas)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"no file", [] {}},
        {"bytes that are no picture", [&] { folder.write(ProgramLogo::kFileName, "GIF89a but not really"); }},
        {"an empty file", [&] { folder.write(ProgramLogo::kFileName, ""); }},
        {"a folder", [&] { std::filesystem::create_directory(logoFile()); }},
        {"a file too big to be a logo",
         [&] {
             std::string big = encodedPicture({8, 8}, "PNG");
             big.resize(ProgramLogo::kMostBytes + 1, '\0');
             folder.write(ProgramLogo::kFileName, big);
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(logoFile());
        c.prepare();
        QLabel box;
        QPixmap before(5, 5);
        before.fill(Qt::red);
        box.setPixmap(before);
        engine.ShowLogo(box);
        EXPECT_EQ(box.pixmap().size(), QSize(5, 5)) << c.name;
        EXPECT_EQ(box.pixmap().toImage().pixelColor(2, 2), QColor(Qt::red)) << c.name;
    }
}

} // namespace
