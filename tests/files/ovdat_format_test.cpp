// The library writer against the loader and the shell's drawing: what the build writes is read
// back frame by frame and drawn exactly as its source says.
#include "tools/build/ovdat_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "files/picture_library.h"
#include "gfx/image.h"
#include "gfx/palette.h"
#include "platform/video.h"
#include "tests/files/library_bytes.h"

using ovdat::Frame;
using ovdat::TRANSPARENT;

namespace {

// Builds frames from seeded random numbers or by hand, encodes them, and checks them in two ways:
// decoded again by the build's own reader, and drawn on the emulated screen by the shell's code.
// Whole libraries go through a file on a temporary drive D: and the real loader before their
// records are drawn. The drawing check fills the screen with this colour first, so a transparent
// pixel is one that still shows it. A drawn pixel of colour 2 cannot be told from an untouched
// one.
constexpr uint8_t BACKGROUND = 2;

Frame random_frame(std::mt19937& random, int width, int height, bool with_nine,
                   int transparent_percent) {
    Frame f;
    f.width = width;
    f.height = height;
    f.pixels.resize(static_cast<size_t>(width) * height);
    // Runs of a colour, so that run-length items of every length occur.
    size_t at = 0;
    while (at < f.pixels.size()) {
        // About one run in four may be up to 300 pixels long, the others at most 6. Pixels are
        // stored row by row, so a run may continue into the next rows; the last one is cut at the
        // end of the frame.
        size_t run = 1 + random() % (random() % 4 == 0 ? 300 : 6);
        uint8_t colour;
        if (static_cast<int>(random() % 100) < transparent_percent) {
            colour = TRANSPARENT;
        } else {
            // Draws again until the colour is not 9, because encodings 4 and 5 cannot show colour
            // 9.
            do
                colour = static_cast<uint8_t>(random() % 16);
            while (colour == 9 && !with_nine);
        }
        for (size_t i = 0; i < run && at < f.pixels.size(); ++i)
            f.pixels[at++] = colour;
    }
    return f;
}

// Draws a record the way the shell does, on a field of BACKGROUND, and compares it with the
// source: transparent pixels leave the background, all others show their colour.
void expect_drawn_as(const uint8_t* record, size_t size, const Frame& source,
                     const std::string& what) {
    pc::VideoAdapter& video = pc::video();
    std::memset(video.pixels, BACKGROUND, sizeof video.pixels);
    // BOTTOM is the screen row of the frame's lowest row, not the one below it. A 32-row frame
    // covers rows 269 to 300, hence the + 1 where the pixel is read.
    constexpr int X = 40, BOTTOM = 300;
    draw_image_by_format(image_format(record), X, BOTTOM, record, size);
    int wrong = 0;
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            uint8_t want = source.pixels[static_cast<size_t>(y) * source.width + x];
            if (want == TRANSPARENT) want = BACKGROUND;
            uint8_t got = video.pixels[(BOTTOM - source.height + 1 + y) * pc::SCREEN_WIDTH + X + x];
            // Counts the wrong pixels but reports only the first three, so that a badly drawn
            // frame does not flood the log.
            if (got != want && wrong++ < 3) {
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << int(got)
                              << ", not " << int(want);
            }
        }
    }
    // Nothing outside the frame's box changed.
    for (int y = BOTTOM - source.height - 2; y <= BOTTOM + 2; ++y) {
        // Looks at the column on each side of the box, from three rows above the frame to two rows
        // below it.
        for (int x : {X - 1, X + source.width}) {
            EXPECT_EQ(video.pixels[y * pc::SCREEN_WIDTH + x], BACKGROUND) << what;
        }
    }
}

// Each test gets a new drive, and starts with the default colours and the screen in graphics mode,
// which the drawing checks rely on.
class OvdatFormatTest : public ::testing::Test {
  protected:
    test_library::ScratchDrive drive;
    void SetUp() override {
        set_default_colour_scheme();
        enter_graphics();
    }
};

