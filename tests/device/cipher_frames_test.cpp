// The payload cipher against published Blowfish answers, the key request, and
// the three flash frame builders.

#include "device_fixture.h"

#include "device/cipher.h"
#include "device/flash_frames.h"

#include <algorithm>
#include <sstream>

namespace {

std::vector<uint8_t> from_hex(const std::string &hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

uint32_t be32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

struct Vector {
    std::vector<uint8_t> key, plain, cipher, plainLe, cipherLe;
};

std::vector<Vector> blowfish_vectors()
{
    std::ifstream file(std::string(CARTKIT_TEST_DATA) + "/blowfish-ecb.txt");
    std::vector<Vector> vectors;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string k, p, c, pl, cl;
        words >> k >> p >> c >> pl >> cl;
        vectors.push_back({from_hex(k), from_hex(p), from_hex(c), from_hex(pl), from_hex(cl)});
    }
    return vectors;
}

// The device link's context belongs to a session that holds the device: the fixture's does.
using PayloadCipher = TempDirTest;

TEST_F(PayloadCipher, PublishedAnswersWithLittleEndianHalves)
{
    const auto vectors = blowfish_vectors();
    ASSERT_FALSE(vectors.empty()) << "missing blowfish-ecb.txt";
    for (const Vector &v : vectors) {
        for (const auto *column : {&v.key, &v.plain, &v.cipher, &v.plainLe, &v.cipherLe})
            ASSERT_EQ(column->size(), 8u) << "a malformed vector line";
        // The schedule and rounds on their own, with the usual big-endian halves.
        BlowfishContext context;
        expand_key(context, v.key.data(), 8);
        uint32_t left = be32(v.plain.data()), right = be32(v.plain.data() + 4);
        encipher_block(context, left, right);
        EXPECT_EQ(left, be32(v.cipher.data()));
        EXPECT_EQ(right, be32(v.cipher.data() + 4));

        // What frames use: the device link's context, halves little-endian.
        set_cipher_key(session, v.key.data());
        std::vector<uint8_t> block = v.plainLe;
        encipher_buffer(session, block.data(), 8);
        EXPECT_EQ(block, v.cipherLe);
    }
}

TEST_F(PayloadCipher, BufferIsEnciphered8BytesAtATime)
{
    const auto key = from_hex("0123456789ABCDEF");
    set_cipher_key(session, key.data());
    const auto plain = pattern(24, 2);
    auto alone = [&](int block) {
        std::vector<uint8_t> b(plain.begin() + 8 * block, plain.begin() + 8 * block + 8);
        encipher_buffer(session, b.data(), 8);
        return b;
    };
    for (int length : {0, 1, 8, 9, 16}) {
        SCOPED_TRACE(length);
        auto buffer = plain;
        encipher_buffer(session, buffer.data(), length);
        const int blocks = length == 0 ? 0 : (length - 1) / 8 + 1;
        for (int b = 0; b < 3; ++b) {
            std::vector<uint8_t> got(buffer.begin() + 8 * b, buffer.begin() + 8 * b + 8);
            std::vector<uint8_t> was(plain.begin() + 8 * b, plain.begin() + 8 * b + 8);
            EXPECT_EQ(got, b < blocks ? alone(b) : was) << "block " << b;
        }
    }
}

class FlashFrames : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        const auto key = from_hex("7CA110454A1A6E57");
        set_cipher_key(session, key.data());
    }

    std::vector<uint8_t> enciphered(const uint8_t *plain, int count)
    {
        std::vector<uint8_t> block(8, 0);
        std::copy(plain, plain + std::min(count, 8), block.begin());
        encipher_buffer(session, block.data(), 8);
        return block;
    }

    // Checks every frame of a CMD.CMD against the source it was built from.
    void expect_frames(const std::vector<uint8_t> &sent, const std::vector<uint8_t> &source, uint8_t op, int chunk,
                       uint32_t address, size_t sectors, int lastCount)
    {
        ASSERT_EQ(sent.size(), sectors * 512);
        for (size_t k = 0; k < sectors; ++k) {
            SCOPED_TRACE(testing::Message() << "sector " << k);
            const uint8_t *s = sent.data() + 512 * k;
            const uint8_t *plain = source.data() + chunk * k;
            const int count = k + 1 == sectors ? lastCount : chunk;
            const bool blank = std::all_of(plain, plain + count, [](uint8_t b) { return b == 0xFF; });
            expect_stamped(s);
            ASSERT_EQ(s[1], blank ? 0x00 : 0x0A);
            ASSERT_EQ(s[2], op);
            ASSERT_EQ(field32(s + 3), address + chunk * k);
            ASSERT_EQ(field16(s + 7), static_cast<unsigned>(count));
            ASSERT_EQ(std::vector<uint8_t>(s + 9, s + 17), enciphered(plain, count));
            if (count > 8) {
                ASSERT_TRUE(std::equal(s + 17, s + 9 + count, plain + 8)) << "the rest goes plain";
            }
            ASSERT_TRUE(std::all_of(s + std::max(17, 9 + count), s + 510, [](uint8_t b) { return b == 0; }))
                << "zero after the chunk";
        }
    }
};

