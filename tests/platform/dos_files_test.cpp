// File handles: round trips through create, write, seek, read and close, and the DOS error
// codes of every way these calls can fail.
#include "tests/platform/dos_host_support.h"

namespace dos_test {
namespace {

// Exercises the DOS file calls on drive D, which SetUp maps to the host directory d once the base
// fixture is ready; mapping also makes the directory, so tests can put files in it at once.
// Results are checked from two sides: the DOS code and byte count a call returns, and what the
// host holds afterwards, read without going through DOS. Handles and file positions carry over
// from call to call within a test, so the order of the steps matters.
class FileTest : public DosHostTest {
  protected:
    void SetUp() override {
        DosHostTest::SetUp();
        map('D', "d");
    }
};

TEST_F(FileTest, WrittenBytesReadBackAtEveryPosition) {
    int handle;
    ASSERT_EQ(pc::dos_create("D:\\DATA.BIN", 0, handle), pc::DOS_OK);
    EXPECT_GE(handle, pc::DOS_FIRST_HANDLE);
    std::string bytes;
    // The low byte of i * 7 runs through all 256 values before it repeats, zero and line ends
    // among them, so stopping at a zero byte, converting text or reading a few bytes off would
    // show.
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>(i * 7);
    uint32_t done = 0;
    ASSERT_EQ(pc::dos_write(handle, bytes.data(), bytes.size(), done), pc::DOS_OK);
    EXPECT_EQ(done, bytes.size());
    ASSERT_EQ(pc::dos_close(handle), pc::DOS_OK);
    EXPECT_EQ(read_host("d/DATA.BIN"), bytes);

    // The host file is DATA.BIN, so the lower-case path also checks that lookup ignores case.
    ASSERT_EQ(pc::dos_open("D:\\data.bin", pc::OPEN_READ_WRITE, handle), pc::DOS_OK);
    struct SeekCase {
        int64_t offset;
        int whence;
        int64_t position;
    };
    // Each row starts where the previous read stopped: 4 bytes read at 10 leave the position at
    // 14, and 5 more is 19. The file has 300 bytes, so 20 before its end is 280. Moving the
    // relative row changes its expected position.
    const SeekCase seeks[] = {{10, pc::SEEK_FROM_START, 10},
                              {5, pc::SEEK_FROM_CURRENT, 19},  // after reading 4 at 10
                              {-20, pc::SEEK_FROM_END, 280},
                              {0, pc::SEEK_FROM_START, 0}};
    int64_t expected_next = 0;
    for (const SeekCase& s : seeks) {
        int64_t position = -1;
        ASSERT_EQ(pc::dos_seek(handle, s.offset, s.whence, position), pc::DOS_OK);
        EXPECT_EQ(position, s.position);
        char got[4];
        ASSERT_EQ(pc::dos_read(handle, got, 4, done), pc::DOS_OK);
        ASSERT_EQ(done, 4u);
        EXPECT_EQ(std::string(got, 4), bytes.substr(s.position, 4)) << "at " << s.position;
        expected_next = s.position + 4;
    }
    // A seek of 0 from the current position only reports it: the last row read 4 bytes at 0, so
    // the answer is 4.
    int64_t position;
    ASSERT_EQ(pc::dos_seek(handle, 0, pc::SEEK_FROM_CURRENT, position), pc::DOS_OK);
    EXPECT_EQ(position, expected_next);

    // Reading at the end gives fewer bytes, then none; both are success on DOS.
    ASSERT_EQ(pc::dos_seek(handle, -3, pc::SEEK_FROM_END, position), pc::DOS_OK);
    char tail[10];
    ASSERT_EQ(pc::dos_read(handle, tail, sizeof tail, done), pc::DOS_OK);
    EXPECT_EQ(done, 3u);
    ASSERT_EQ(pc::dos_read(handle, tail, sizeof tail, done), pc::DOS_OK);
    EXPECT_EQ(done, 0u);

    // Overwrite in the middle, then cut the file with a write of nothing.
    ASSERT_EQ(pc::dos_seek(handle, 100, pc::SEEK_FROM_START, position), pc::DOS_OK);
    ASSERT_EQ(pc::dos_write(handle, "XYZ", 3, done), pc::DOS_OK);
    // A write of zero bytes sets the file length to the current position. Three bytes written at
    // 100 leave it at 103, so the old bytes 103 to 299 are dropped.
    ASSERT_EQ(pc::dos_write(handle, "", 0, done), pc::DOS_OK);
    ASSERT_EQ(pc::dos_close(handle), pc::DOS_OK);
    EXPECT_EQ(read_host("d/DATA.BIN"), bytes.substr(0, 100) + "XYZ");
}

TEST_F(FileTest, CreateTruncatesAnExistingFileUnderItsOwnName) {
    make_file("d/Report File.txt", "old contents");
    int handle;
    // The path is the alias of the long host name. Create must resolve it to the existing file and
    // empty that one, not make a second file called REPORT~1.TXT.
    ASSERT_EQ(pc::dos_create("D:\\REPORT~1.TXT", 0, handle), pc::DOS_OK);
    uint32_t done;
    ASSERT_EQ(pc::dos_write(handle, "new", 3, done), pc::DOS_OK);
    pc::dos_close(handle);
    EXPECT_EQ(read_host("d/Report File.txt"), "new");
    EXPECT_FALSE(host_exists("d/REPORT~1.TXT"));
}

TEST_F(FileTest, CreatedReadOnlyFileIsWritableThroughItsHandle) {
    int handle;
    // The read-only attribute binds later opens, not the handle that create returns, so a program
    // can still fill the file it has just made.
    ASSERT_EQ(pc::dos_create("D:\\KEEP.TXT", pc::ATTR_READ_ONLY, handle), pc::DOS_OK);
    uint32_t done;
    ASSERT_EQ(pc::dos_write(handle, "kept", 4, done), pc::DOS_OK);
    EXPECT_EQ(done, 4u);
    pc::dos_close(handle);
    EXPECT_EQ(read_host("d/KEEP.TXT"), "kept");
    // 0222 covers the write bits of owner, group and others; none may be left.
    EXPECT_EQ(host_mode("d/KEEP.TXT") & 0222, 0u);
    EXPECT_EQ(pc::dos_create("D:\\KEEP.TXT", 0, handle), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(pc::dos_open("D:\\KEEP.TXT", pc::OPEN_WRITE, handle), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(pc::dos_open("D:\\KEEP.TXT", pc::OPEN_READ_WRITE, handle), pc::DOS_ACCESS_DENIED);
    ASSERT_EQ(pc::dos_open("D:\\KEEP.TXT", pc::OPEN_READ, handle), pc::DOS_OK);
    pc::dos_close(handle);
}

TEST_F(FileTest, OpenAndCreateFailWithDosCodes) {
    make_dir("d/sub");
    make_file("d/plain.txt", "p");
    ASSERT_EQ(mkfifo(host("d/pipe").c_str(), 0644), 0);
    struct OpenCase {
        const char* path;
        int mode;
        int expected;
    };
    // A missing last part is "file not found", while a missing directory, or a file used as one,
    // is "path not found". Directories, the root included, are denied. P*.TXT would match
    // plain.txt as a pattern, but open does not expand wildcards.
    const OpenCase opens[] = {
        {"D:\\MISSING.TXT", pc::OPEN_READ, pc::DOS_FILE_NOT_FOUND},
        {"D:\\NODIR\\PLAIN.TXT", pc::OPEN_READ, pc::DOS_PATH_NOT_FOUND},
        {"D:\\PLAIN.TXT\\X", pc::OPEN_READ, pc::DOS_PATH_NOT_FOUND},
        {"D:\\SUB", pc::OPEN_READ, pc::DOS_ACCESS_DENIED},
        {"D:\\", pc::OPEN_READ, pc::DOS_ACCESS_DENIED},
        {"D:\\PIPE", pc::OPEN_READ, pc::DOS_ACCESS_DENIED},  // never waits for a writer
        {"D:\\PLAIN.TXT", 3, pc::DOS_INVALID_ACCESS},
        {"D:\\P*.TXT", pc::OPEN_READ, pc::DOS_FILE_NOT_FOUND},
    };
    for (const OpenCase& c : opens) {
        // Starting from 99 proves that a failed open itself sets the handle to -1.
        int handle = 99;
        EXPECT_EQ(pc::dos_open(c.path, c.mode, handle), c.expected) << c.path;
        EXPECT_EQ(handle, -1) << c.path;
    }
    int handle;
    EXPECT_EQ(pc::dos_create("D:\\NODIR\\NEW.TXT", 0, handle), pc::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(pc::dos_create("D:\\SUB", 0, handle), pc::DOS_ACCESS_DENIED);
    // A wildcard gives "path not found" on create, unlike the "file not found" it gives on open.
    EXPECT_EQ(pc::dos_create("D:\\A*B.TXT", 0, handle), pc::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(pc::dos_create("D:\\NEW.TXT", pc::ATTR_DIRECTORY, handle), pc::DOS_ACCESS_DENIED);
    EXPECT_FALSE(host_exists("d/NEW.TXT"));
    EXPECT_FALSE(host_exists("d/A*B.TXT"));
}

TEST_F(FileTest, NulSwallowsWritesAndOtherDevicesAreRefused) {
    // A host file that shares the device's name must stay untouched below; DOS programs reach it
    // only by its alias NUL~1.
    make_file("d/nul", "host file");
    make_dir("d/sub");
    int handle;
    uint32_t done;
    // The device is recognised in any existing directory, in either case, with an extension and
    // without a drive.
    for (const char* path : {"D:\\NUL", "D:\\SUB\\nul.txt", "nul"}) {
        ASSERT_EQ(pc::dos_create(path, 0, handle), pc::DOS_OK) << path;
        ASSERT_EQ(pc::dos_write(handle, "gone", 4, done), pc::DOS_OK);
        // The full count is reported although nothing is stored; a smaller one would look like a
        // full disk.
        EXPECT_EQ(done, 4u);
        pc::dos_close(handle);
        ASSERT_EQ(pc::dos_open(path, pc::OPEN_READ, handle), pc::DOS_OK) << path;
        char buffer[8];
        ASSERT_EQ(pc::dos_read(handle, buffer, sizeof buffer, done), pc::DOS_OK);
        EXPECT_EQ(done, 0u);
        pc::dos_close(handle);
    }
    EXPECT_EQ(read_host("d/nul"), "host file");
    EXPECT_EQ(dos_read_all("D:\\NUL~1"), "host file");
    EXPECT_FALSE(host_exists("d/NUL"));
    EXPECT_FALSE(host_exists("d/sub/nul.txt"));
    // The directory part is still checked, so even NUL fails below a directory that does not
    // exist.
    EXPECT_EQ(pc::dos_create("D:\\NODIR\\NUL", 0, handle), pc::DOS_PATH_NOT_FOUND);
    for (const char* path : {"D:\\PRN", "D:\\CON.TXT", "D:\\COM1", "D:\\LPT9.X"}) {
        EXPECT_EQ(pc::dos_create(path, 0, handle), pc::DOS_ACCESS_DENIED) << path;
        EXPECT_EQ(pc::dos_open(path, pc::OPEN_READ, handle), pc::DOS_ACCESS_DENIED) << path;
    }
    EXPECT_EQ(pc::dos_make_directory("D:\\AUX"), pc::DOS_PATH_NOT_FOUND);
    EXPECT_FALSE(host_exists("d/PRN"));
    EXPECT_FALSE(host_exists("d/AUX"));
}

TEST_F(FileTest, HandlesAreCheckedAndTheTableIsFixed) {
    make_file("d/plain.txt", "p");
    std::vector<int> handles;
    int handle;
    // Opening one file again and again uses up every handle from DOS_FIRST_HANDLE to
    // DOS_HANDLE_COUNT - 1.
    for (int i = pc::DOS_FIRST_HANDLE; i < pc::DOS_HANDLE_COUNT; ++i) {
        ASSERT_EQ(pc::dos_open("D:\\PLAIN.TXT", pc::OPEN_READ, handle), pc::DOS_OK);
        handles.push_back(handle);
    }
    EXPECT_EQ(pc::dos_open("D:\\PLAIN.TXT", pc::OPEN_READ, handle), pc::DOS_TOO_MANY_OPEN_FILES);
    EXPECT_EQ(pc::dos_create("D:\\MORE.TXT", 0, handle), pc::DOS_TOO_MANY_OPEN_FILES);
    // Create has to find a free handle before it touches the host, or a failed call would leave an
    // empty file behind.
    EXPECT_FALSE(host_exists("d/MORE.TXT"));
    // With the table full, the slot closed here is the only free one, so the next open must return
    // the same number. That also keeps the list valid for the closing loop.
    ASSERT_EQ(pc::dos_close(handles[3]), pc::DOS_OK);
    ASSERT_EQ(pc::dos_open("D:\\PLAIN.TXT", pc::OPEN_READ, handle), pc::DOS_OK);
    EXPECT_EQ(handle, handles[3]);
    for (int h : handles)
        EXPECT_EQ(pc::dos_close(h), pc::DOS_OK);

    char buffer[4];
    uint32_t done;
    int64_t position;
    // Covers numbers below the first handle, one past the table, one far outside it, and
    // handles[0], which was valid until the loop above closed it.
    for (int bad : {-1, 0, 1, 4, handles[0], pc::DOS_HANDLE_COUNT, 1000}) {
        EXPECT_EQ(pc::dos_close(bad), pc::DOS_INVALID_HANDLE) << bad;
        EXPECT_EQ(pc::dos_read(bad, buffer, 4, done), pc::DOS_INVALID_HANDLE) << bad;
        EXPECT_EQ(pc::dos_write(bad, "x", 1, done), pc::DOS_INVALID_HANDLE) << bad;
        EXPECT_EQ(pc::dos_seek(bad, 0, pc::SEEK_FROM_START, position), pc::DOS_INVALID_HANDLE);
    }
}

TEST_F(FileTest, AccessModeOfTheHandleIsKept) {
    make_file("d/plain.txt", "abc");
    int reader, writer;
    ASSERT_EQ(pc::dos_open("D:\\PLAIN.TXT", pc::OPEN_READ, reader), pc::DOS_OK);
    ASSERT_EQ(pc::dos_open("D:\\PLAIN.TXT", pc::OPEN_WRITE, writer), pc::DOS_OK);
    char buffer[4];
    uint32_t done;
    EXPECT_EQ(pc::dos_write(reader, "x", 1, done), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(pc::dos_read(writer, buffer, 1, done), pc::DOS_ACCESS_DENIED);
    int64_t position;
    EXPECT_EQ(pc::dos_seek(reader, 0, 7, position), pc::DOS_INVALID_FUNCTION);
    // Ten bytes before the start would be a negative position, which is refused just like the
    // unknown whence 7.
    EXPECT_EQ(pc::dos_seek(reader, -10, pc::SEEK_FROM_START, position), pc::DOS_INVALID_FUNCTION);
    // The refused read must not have moved the writer, so X replaces the first byte. The other two
    // survive because opening for writing does not truncate.
    ASSERT_EQ(pc::dos_write(writer, "X", 1, done), pc::DOS_OK);
    pc::dos_close(reader);
    pc::dos_close(writer);
    EXPECT_EQ(read_host("d/plain.txt"), "Xbc");
}

}  // namespace
}  // namespace dos_test