TEST_F(OvdatFormatTest, EncodingFollowsColourNineAndSize) {
    std::mt19937 random(7);
    std::string error;
    Frame plain_square = random_frame(random, 32, 32, false, 20);
    Frame nine_square = random_frame(random, 32, 32, true, 20);
    // Set by hand, since the random colours need not include a 9. One such pixel is enough to
    // require encoding 16.
    nine_square.pixels[5] = 9;
    Frame nine_wide = random_frame(random, 40, 10, true, 0);
    // Encoding 16 holds 32 x 32 pixels, so a 40 x 10 frame with colour 9 has no encoding at all:
    // the result is 0 and the error names the colour.
    nine_wide.pixels[0] = 9;
    Frame flat(plain_square);
    std::fill(flat.pixels.begin(), flat.pixels.end(), uint8_t{4});
    Frame noisy;
    noisy.width = noisy.height = 32;
    // Odd pixels are 1 and even ones 3 to 7, so no two neighbours are equal and there are no runs
    // to pack.
    for (int i = 0; i < 32 * 32; ++i)
        noisy.pixels.push_back(static_cast<uint8_t>(i % 2 ? 1 : 3 + i % 5));

    EXPECT_EQ(ovdat::choose_encoding(nine_square, error), 16);
    EXPECT_EQ(ovdat::choose_encoding(flat, error), 4) << "a flat picture packs into runs";
    EXPECT_EQ(ovdat::choose_encoding(noisy, error), 5) << "runs would take more than plain rows";
    EXPECT_EQ(ovdat::choose_encoding(nine_wide, error), 0);
    EXPECT_NE(error.find("colour 9"), std::string::npos) << error;
    uint8_t chosen = ovdat::choose_encoding(plain_square, error);
    size_t rle = ovdat::encode_frame(plain_square, 4).size();
    size_t plain = ovdat::encode_frame(plain_square, 5).size();
    // When both forms take the same space, run-length wins.
    EXPECT_EQ(chosen, rle <= plain ? 4 : 5);
    // A 6-byte header, 32 x 16 bytes of pixels at two to a byte, and 32 x 4 bytes of mask: 6 + 512
    // + 128 = 646.
    EXPECT_EQ(ovdat::encode_frame(nine_square, 16).size(), 646u);
    EXPECT_EQ(ovdat::encode_frame(noisy, 5).size(), 6u + 32 * 16);
}

TEST_F(OvdatFormatTest, EveryEncodingDrawsItsSource) {
    std::mt19937 random(99);
    struct Case {
        int width, height;
        bool nine;
        int transparent;
        uint8_t encoding;
    };
    // Colour 9 is allowed only with encoding 16. The width of 17 leaves half a byte over in a
    // plain row (9 bytes for 17 pixels), and the last case is wholly transparent.
    const Case cases[] = {
        {32, 32, false, 30, 4}, {32, 32, false, 30, 5}, {32, 32, true, 30, 16},
        {32, 32, true, 0, 16},  {17, 5, false, 50, 4},  {17, 5, false, 50, 5},
        {300, 3, false, 10, 4}, {2, 40, false, 90, 4},  {32, 32, false, 100, 4},
    };
    for (const Case& c : cases) {
        Frame f = random_frame(random, c.width, c.height, c.nine, c.transparent);
        std::vector<uint8_t> record = ovdat::encode_frame(f, c.encoding);
        std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " enc " +
                           std::to_string(c.encoding);
        expect_drawn_as(record.data(), record.size(), f, what);
        // Drawing and decoding are separate code, so the record is also read back and must give
        // the same pixels, the transparent ones included.
        Frame back;
        ASSERT_TRUE(ovdat::decode_record(record, back)) << what;
        ASSERT_EQ(back.width, f.width) << what;
        ASSERT_EQ(back.height, f.height) << what;
        EXPECT_EQ(back.pixels, f.pixels) << what;
    }
}

TEST_F(OvdatFormatTest, MaskedAndPlainColourNineRules) {
    // A masked picture with an all-zero mask covers its whole square, colour 9 included.
    uint8_t pixels[32][32];
    bool transparent[32][32] = {};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            pixels[y][x] = static_cast<uint8_t>((x + y) % 2 ? 9 : 14);
    }
    test_library::LibraryBytes library(3, 4);
    library.add_frame(1, test_library::masked_record(pixels, transparent));
    // A plain picture of colour 9 beside colour 12 shows the background wherever it has 9.
    std::vector<uint8_t> plain = test_library::record_header(2, 4, 5);
    // Rows are stored bottom row first. 9C C9 is therefore the lower row, 9 12 12 9, and 99 99 the
    // upper one, as two_rows below expects.
    for (uint8_t b : {0x9C, 0xC9, 0x99, 0x99})
        plain.push_back(b);
    library.add_frame(2, plain);
    // A run-length picture whose first byte is 0 draws nothing.
    library.add_frame(3, test_library::rle_record({0, 0x81, 0xCC, 0}));
    ASSERT_EQ(load_picture_library(drive.write("OV.DAT", library.bytes).c_str()), 3);

    Frame square;
    square.width = square.height = 32;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            square.pixels.push_back(pixels[y][x]);
    }
    expect_drawn_as(picture_record(1), 646, square, "masked with a zero mask");

    Frame two_rows;
    two_rows.width = 4;
    two_rows.height = 2;
    two_rows.pixels = {TRANSPARENT, TRANSPARENT, TRANSPARENT, TRANSPARENT,
                       TRANSPARENT, 12,          12,          TRANSPARENT};
    expect_drawn_as(picture_record(2), 10, two_rows, "plain with colour 9");

    // The record's own height and width are 0, so the 4 x 4 size here only sets the area that must
    // stay background.
    Frame nothing;
    nothing.width = 4;
    nothing.height = 4;
    nothing.pixels.assign(16, TRANSPARENT);
    expect_drawn_as(picture_record(3), 10, nothing, "run-length starting with 0");
}

