#pragma once
// The peds of one fare: the lead passenger first, then the companions in
// the order they were accepted. Held inline: the job's record never
// allocates and has nothing to free when the process ends.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "host/host_types.h"

// Passenger seats the job will ask about; a host reporting more is taken at
// this many (no real vehicle has more). A fare has at most one ped per seat.
inline constexpr std::int32_t kMostPassengerSeats = 16;

struct PassengerList {
    std::array<PedHandle, kMostPassengerSeats> peds{};
    std::size_t count = 0;

    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }
    bool full() const { return count == peds.size(); }
    PedHandle front() const { return peds[0]; }
    PedHandle operator[](std::size_t i) const { return peds[i]; }
    const PedHandle* begin() const { return peds.data(); }
    const PedHandle* end() const { return peds.data() + count; }
    bool contains(PedHandle ped) const { return std::find(begin(), end(), ped) != end(); }

    // Appends at the end; a full list takes nobody more.
    void push_back(PedHandle ped) {
        if (!full()) peds[count++] = ped;
    }
    void clear() { count = 0; }
    // Removes every entry of the ped, keeping the others in order.
    void removeAll(PedHandle ped) {
        count = static_cast<std::size_t>(std::remove(peds.begin(), peds.begin() + count, ped) - peds.begin());
    }
};
