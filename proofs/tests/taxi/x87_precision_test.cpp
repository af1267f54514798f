// The job's sums do not depend on the x87 unit's precision. Graphics
// runtimes set 24 bits on the thread they render from, and the game runs the
// plug-in on that thread. Every build does float and double in SSE2
// registers, so a fare played with the unit at 24-bit precision is metered,
// charged and paid bit for bit as with the default; with x87 maths the
// metered distance, a sum of double products, already differs after the
// first frame that moves.
#include <bit>
#include <cstdint>

#include "tests/taxi/job_fixture.h"

namespace {

constexpr std::uint16_t kPrecisionMask = 0x0300;  // x87 precision control, bits 8 and 9
constexpr std::uint16_t kPrecision24 = 0x0000;

std::uint16_t controlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void setControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

// Puts the thread's control word back however the test ends.
struct ControlWordKept {
    std::uint16_t word = controlWord();
    ~ControlWordKept() { setControlWord(word); }
};

struct FareFigures {
    std::uint64_t distanceBits;  // the meter's double, bit for bit
    std::uint32_t totalBits;     // the fare's float
    std::uint32_t slowTrafficMs;
    std::int32_t tip;
    std::int32_t paid;
};

class X87Precision : public JobTest {
public:
    // One passenger, picked up, driven to the destination and paid.
    FareFigures playPaidFare() {
        startRide();
        playUntil([&] { return !mission.riding; });
        EXPECT_EQ(world.payments.size(), 1u);
        return {std::bit_cast<std::uint64_t>(mission.trip.distanceMetres), std::bit_cast<std::uint32_t>(mission.trip.total),
                mission.trip.slowTrafficMs, mission.trip.review.tip,
                world.payments.empty() ? -1 : world.payments[0].amount};
    }
};

TEST_F(X87Precision, AFareAt24BitPrecisionIsPaidBitForBitAsAtTheDefault) {
    const ControlWordKept kept;
    ASSERT_NE(kept.word & kPrecisionMask, kPrecision24) << "the default must be a wider precision";
    const FareFigures atDefault = playPaidFare();
    ASSERT_GT(std::bit_cast<double>(atDefault.distanceBits), 100.0);

    // The same game again, from the same seeds, on a thread at 24 bits.
    TearDown();
    world = SimWorld{11};
    SetUp();
    setControlWord(static_cast<std::uint16_t>((kept.word & ~kPrecisionMask) | kPrecision24));
    ASSERT_EQ(controlWord() & kPrecisionMask, kPrecision24);
    const FareFigures at24 = playPaidFare();

    EXPECT_EQ(at24.distanceBits, atDefault.distanceBits)
        << std::bit_cast<double>(at24.distanceBits) << " m against " << std::bit_cast<double>(atDefault.distanceBits);
    EXPECT_EQ(at24.totalBits, atDefault.totalBits)
        << std::bit_cast<float>(at24.totalBits) << " against " << std::bit_cast<float>(atDefault.totalBits);
    EXPECT_EQ(at24.slowTrafficMs, atDefault.slowTrafficMs);
    EXPECT_EQ(at24.tip, atDefault.tip);
    EXPECT_EQ(at24.paid, atDefault.paid);
}

}  // namespace