TEST_F(OvdatFormatTest, WrittenLibraryLoadsFrameForFrame) {
    std::mt19937 random(5);
    ovdat::Library library;
    library.frames_per_slot = 4;
    // With 4 frames to a slot, frame n lies in slot (n - 1) / 4: 1 and 2 in slot 0, 5 to 8 in slot
    // 1, 41 in slot 10 and 1021 in slot 255. The frame counts below follow from this.
    const int frames[] = {1, 2, 5, 6, 7, 8, 41, 1021};
    for (int n : frames) {
        // Only frame 6 is divisible by 3, so it alone may hold colour 9.
        library.frames[n] = random_frame(random, 32, 32, n % 3 == 0, 25);
    }
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> encodings;
    std::string error;
    ASSERT_TRUE(ovdat::write_library(library, bytes, error, &encodings)) << error;
    ASSERT_EQ(load_picture_library(drive.write("OV.DAT", bytes).c_str()), 8);
    EXPECT_EQ(frames_in_slot(0), 2);
    EXPECT_EQ(frames_in_slot(1), 4);
    EXPECT_EQ(frames_in_slot(10), 1);
    EXPECT_EQ(frames_in_slot(255), 1);
    EXPECT_EQ(last_frame(), 1021);
    for (int n : frames) {
        const uint8_t* record = picture_record(n);
        ASSERT_NE(record, nullptr) << n;
        EXPECT_EQ(image_format(record), encodings[n]) << n;
        expect_drawn_as(record, picture_record_size(n), library.frames[n],
                        "frame " + std::to_string(n));
    }

    ovdat::StoredLibrary stored = ovdat::read_library(bytes);
    EXPECT_EQ(stored.picture_count, 8);
    // Goes through the whole table, so that a frame that was never drawn but turns up in the file
    // fails too.
    for (int n = 1; n <= ovdat::FRAMES; ++n) {
        EXPECT_EQ(stored.frames[n].record.empty(), library.frames[n].empty()) << n;
    }
}

TEST_F(OvdatFormatTest, FirstFrameMissingKeepsOffsetZeroFree) {
    std::mt19937 random(3);
    ovdat::Library library;
    library.frames[2] = random_frame(random, 8, 8, false, 0);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ovdat::write_library(library, bytes, error)) << error;
    // The count read back is 2 although frame 2 is the only picture. Frame 1 must still be
    // reported as absent, not as a record at the start of the data.
    ASSERT_EQ(load_picture_library(drive.write("OV.DAT", bytes).c_str()), 2);
    EXPECT_EQ(picture_record(1), nullptr);
    EXPECT_NE(picture_record(2), nullptr);
    EXPECT_EQ(last_frame(), 2);
}

TEST_F(OvdatFormatTest, DataPastTheStoreFailsWithAMessage) {
    ovdat::Library library;
    Frame noisy;
    noisy.width = noisy.height = 32;
    for (int i = 0; i < 32 * 32; ++i)
        noisy.pixels.push_back(static_cast<uint8_t>(i % 2 ? 1 : 3 + i % 5));
    for (int n = 1; n <= 124; ++n)
        library.frames[n] = noisy;  // 124 x 518 bytes fit
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ovdat::write_library(library, bytes, error)) << error;
    // 124 frames take 64,232 bytes, under the limit of 64,512. One more makes 64,750, and the
    // message must give both the limit and the size reached.
    library.frames[125] = noisy;
    EXPECT_FALSE(ovdat::write_library(library, bytes, error));
    EXPECT_NE(error.find("64,512"), std::string::npos) << error;
    EXPECT_NE(error.find("64750"), std::string::npos) << error;
}

// Holds only while the 16 palette colours all differ: of two equal entries, one would be answered
// with the other's number.
TEST(OvdatColours, NearestColourOfEveryPaletteEntryIsItself) {
    for (int i = 0; i < 16; ++i) {
        uint32_t c = ovdat::shell_colour(i);
        EXPECT_EQ(ovdat::nearest_colour(c >> 16 & 255, c >> 8 & 255, c & 255), i) << i;
    }
    EXPECT_EQ(ovdat::nearest_colour(250, 250, 240), 15);
    EXPECT_EQ(ovdat::nearest_colour(10, 5, 0), 0);
    EXPECT_EQ(ovdat::nearest_colour(170, 170, 70), 6) << "the shell's olive";
}

}  // namespace