TEST_F(FlashFrames, ABankThroughEachBuilder)
{
    const auto bank = pattern(65536, 8);
    struct Case {
        int (*builder)(DeviceSession &, int, const uint8_t *, int);
        uint8_t op;
        int chunk;
        size_t sectors;
        int lastCount;
    };
    const Case cases[] = {
        {flash_program_stable, 0x0A, 500, 132, 36},
        {flash_program_high, 0x0B, 500, 132, 36},
        {flash_program_fast, 0x0C, 480, 137, 256},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.op));
        EXPECT_EQ(c.builder(session, 0x20000, bank.data(), 65536), static_cast<int>(c.sectors * 512));
        const auto sent = read_bytes(dir / "CMD.CMD");
        expect_frames(sent, bank, c.op, c.chunk, 0x20000, c.sectors, c.lastCount);
        EXPECT_EQ(field32(sent.data() + 512 * (c.sectors - 1) + 3), c.chunk == 500 ? 0x2FFDCu : 0x2FF00u);
    }
}

TEST_F(FlashFrames, BlankChunksGetGroupZeroAndShortChunksArePadded)
{
    std::vector<uint8_t> image(1000 + 3, 0xFF);
    image[500 + 499] = 0xFE;  // one byte keeps the second chunk from being blank
    EXPECT_EQ(flash_program_stable(session, 0x20000, image.data(), 1003), 3 * 512);
    const auto sent = read_bytes(dir / "CMD.CMD");
    EXPECT_EQ(sent[1], 0x00);
    EXPECT_EQ(sent[512 + 1], 0x0A);
    EXPECT_EQ(sent[1024 + 1], 0x00) << "a 3-byte chunk of 0xFF is blank too";
    expect_frames(sent, image, 0x0A, 500, 0x20000, 3, 3);
}

TEST_F(FlashFrames, NothingToFrameAndNowhereToWrite)
{
    const auto bank = pattern(1000);
    EXPECT_EQ(flash_program_fast(session, 0x20000, bank.data(), 0), 0);
    ASSERT_TRUE(fs::exists(dir / "CMD.CMD"));
    EXPECT_EQ(fs::file_size(dir / "CMD.CMD"), 0u);

    EXPECT_EQ(flash_program_fast(session, 0x20000, bank.data(), 0x7FFFFFFF), 0) << "frames beyond a 32-bit count";

    set_device_root(session, (dir / "gone").string());
    EXPECT_EQ(flash_program_high(session, 0x20000, bank.data(), 1000), 0);
}

TEST_F(FlashFrames, FetchKeyTakes16BytesOfWhichOnly8Key)
{
    std::vector<uint8_t> status = pattern(1024, 11);
    write_bytes(dir / "K-DRIVER.DMP", status);
    uint8_t out[20];
    std::fill(std::begin(out), std::end(out), 0xA5);
    EXPECT_EQ(fetch_key(session, out), 1024);
    EXPECT_TRUE(std::equal(out, out + 16, status.begin()));
    EXPECT_EQ(out[16], 0xA5) << "exactly 16 bytes";
    const auto request = read_bytes(dir / "CMD.CMD");
    ASSERT_EQ(request.size(), 512u);
    EXPECT_EQ(request[1], 0xF0);
    EXPECT_EQ(request[2], 0x04);
    EXPECT_TRUE(std::all_of(request.begin() + 3, request.begin() + 510, [](uint8_t b) { return b == 0; }));

    const auto bank = pattern(500, 12);
    auto frames_under = [&](const uint8_t *key) {
        set_cipher_key(session, key);
        flash_program_stable(session, 0x20000, bank.data(), 500);
        return read_bytes(dir / "CMD.CMD");
    };
    const auto reference = frames_under(out);
    uint8_t other[16];
    std::copy(out, out + 16, other);
    for (int i = 8; i < 16; ++i)
        other[i] ^= 0x5A;
    EXPECT_EQ(frames_under(other), reference) << "bytes 8-15 are not key";
    other[7] ^= 1;
    EXPECT_NE(frames_under(other), reference) << "byte 7 is";
}

TEST_F(FlashFrames, FetchKeyWithoutAReplyGivesNoEarlierKey)
{
    write_bytes(dir / "K-DRIVER.DMP", pattern(1024, 11));
    uint8_t out[16];
    ASSERT_EQ(fetch_key(session, out), 1024);
    fs::remove(dir / "K-DRIVER.DMP");
    EXPECT_EQ(fetch_key(session, out), 0);
    EXPECT_TRUE(std::all_of(std::begin(out), std::end(out), [](uint8_t b) { return b == 0; }));
}

}  // namespace
