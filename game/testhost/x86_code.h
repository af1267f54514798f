#pragma once
// What the host's side writes and reads of 32-bit x86 code: 4 KB pages and
// the two five-byte branches a call site may hold.
#include <cstdint>

inline constexpr std::uint32_t kPageSize = 0x1000;
inline constexpr std::uint8_t kCallRel32 = 0xE8;  // call with a 32-bit displacement from the next instruction
inline constexpr std::uint8_t kJmpRel32 = 0xE9;   // jmp, likewise
inline constexpr std::uintptr_t kCallLength = 5;  // opcode and displacement
